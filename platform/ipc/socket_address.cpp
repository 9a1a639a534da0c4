/*
 * Builds a Unix socket address for a path. A path too long for sun_path is reached instead through
 * an open descriptor of its folder, named as /proc/self/fd/N plus the file name.
 */
#include "platform/ipc/socket_address.h"

#include <fcntl.h>

#include <cstring>

namespace brev::ipc {

namespace {

bool Fill(sockaddr_un& addr, const std::string& path) {
    // The ">=" leaves room for the terminating NUL, which is copied as well.
    if (path.empty() || path.size() >= sizeof addr.sun_path) return false;
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

}  // namespace

SocketAddress::SocketAddress(const std::string& path) {
    if (Fill(m_addr, path)) {
        m_valid = true;
        return;
    }
    const auto slash = path.rfind('/');
    // A path without a slash, or whose only slash is the leading one, has no folder to open.
    if (slash == std::string::npos || slash == 0) return;
    m_folder.reset(::open(path.substr(0, slash).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!m_folder) return;
    m_valid = Fill(m_addr, "/proc/self/fd/" + std::to_string(m_folder.get()) + path.substr(slash));
}

}  // namespace brev::ipc
