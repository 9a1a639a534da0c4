#include "platform/brightness/brightness_scale.h"

#include <algorithm>
#include <cstdint>

#include "platform/brightness/brightness_backend.h"

namespace brev {

namespace {

// a × b / c to the nearest whole number (halves up), for a, b ≥ 0 and c > 0;
// 64 bits, as 255 × a maximum of millions does not fit 32.
std::int64_t Scaled(std::int64_t a, std::int64_t b, std::int64_t c) { return (a * b + c / 2) / c; }

}  // namespace

int LevelForBrightness(int value, int maximum) {
    if (maximum < 1) return 0;
    const int v = std::clamp(value, 0, kBrightnessScaleMax);
    return static_cast<int>(std::max<std::int64_t>(1, Scaled(v, maximum, kBrightnessScaleMax)));
}

int BrightnessForLevel(int level, int maximum) {
    if (maximum < 1) return 0;
    const int l = std::clamp(level, 0, maximum);
    return static_cast<int>(Scaled(l, kBrightnessScaleMax, maximum));
}

}  // namespace brev
