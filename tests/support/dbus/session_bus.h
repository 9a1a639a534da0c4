#pragma once
// A private D-Bus session bus for tests: dbus-daemon on a socket in a
// temporary folder, stopped with the object. Programs reach it through
// DBUS_SESSION_BUS_ADDRESS = address(); nothing ever touches the user's bus.

#include <string>

#include "tests/support/process/child_process.h"
#include "tests/support/process/temp_dir.h"

namespace brev::test {

class SessionBus {
public:
    // Starts the daemon and waits until its socket accepts; started() tells.
    SessionBus();
    ~SessionBus() = default;
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

    [[nodiscard]] bool started() const { return m_started; }
    [[nodiscard]] const std::string& address() const { return m_address; }

    // An address where no bus is: for programs that must find none.
    static std::string Nowhere(const TempDir& dir) { return "unix:path=" + dir.file("no-session-bus"); }

private:
    TempDir m_dir;
    std::string m_address;
    ChildProcess m_daemon;
    bool m_started = false;
};

}  // namespace brev::test
