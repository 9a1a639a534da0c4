#pragma once
// How the desktop's power facts become SYSTEM_POWER_STATUS. Pure functions,
// so both sources are tested without a bus or a kernel.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/power/power_status.h"

namespace brev::power {

// UPower's OnBattery and the display device's properties.
struct UPowerValues {
    bool onBattery = false;
    bool isPresent = false;    // a system battery (or UPS) is there
    double percentage = 0.0;
    std::uint32_t state = 0;   // 1 charging, 2 discharging, 4 fully charged, ...
    std::int64_t timeToEmpty = 0;
};
inline constexpr std::uint32_t kUPowerCharging = 1;
inline constexpr std::uint32_t kUPowerDischarging = 2;

[[nodiscard]] SYSTEM_POWER_STATUS FromUPower(const UPowerValues& v);

// The supplies under `root` (normally /sys/class/power_supply): the line is
// on when a mains, USB or wireless supply is online, off when such a supply
// exists and none is; with none at all, off only while a battery discharges.
// Batteries of devices (scope "Device": mice, headsets) are not the system's.
// Several batteries add up by energy (or charge), else by mean capacity.
[[nodiscard]] SYSTEM_POWER_STATUS FromPowerSupplies(const std::string& root);

// The flag bits for a present battery at `percent`.
[[nodiscard]] BYTE BatteryFlagFor(int percent, bool charging);

}  // namespace brev::power
