#pragma once
// systemd-logind's names on the bus, and the bus a program reaches it on:
// shared by the power actions and the panel's backlight. Internal to the
// platform's logind backends; no public header includes it.

#include <QDBusConnection>
#include <QString>

#include <string>

namespace brev::logind {

inline const QString kService = QStringLiteral("org.freedesktop.login1");
inline const QString kManagerPath = QStringLiteral("/org/freedesktop/login1");
inline const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
inline const QString kSession = QStringLiteral("org.freedesktop.login1.Session");

struct Bus {
    QDBusConnection connection;
    // A test run without a private bus: nothing may be sent, and the
    // machine's bus is not even connected to (power_test_guard.h).
    bool forbidden = false;
};

// The system bus, or the private bus at `busAddress` (tests) as a
// connection named `name` + the address; empty means the system bus as
// DBUS_SYSTEM_BUS_ADDRESS or the default names it.
Bus ConnectBus(const std::string& busAddress, const QString& name);

}  // namespace brev::logind
