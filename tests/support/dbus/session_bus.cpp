/*
 * Starts a session dbus-daemon on a socket in its own temporary folder, marking the bus started
 * only once connecting to that socket succeeds.
 */
#include "tests/support/dbus/session_bus.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace brev::test {

namespace {

// Connects only as a probe; the path is cut to fit sun_path with room for its final NUL.
bool Accepts(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

SessionBus::SessionBus() {
    const std::string socket = m_dir.file("bus");
    m_address = "unix:path=" + socket;
    m_daemon = ChildProcess({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + m_address}, {},
                            m_dir.file("dbus-daemon.log"));
    m_started = m_daemon.started() && WaitFor([&] { return Accepts(socket); });
}

}  // namespace brev::test
