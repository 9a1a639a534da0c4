// What the desktop's power facts read as: UPower's values and the kernel's
// supply files, each a table of cases.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "platform/power/power_values.h"
#include "tests/support/process/temp_dir.h"

namespace brev::power {
namespace {

using test::TempDir;
using test::WriteFile;

// The three bytes of a SYSTEM_POWER_STATUS that each case pins down: AC line status, battery flag
// and battery percent.
struct Expect {
    BYTE ac;
    BYTE flag;
    BYTE percent;
};

// The bytes are compared as int so that gtest prints a mismatch as a number rather than as a raw
// character.
void Check(const SYSTEM_POWER_STATUS& s, const Expect& e) {
    EXPECT_EQ(int(s.ACLineStatus), int(e.ac));
    EXPECT_EQ(int(s.BatteryFlag), int(e.flag));
    EXPECT_EQ(int(s.BatteryLifePercent), int(e.percent));
}

// The results follow Win32's meanings. AC 1 is on line and 0 is off it. Flag 128 with percent 255
// is a machine without a system battery. Flag 8 is charging, 1 high, 2 low, and 6 is low together
// with critical. The percent is rounded, so 99.6 gives 100 and 70.2 gives 70, and it is clamped,
// so 140 gives 100.
TEST(PowerValues, UPowerReadsAsTheSystemReportsIt) {
    const struct {
        const char* what;
        UPowerValues v;
        Expect e;
    } cases[] = {
        {"desktop", {false, false, 0.0, 0, 0}, {1, 128, 255}},
        {"desktop, no line", {true, false, 0.0, 0, 0}, {0, 128, 255}},
        {"charging at 50", {false, true, 50.0, 1, 0}, {1, 8, 50}},
        {"full on line", {false, true, 100.0, 4, 0}, {1, 1, 100}},
        {"almost full", {false, true, 99.6, 4, 0}, {1, 1, 100}},
        {"on battery at 70", {true, true, 70.2, 2, 3600}, {0, 1, 70}},
        {"on battery at 20", {true, true, 20.0, 2, 600}, {0, 2, 20}},
        {"on battery at 10", {true, true, 10.0, 2, 300}, {0, 2, 10}},
        {"critical", {true, true, 3.0, 2, 60}, {0, 6, 3}},
        {"out of range", {true, true, 140.0, 2, 0}, {0, 1, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Check(FromUPower(c.v), c.e);
    }
    // The last value is passed through as BatteryLifeTime while on battery. In the charging case
    // it reads as 0xFFFFFFFF, Win32's unknown.
    EXPECT_EQ(FromUPower({true, true, 70.0, 2, 3600}).BatteryLifeTime, 3600u);
    EXPECT_EQ(FromUPower({false, true, 70.0, 1, 3600}).BatteryLifeTime, 0xFFFFFFFFu);
}

// One supply folder: its files and their contents.
using Supply = std::map<std::string, std::string>;

// A "Mains" or "USB_C" supply that is online counts as the line. A battery with present 0, or with
// scope Device, counts as no system battery. Two batteries add their energies: 10+30 of 40+40
// gives 50, a percent with flag 0.
TEST(PowerValues, SupplyFilesReadAsTheSystemReportsThem) {
    const Supply acOn{{"type", "Mains"}, {"online", "1"}};
    const Supply acOff{{"type", "Mains"}, {"online", "0"}};
    const Supply usbC{{"type", "USB_C"}, {"online", "1"}};
    const Supply bat80{{"type", "Battery"}, {"present", "1"}, {"status", "Discharging"}, {"capacity", "80"}};
    const Supply batCharging{{"type", "Battery"}, {"status", "Charging"}, {"capacity", "40"}};
    const Supply batFull{{"type", "Battery"}, {"status", "Full"}, {"energy_now", "50000000"}, {"energy_full", "50000000"}};
    const Supply batAbsent{{"type", "Battery"}, {"present", "0"}, {"capacity", "0"}};
    const Supply mouse{{"type", "Battery"}, {"scope", "Device"}, {"status", "Discharging"}, {"capacity", "5"}};
    const Supply half1{{"type", "Battery"}, {"status", "Discharging"}, {"energy_now", "10"}, {"energy_full", "40"}};
    const Supply half2{{"type", "Battery"}, {"status", "Discharging"}, {"energy_now", "30"}, {"energy_full", "40"}};
    const struct {
        const char* what;
        std::map<std::string, Supply> supplies;
        Expect e;
    } cases[] = {
        {"nothing at all", {}, {1, 128, 255}},
        {"desktop with mains", {{"AC", acOn}}, {1, 128, 255}},
        {"laptop on battery", {{"AC", acOff}, {"BAT0", bat80}}, {0, 1, 80}},
        {"laptop charging", {{"ADP1", acOn}, {"BAT0", batCharging}}, {1, 8, 40}},
        {"full by energy", {{"AC", acOn}, {"BAT1", batFull}}, {1, 1, 100}},
        {"USB-C charger", {{"ucsi-source-psy", usbC}, {"BAT0", bat80}}, {1, 1, 80}},
        {"no line supply, discharging", {{"BAT0", bat80}}, {0, 1, 80}},
        {"empty battery bay", {{"AC", acOn}, {"BAT0", batAbsent}}, {1, 128, 255}},
        {"a mouse is no system battery", {{"AC", acOn}, {"hidpp_battery_0", mouse}}, {1, 128, 255}},
        {"two batteries add up by energy", {{"AC", acOff}, {"BAT0", half1}, {"BAT1", half2}}, {0, 0, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case builds its folders in a fresh directory, so one case's supplies never show up
        // in the next. Each file ends in a newline, as the kernel writes them.
        TempDir dir;
        for (const auto& [name, files] : c.supplies) {
            std::filesystem::create_directories(dir.file(name));
            for (const auto& [file, text] : files) WriteFile(dir.file(name + "/" + file), text + "\n");
        }
        Check(FromPowerSupplies(dir.path()), c.e);
    }
    // A folder that does not exist reads like a desktop with no battery.
    Check(FromPowerSupplies("/nonexistent/power_supply"), {1, 128, 255});
}

}  // namespace
}  // namespace brev::power
