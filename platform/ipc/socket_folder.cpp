#include "platform/ipc/socket_folder.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/fd/unique_fd.h"

namespace brev::ipc {

namespace {

// Long enough for every title of the suite, short enough that folder, class
// and title together fit the 108 bytes of a socket address.
constexpr std::size_t kMaxPlainPart = 36;

bool IsPlain(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
}

std::uint64_t Fnv1a(std::string_view s) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

bool IsPrivateFolder(const char* path) {
    struct stat st {};
    if (::lstat(path, &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

}  // namespace

std::string SocketFolder() {
    std::string base;
    if (const char* rt = std::getenv("XDG_RUNTIME_DIR"); rt && *rt) {
        base = std::string(rt) + "/brevilune";
    } else {
        base = "/tmp/brevilune-" + std::to_string(::getuid());
    }
    if (::mkdir(base.c_str(), 0700) != 0 && errno != EEXIST) return {};
    // Someone else's folder, or one others may enter, could hand our
    // messages to a stranger: refuse it rather than use it.
    return IsPrivateFolder(base.c_str()) ? base : std::string{};
}

std::string EncodeNamePart(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (IsPlain(c)) {
            out += c;
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            out += hex;
        }
    }
    if (out.size() <= kMaxPlainPart) return out;
    char hashed[24];
    std::snprintf(hashed, sizeof hashed, "h%016llx", static_cast<unsigned long long>(Fnv1a(text)));
    return hashed;
}

std::string SocketName(std::string_view cls, std::string_view title) {
    return EncodeNamePart(cls) + "~" + EncodeNamePart(title);
}

int ConnectTo(const std::string& path) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path) return -1;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    UniqueFd fd(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
    if (!fd) return -1;
    if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) return -1;
    return fd.release();
}

}  // namespace brev::ipc
