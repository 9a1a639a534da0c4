/*
 * Chooses the bus the logind backends use. The test guard sees the explicit address, or else the
 * one in the environment. A forbidden run gets a connection that is only looked up by name and
 * never opened, so isConnected is false on it.
 */
#include "platform/power/logind_bus.h"

#include <cstdlib>

#include "platform/power/power_test_guard.h"

namespace brev::logind {

Bus ConnectBus(const std::string& busAddress, const QString& name) {
    const char* fromEnvironment = std::getenv("DBUS_SYSTEM_BUS_ADDRESS");
    const bool forbidden = power::MachineBusForbidden(std::getenv(power::kTestRunMarker),
                                                      busAddress.empty() ? fromEnvironment : busAddress.c_str());
    // QDBusConnection(name) looks up an existing named connection and opens nothing.
    if (forbidden) return {QDBusConnection(name + QStringLiteral("none")), true};
    if (busAddress.empty()) return {QDBusConnection::systemBus(), false};
    const QString address = QString::fromStdString(busAddress);
    return {QDBusConnection::connectToBus(address, name + address), false};
}

}  // namespace brev::logind
