/*
 * Finds windows of other programs of this user by probing their Unix sockets in the socket folder,
 * and posts messages to them as single fixed-size records. FindWindowA turns a class and title
 * into socket paths and takes the first one that accepts a connection. It hands out a handle: that
 * path's 1-based place in m_paths, with kPeerHandleBit set. PostMessageA maps the handle back to
 * its path under the mutex, then opens a fresh connection and sends one Record. Paths are only
 * ever appended, so a handle keeps naming the same path for the object's whole life.
 */
#include "platform/ipc/peer_windows.h"

#include <dirent.h>
#include <sys/socket.h>

#include <algorithm>
#include <memory>

#include "platform/ipc/record.h"
#include "platform/ipc/socket_folder.h"
#include "platform/fd/unique_fd.h"

namespace brev {

namespace {

// A socket counts as live only when a connection to it succeeds; the descriptor is held just for
// this check.
bool IsAlive(const std::string& path) {
    UniqueFd fd(ipc::ConnectTo(path));
    return fd.valid();
}

struct DirCloser {
    void operator()(DIR* d) const { ::closedir(d); }
};

// Sockets of windows with this title, whatever their class, in name order so
// a lookup is repeatable.
std::vector<std::string> SocketsTitled(const std::string& folder, std::string_view title) {
    std::vector<std::string> found;
    std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.c_str()));
    if (!dir) return found;
    // The size test skips a name that is nothing but the suffix, so a socket with an empty class
    // part never matches; "." and ".." cannot match, since the suffix starts with "~".
    const std::string suffix = "~" + ipc::EncodeNamePart(title);
    while (const dirent* e = ::readdir(dir.get())) {
        std::string_view name(e->d_name);
        if (name.size() > suffix.size() && name.ends_with(suffix)) found.emplace_back(folder + "/" + std::string(name));
    }
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace

HWND SocketPeerWindows::HandleFor(const std::string& path) {
    std::lock_guard lock(m_mutex);
    auto it = std::find(m_paths.begin(), m_paths.end(), path);
    // A path seen before keeps its place, so finding the same window twice gives the same handle.
    if (it == m_paths.end()) it = m_paths.insert(m_paths.end(), path);
    // The first path stored sits at index 0 and gets n = 1, so a handle is never 0 and never
    // equals nullptr.
    const auto n = static_cast<std::uintptr_t>(it - m_paths.begin()) + 1;
    return reinterpret_cast<HWND>(n | kPeerHandleBit);
}

HWND SocketPeerWindows::FindWindowA(const char* cls, const char* title) {
    if (!title) return nullptr;
    const std::string folder = ipc::SocketFolder();
    if (folder.empty()) return nullptr;
    // With a class, only the one exact name is probed; without one, every class holding this title
    // is tried in turn.
    if (cls) {
        const std::string path = folder + "/" + ipc::SocketName(cls, title);
        return IsAlive(path) ? HandleFor(path) : nullptr;
    }
    for (const auto& path : SocketsTitled(folder, title)) {
        if (IsAlive(path)) return HandleFor(path);
    }
    return nullptr;
}

BOOL SocketPeerWindows::PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!IsPeerHandle(hwnd)) return FALSE;
    std::string path;
    {
        std::lock_guard lock(m_mutex);
        const auto n = reinterpret_cast<std::uintptr_t>(hwnd) & ~kPeerHandleBit;
        // A handle that carries the bit but was never issued falls outside 1..size and is refused.
        if (n == 0 || n > m_paths.size()) return FALSE;
        // The path is copied out so that the connect and send below run without holding the mutex.
        path = m_paths[n - 1];
    }
    UniqueFd fd(ipc::ConnectTo(path));
    if (!fd) return FALSE;
    ipc::Record rec;
    rec.message = message;
    rec.wParam = wParam;
    rec.lParam = lParam;
    // MSG_NOSIGNAL keeps a peer that has already closed from raising SIGPIPE; the post counts only
    // when all the record's bytes go out in one send.
    return ::send(fd.get(), &rec, sizeof rec, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof rec) ? TRUE : FALSE;
}

}  // namespace brev
