// What another local program may send the agent over its socket: records of
// any length and content, in any number, with the popups running meanwhile.
// Each input is cut into datagrams by its own length bytes.

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/fd/unique_fd.h"
#include "tests/fuzz/agent_fuzz_rig.h"


extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    brev::fuzz::AgentFuzzRig& rig = brev::fuzz::SharedRig();
    rig.Agent();
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string path = rig.SocketPath();
    if (path.empty() || path.size() >= sizeof addr.sun_path) return 0;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    brev::UniqueFd fd(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!fd || ::connect(fd.get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) return 0;
    rig.Run(0);  // the agent accepts

    std::size_t at = 0;
    int sent = 0;
    while (at < size && sent < 64) {
        const std::size_t len = std::min<std::size_t>(data[at], size - at - 1);
        ++at;
        ::send(fd.get(), data + at, len, MSG_NOSIGNAL | MSG_DONTWAIT);
        at += len;
        ++sent;
        rig.Run(20);
    }
    fd = brev::UniqueFd();
    rig.Run(3000);  // every popup fades out
    return 0;
}
