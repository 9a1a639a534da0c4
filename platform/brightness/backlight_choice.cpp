/*
 * Picks one backlight device from a list: devices whose maximum is below 1 are skipped, and the
 * rest are ordered by type rank, then by name, with the smallest winning; an empty result means
 * none qualified.
 */
#include "platform/brightness/backlight_choice.h"

#include <array>
#include <string_view>
#include <tuple>

namespace brev {

namespace {

// Lower is better; unknown types last.
int Rank(std::string_view type) {
    constexpr std::array<std::string_view, 3> kOrder = {"firmware", "platform", "raw"};
    for (std::size_t i = 0; i < kOrder.size(); ++i) {
        if (type == kOrder[i]) return static_cast<int>(i);
    }
    return static_cast<int>(kOrder.size());
}

}  // namespace

std::optional<BacklightDevice> ChooseBacklight(const std::vector<BacklightDevice>& devices) {
    const BacklightDevice* best = nullptr;
    for (const BacklightDevice& d : devices) {
        if (d.maximum < 1) continue;
        // Rank decides before name, so a "firmware" device named "z" beats a "raw" one named "a";
        // equal ranks fall back to the name.
        if (!best || std::make_tuple(Rank(d.type), d.name) < std::make_tuple(Rank(best->type), best->name)) best = &d;
    }
    if (!best) return std::nullopt;
    return *best;
}

}  // namespace brev
