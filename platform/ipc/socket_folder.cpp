/*
 * Chooses, makes and vets this user's folder for window sockets, then names sockets in it and
 * connects to them. BaseFolder picks the first acceptable place from FolderPlaces, and
 * OpenSocketFolder makes <base>/brevilune and checks it with lstat. SocketFolder reduces the
 * outcome to a path, or to empty. SocketName joins two EncodeNamePart results with "~", and
 * ConnectTo opens a SOCK_SEQPACKET connection through SocketAddress. Each call of SocketFolder
 * reads the environment again and checks the folder again.
 */
#include "platform/ipc/socket_folder.h"

#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/fd/unique_fd.h"
#include "platform/ipc/socket_address.h"

namespace brev::ipc {

namespace {

// Long enough for every title of the suite, short enough that a name stays
// well inside the 108 bytes of a socket address.
constexpr std::size_t kMaxPlainPart = 36;

bool IsPlain(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
}

// Hashes the raw bytes (xor, then multiply) into 64 bits; the same text always yields the same
// value, so separate programs agree on a hashed name.
std::uint64_t Fnv1a(std::string_view s) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Makes `path` and the folders above it that are missing, each with 0700.
bool MakeFolders(const std::string& path, int* error) {
    // The search starts after the leading slash, so "/" itself is never made; for "/a/b" it makes
    // "/a", then the whole path once find returns npos. EEXIST passes even for something that is
    // not a folder; OpenSocketFolder checks that afterwards.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            *error = errno;
            return false;
        }
        if (slash == std::string::npos) return true;
    }
}

// A real folder of this user's that no one else can enter.
bool IsPrivateFolder(const std::string& path) {
    struct stat st {};
    // lstat does not follow a symbolic link, so a link to a folder fails S_ISDIR.
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

std::string BaseFolder(const FolderPlaces& places) {
    // The runtime folder is used as given, without the ownership check applied to /run/user.
    if (!places.runtimeDir.empty()) return places.runtimeDir;
    if (!places.runUserDir.empty() && IsPrivateFolder(places.runUserDir)) return places.runUserDir;
    // A relative cache or home folder is ignored, as the desktop's own
    // conventions say.
    if (!places.cacheHome.empty() && places.cacheHome.front() == '/') return places.cacheHome;
    if (!places.home.empty() && places.home.front() == '/') return places.home + "/.cache";
    return {};
}

}  // namespace

FolderPlaces FolderPlaces::FromEnvironment() {
    FolderPlaces places;
    auto env = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    };
    places.runtimeDir = env("XDG_RUNTIME_DIR");
    // Always filled, so whether it exists and is private is decided in BaseFolder.
    places.runUserDir = "/run/user/" + std::to_string(::getuid());
    places.cacheHome = env("XDG_CACHE_HOME");
    places.home = env("HOME");
    if (places.home.empty()) {
        passwd entry{};
        passwd* found = nullptr;
        // If the entry does not fit in this buffer, getpwuid_r fails and home stays empty.
        std::vector<char> buffer(16384);
        if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
            places.home = found->pw_dir;
    }
    return places;
}

SocketFolderState OpenSocketFolder(const FolderPlaces& places) {
    SocketFolderState state;
    const std::string base = BaseFolder(places);
    // No place at all is reported as CannotCreate with ENOENT, so the message reads like a missing
    // folder.
    if (base.empty()) {
        state.problem = FolderProblem::CannotCreate;
        state.error = ENOENT;
        return state;
    }
    state.path = base + "/brevilune";
    // A runtime folder exists already; a cache folder may not yet.
    if (int error = 0; !MakeFolders(state.path, &error)) {
        state.problem = FolderProblem::CannotCreate;
        state.error = error;
        return state;
    }
    // Someone else's folder, or one others may enter, could hand our
    // messages to a stranger: refuse it rather than use it.
    struct stat st {};
    // The checks run in order: a link is reported before anything else, since lstat describes the
    // link itself and not its target.
    if (::lstat(state.path.c_str(), &st) != 0) {
        state.problem = FolderProblem::CannotCreate;
        state.error = errno;
    } else if (S_ISLNK(st.st_mode)) {
        state.problem = FolderProblem::SymbolicLink;
    } else if (!S_ISDIR(st.st_mode)) {
        state.problem = FolderProblem::NotAFolder;
    } else if (st.st_uid != ::getuid()) {
        state.problem = FolderProblem::NotOurs;
        state.owner = st.st_uid;
    } else if ((st.st_mode & 077) != 0) {
        state.problem = FolderProblem::OpenToOthers;
        state.mode = st.st_mode & 07777;
    }
    return state;
}

std::string DescribeFolderProblem(const SocketFolderState& state) {
    switch (state.problem) {
    case FolderProblem::None:
        return {};
    case FolderProblem::CannotCreate:
        return "cannot be made (" + std::string(std::strerror(state.error)) + ")";
    case FolderProblem::SymbolicLink:
        return "is a symbolic link, not a folder of its own";
    case FolderProblem::NotAFolder:
        return "is not a folder";
    case FolderProblem::NotOurs:
        return "belongs to another user (user id " + std::to_string(state.owner) + ")";
    case FolderProblem::OpenToOthers: {
        char mode[8];
        // The permission bits are printed as four octal digits, e.g. mode 040755 gives "0755".
        std::snprintf(mode, sizeof mode, "%04o", state.mode & 07777u);
        return "is open to other users (mode " + std::string(mode) + ")";
    }
    }
    // Reached only for a value outside the enum; it yields no message.
    return {};
}

std::string SocketFolder() {
    const SocketFolderState state = OpenSocketFolder();
    return state.Usable() ? state.path : std::string{};
}

std::string EncodeNamePart(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (IsPlain(c)) {
            out += c;
        } else {
            char hex[4];
            // Each other byte becomes "%" and two hex digits: a space becomes "%20" and "%" itself
            // "%25", so different texts never encode alike.
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            out += hex;
        }
    }
    // The limit applies after encoding: a 40-byte plain title becomes "h" plus 16 hex digits, 17
    // bytes, all of them plain characters.
    if (out.size() <= kMaxPlainPart) return out;
    char hashed[24];
    std::snprintf(hashed, sizeof hashed, "h%016llx", static_cast<unsigned long long>(Fnv1a(text)));
    return hashed;
}

std::string SocketName(std::string_view cls, std::string_view title) {
    // "~" is never plain, so inside a part it is always encoded, and the one bare "~" marks where
    // the class ends.
    return EncodeNamePart(cls) + "~" + EncodeNamePart(title);
}

int ConnectTo(const std::string& path) {
    // The address keeps its folder descriptor open until connect has used the /proc path.
    const SocketAddress address(path);
    if (!address.valid()) return -1;
    // SOCK_SEQPACKET keeps record boundaries, so each send arrives as exactly one record.
    UniqueFd fd(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
    if (!fd) return -1;
    if (::connect(fd.get(), address.get(), address.size()) != 0) return -1;
    // The descriptor is released to the caller only once connected.
    return fd.release();
}

}  // namespace brev::ipc
