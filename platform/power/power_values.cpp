/*
 * Turns UPower's values, or the kernel's power_supply folders, into SYSTEM_POWER_STATUS. Both
 * paths use BatteryFlagFor, so the flags mean the same whatever the source. Fields a source cannot
 * supply keep the struct's unknown defaults; BatteryLifeTime, for example, is only ever set from
 * UPower.
 */
#include "platform/power/power_values.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace brev::power {

namespace {

// A missing or unreadable file gives an empty word, which no comparison below treats as a match.
std::string ReadWord(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string word;
    in >> word;
    return word;
}

std::optional<double> ReadNumber(const std::filesystem::path& file) {
    const std::string word = ReadWord(file);
    if (word.empty()) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(word.c_str(), &end);
    // Text with no leading number, such as "abc", gives nullopt instead of 0.
    if (end == word.c_str()) return std::nullopt;
    return value;
}

// Clamps before rounding: -3 gives 0, 99.6 gives 100 and 150 gives 100.
BYTE Percent(double value) { return static_cast<BYTE>(std::lround(std::clamp(value, 0.0, 100.0))); }

}  // namespace

// Bands: over 66 is high, 33 to 66 sets no level bit, 5 to 32 is low, and under 5 is low and
// critical. For example, 3% while charging gives 2|4|8 = 14.
BYTE BatteryFlagFor(int percent, bool charging) {
    BYTE flag = 0;
    if (percent > 66) flag = BATTERY_FLAG_HIGH;
    else if (percent < 5) flag = BATTERY_FLAG_LOW | BATTERY_FLAG_CRITICAL;
    else if (percent < 33) flag = BATTERY_FLAG_LOW;
    if (charging) flag |= BATTERY_FLAG_CHARGING;
    return flag;
}

SYSTEM_POWER_STATUS FromUPower(const UPowerValues& v) {
    SYSTEM_POWER_STATUS s;
    s.ACLineStatus = v.onBattery ? AC_LINE_OFFLINE : AC_LINE_ONLINE;
    if (!v.isPresent) {
        s.BatteryFlag = BATTERY_FLAG_NO_BATTERY;
        s.BatteryLifePercent = BATTERY_PERCENTAGE_UNKNOWN;
        return s;
    }
    s.BatteryLifePercent = Percent(v.percentage);
    s.BatteryFlag = BatteryFlagFor(s.BatteryLifePercent, v.state == kUPowerCharging);
    // Capped at 0xFFFFFFFE so that a real time never reads as the unknown value 0xFFFFFFFF.
    if (v.state == kUPowerDischarging && v.timeToEmpty > 0)
        s.BatteryLifeTime = static_cast<DWORD>(std::min<std::int64_t>(v.timeToEmpty, 0xFFFFFFFE));
    return s;
}

// A missing root leaves ec set and the loop empty, which reports no battery and the line as
// online.
SYSTEM_POWER_STATUS FromPowerSupplies(const std::string& root) {
    namespace fs = std::filesystem;
    bool lineSupply = false;
    bool lineOnline = false;
    int batteries = 0;
    bool discharging = false;
    bool charging = false;
    double energyNow = 0;
    double energyFull = 0;
    bool allHaveEnergy = true;
    double capacitySum = 0;
    int capacities = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(root, ec)) {
        const fs::path dir = entry.path();
        const std::string type = ReadWord(dir / "type");
        // Supplies whose scope is Device are skipped, so only the system's own supplies count.
        if (ReadWord(dir / "scope") == "Device") continue;
        if (type == "Battery") {
            // Only an explicit "0" skips a battery; a missing present file still counts it.
            if (ReadWord(dir / "present") == "0") continue;
            ++batteries;
            const std::string status = ReadWord(dir / "status");
            if (status == "Discharging") discharging = true;
            if (status == "Charging") charging = true;
            auto now = ReadNumber(dir / "energy_now");
            auto full = ReadNumber(dir / "energy_full");
            // Falls back to the charge pair as a whole when either energy value is missing.
            if (!now || !full) {
                now = ReadNumber(dir / "charge_now");
                full = ReadNumber(dir / "charge_full");
            }
            if (now && full && *full > 0) {
                energyNow += *now;
                energyFull += *full;
            } else {
                allHaveEnergy = false;
            }
            if (const auto capacity = ReadNumber(dir / "capacity")) {
                capacitySum += *capacity;
                ++capacities;
            }
        } else if (type == "Mains" || type.starts_with("USB") || type == "Wireless") {
            lineSupply = true;
            if (ReadWord(dir / "online") == "1") lineOnline = true;
        }
    }
    SYSTEM_POWER_STATUS s;
    if (lineSupply) s.ACLineStatus = lineOnline ? AC_LINE_ONLINE : AC_LINE_OFFLINE;
    else s.ACLineStatus = batteries > 0 && discharging ? AC_LINE_OFFLINE : AC_LINE_ONLINE;
    if (batteries == 0) {
        s.BatteryFlag = BATTERY_FLAG_NO_BATTERY;
        return s;
    }
    // Summed energy weights batteries by size: 30/60 and 10/40 give 40%, where the mean of the
    // capacities, 50 and 25, would give 37.5. The capacity mean is used only when some battery
    // lacks an energy pair.
    if (allHaveEnergy && energyFull > 0) s.BatteryLifePercent = Percent(100.0 * energyNow / energyFull);
    else if (capacities > 0) s.BatteryLifePercent = Percent(capacitySum / capacities);
    s.BatteryFlag = s.BatteryLifePercent == BATTERY_PERCENTAGE_UNKNOWN
                        ? BATTERY_FLAG_UNKNOWN
                        : BatteryFlagFor(s.BatteryLifePercent, charging);
    return s;
}

}  // namespace brev::power
