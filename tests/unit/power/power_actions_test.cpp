// Turning the monitors off on a display with and without DPMS, and the
// guard that keeps a test run's power actions off the machine's own bus.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/power/display_blanking.h"
#include "platform/power/fake_display_blanking.h"
#include "platform/power/power_test_guard.h"

namespace brev::test {
namespace {

TEST(BlankMonitors, DpmsWhereTheDisplayHasItAndTheScreenSaverElsewhere) {
    const struct {
        bool hasDpms;
        bool dpmsEnabled;
        std::vector<std::string> requests;
    } cases[] = {
        {true, true, {"ForceDpmsOff"}},
        // A forced level counts only while DPMS is on.
        {true, false, {"EnableDpms", "ForceDpmsOff"}},
        // Xvfb, some virtual machines.
        {false, false, {"ActivateScreenSaver"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("DPMS ") + (c.hasDpms ? "present" : "absent") + (c.dpmsEnabled ? ", on" : ", off"));
        FakeDisplayBlanking display;
        display.hasDpms = c.hasDpms;
        display.dpmsEnabled = c.dpmsEnabled;
        BlankMonitors(display);
        EXPECT_EQ(display.requests, c.requests);
    }
}

TEST(PowerTestGuard, ATestRunActsOnlyOnAPrivateBus) {
    const struct {
        const char* marker;
        const char* address;
        bool forbidden;
    } cases[] = {
        // Outside a test run nothing is forbidden.
        {nullptr, nullptr, false},
        {nullptr, "unix:path=/run/dbus/system_bus_socket", false},
        {"", nullptr, false},
        // A test run: the machine's bus, named or by default, is not used.
        {"1", nullptr, true},
        {"1", "", true},
        {"1", "unix:path=/run/dbus/system_bus_socket", true},
        {"1", "unix:path=/var/run/dbus/system_bus_socket", true},
        // The private bus the test started is.
        {"1", "unix:path=/tmp/brev-test-x/bus", false},
        {"1", "unix:abstract=/tmp/dbus-Xx", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.marker ? c.marker : "(no marker)") + " " + (c.address ? c.address : "(unset)"));
        EXPECT_EQ(power::MachineBusForbidden(c.marker, c.address), c.forbidden);
    }
}

}  // namespace
}  // namespace brev::test
