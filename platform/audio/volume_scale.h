#pragma once
// The newer path's volume scalar in the sound server's own units.
//
// The server keeps a sink's volume as an integer, 65536 being its normal
// (100 %) volume, and the scalar is that integer as a fraction of it. A
// scalar made from such an integer is exact in a float (the units are a power
// of two apart), so the integer can always be recovered from the scalar.
//
// The server's own tools print a volume as the nearest whole percent; 70 %
// set with them is stored as 45875 (0.699997), which they show as 70 again.
// Whole percents are read here the same way, so every program agrees on the
// number the user sees.

#include <cstdint>

namespace brev::audio {

inline constexpr std::uint32_t kNormalVolume = 0x10000;

// The server units of a scalar, to the nearest unit, within 0..normal. NaN
// gives 0.
// One volume step of the newer path, in server units: the nearest to 2 %.
// Steps are whole units, so a step down after a step up lands exactly where
// the level was (unless the step up stopped at full volume).
inline constexpr std::uint32_t kEndpointStepUnits = 1311;

constexpr std::uint32_t StepUpFrom(std::uint32_t raw) {
    return raw >= kNormalVolume - kEndpointStepUnits ? kNormalVolume : raw + kEndpointStepUnits;
}

constexpr std::uint32_t StepDownFrom(std::uint32_t raw) {
    return raw <= kEndpointStepUnits ? 0 : raw - kEndpointStepUnits;
}

constexpr std::uint32_t RawVolumeOf(float scalar) {
    const double units = static_cast<double>(scalar) * kNormalVolume;
    if (!(units > 0.0)) return 0;
    if (units >= kNormalVolume) return kNormalVolume;
    return static_cast<std::uint32_t>(units + 0.5);
}

constexpr float ScalarOfRaw(std::uint32_t raw) {
    return static_cast<float>(static_cast<double>(raw) / kNormalVolume);
}

// The nearest whole percent of a volume in server units.
constexpr int PercentOfRaw(std::uint32_t raw) {
    return static_cast<int>((std::uint64_t{raw} * 100 + kNormalVolume / 2) / kNormalVolume);
}

}  // namespace brev::audio
