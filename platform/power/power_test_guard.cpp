/*
 * Decides whether a test run must stay off the bus at a given address: only a run whose marker is
 * set and not empty is restricted at all.
 */
#include "platform/power/power_test_guard.h"

#include <string_view>

namespace brev::power {

bool MachineBusForbidden(const char* testMarker, const char* systemBusAddress) {
    if (testMarker == nullptr || *testMarker == '\0') return false;
    // D-Bus falls back to the machine's bus when no address is given, so that case is refused.
    if (systemBusAddress == nullptr || *systemBusAddress == '\0') return true;
    // The machine's bus named outright is still the machine's bus.
    const std::string_view address(systemBusAddress);
    for (const std::string_view machine : {"/run/dbus/system_bus_socket", "/var/run/dbus/system_bus_socket"}) {
        // A substring match, so an address such as "unix:path=/run/dbus/system_bus_socket" is
        // caught too.
        if (address.find(machine) != std::string_view::npos) return true;
    }
    return false;
}

}  // namespace brev::power
