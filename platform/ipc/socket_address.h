#pragma once
// The address of a socket in the socket folder, whatever the folder's length.
//
// A socket address holds at most 107 bytes of path. A longer path (a deep
// home folder's cache) is reached through a descriptor of its folder, as
// /proc/self/fd/N/name, which the kernel resolves like the path itself.

#include <sys/socket.h>
#include <sys/un.h>

#include <string>

#include "platform/fd/unique_fd.h"

namespace brev::ipc {

class SocketAddress {
public:
    explicit SocketAddress(const std::string& path);
    SocketAddress(const SocketAddress&) = delete;
    SocketAddress& operator=(const SocketAddress&) = delete;

    // False when the path cannot be given as an address at all.
    [[nodiscard]] bool valid() const { return m_valid; }
    [[nodiscard]] const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&m_addr); }
    [[nodiscard]] socklen_t size() const { return sizeof m_addr; }

private:
    sockaddr_un m_addr{};
    UniqueFd m_folder;  // held while the address is in use
    bool m_valid = false;
};

}  // namespace brev::ipc
