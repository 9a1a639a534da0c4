#include "platform/ipc/window_listener.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <map>

#include "platform/ipc/record.h"
#include "platform/ipc/socket_address.h"
#include "platform/ipc/socket_folder.h"
#include "platform/fd/unique_fd.h"

namespace brev {

namespace {

std::string SystemError(int error) { return std::strerror(error); }

// Held while a name in the socket folder is probed, taken over or given up.
// Binding and listening are two steps: a second program probing the name
// between them finds a socket that refuses it, takes it for one a dead
// program left, removes it and binds its own, and both then listen. With
// every probe, removal, bind and listen done under one lock on the folder,
// a probe sees either no socket, a dead one or a listening one. The lock is
// the folder's own (flock on its descriptor): no file is left behind, and
// the kernel lets it go with a program that dies holding it. A folder that
// cannot be locked (a network file system without flock on folders: the
// cache folder, where no runtime folder exists) is used as before, unlocked:
// a window that could not listen at all there would be worse than the race.
class FolderLock {
public:
    explicit FolderLock(const std::string& folder)
        : m_fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (!m_fd) return;
        while (::flock(m_fd.get(), LOCK_EX) != 0) {
            if (errno != EINTR) return;
        }
    }

private:
    UniqueFd m_fd;  // closing it lets the lock go
};

// The listening socket at `path`, or why there is none in `problem` (left
// empty when a live window holds the name). The caller holds the folder's
// lock.
UniqueFd BindListening(const std::string& path, std::string* problem) {
    const ipc::SocketAddress address(path);
    if (!address.valid()) {
        *problem = "The socket " + path + " cannot be given an address.";
        return {};
    }
    UniqueFd fd(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!fd) {
        *problem = "No socket can be made (" + SystemError(errno) + ").";
        return {};
    }
    if (::bind(fd.get(), address.get(), address.size()) != 0) {
        if (errno != EADDRINUSE) {
            *problem = "The socket " + path + " cannot be made (" + SystemError(errno) + ").";
            return {};
        }
        UniqueFd probe(ipc::ConnectTo(path));
        if (probe) return {};  // a live window holds the name
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && !S_ISSOCK(st.st_mode)) {
            // Not a socket a dead program left: nothing of ours to remove.
            *problem = "The socket's place " + path + " is taken by " +
                       (S_ISDIR(st.st_mode) ? "a folder." : "something that is not a socket.");
            return {};
        }
        ::unlink(path.c_str());  // left by a program that died
        if (::bind(fd.get(), address.get(), address.size()) != 0) {
            *problem = "The socket " + path + " cannot be made (" + SystemError(errno) + ").";
            return {};
        }
    }
    if (::listen(fd.get(), 64) != 0) {
        *problem = "The socket " + path + " cannot listen (" + SystemError(errno) + ").";
        return {};
    }
    return fd;
}

bool FromThisUser(int fd) {
    ucred cred{};
    socklen_t len = sizeof cred;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
    return cred.uid == ::getuid();
}

}  // namespace

struct WindowListener::Impl {
    struct Connection {
        UniqueFd fd;
        std::unique_ptr<QSocketNotifier> notifier;
    };

    std::string path;
    std::string problem;
    Deliver deliver;
    UniqueFd listenFd;
    std::unique_ptr<QSocketNotifier> listenNotifier;
    std::map<int, Connection> connections;
    ino_t boundInode = 0;

    void AcceptAll() {
        for (;;) {
            UniqueFd fd(::accept4(listenFd.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
            if (!fd) return;
            if (!FromThisUser(fd.get())) continue;  // closes it
            const int raw = fd.get();
            auto notifier = std::make_unique<QSocketNotifier>(raw, QSocketNotifier::Read);
            QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(), [this, raw] { ReadFrom(raw); });
            connections[raw] = Connection{std::move(fd), std::move(notifier)};
            ReadFrom(raw);
        }
    }

    void ReadFrom(int raw) {
        for (;;) {
            ipc::Record rec;
            // MSG_TRUNC reports the record's real length, so an oversized one
            // is recognised and dropped rather than read as a valid prefix.
            const ssize_t n = ::recv(raw, &rec, sizeof rec, MSG_DONTWAIT | MSG_TRUNC);
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
            if (n <= 0) {
                Close(raw);
                return;
            }
            if (n != static_cast<ssize_t>(sizeof rec) || rec.magic != ipc::kRecordMagic) continue;
            deliver(rec.message, static_cast<WPARAM>(rec.wParam), static_cast<LPARAM>(rec.lParam));
        }
    }

    void Close(int raw) {
        auto it = connections.find(raw);
        if (it == connections.end()) return;
        it->second.notifier->setEnabled(false);
        // The notifier may be the one calling us: let the event loop drop it.
        it->second.notifier.release()->deleteLater();
        connections.erase(it);
    }
};

WindowListener::WindowListener(const std::string& cls, const std::string& title, Deliver deliver)
    : m_impl(std::make_unique<Impl>()) {
    const ipc::SocketFolderState folder = ipc::OpenSocketFolder();
    if (!folder.Usable()) {
        m_impl->problem = "The folder " + (folder.path.empty() ? std::string("for the sockets") : folder.path) + " " +
                          ipc::DescribeFolderProblem(folder) + ".";
        return;
    }
    m_impl->path = folder.path + "/" + ipc::SocketName(cls, title);
    m_impl->deliver = std::move(deliver);
    {
        const FolderLock lock(folder.path);
        m_impl->listenFd = BindListening(m_impl->path, &m_impl->problem);
        if (!m_impl->listenFd) return;
        struct stat st {};
        if (::stat(m_impl->path.c_str(), &st) == 0) m_impl->boundInode = st.st_ino;
    }
    m_impl->listenNotifier = std::make_unique<QSocketNotifier>(m_impl->listenFd.get(), QSocketNotifier::Read);
    Impl* impl = m_impl.get();
    QObject::connect(m_impl->listenNotifier.get(), &QSocketNotifier::activated, m_impl->listenNotifier.get(),
                     [impl] { impl->AcceptAll(); });
}

WindowListener::~WindowListener() {
    if (!m_impl->listenFd) return;
    m_impl->listenNotifier.reset();
    m_impl->connections.clear();
    // Remove the name only while it is still ours: a later program may have
    // replaced it after we stopped answering. Under the folder's lock, so a
    // program taking the name over cannot come between the look and the
    // removal.
    const std::string folder = m_impl->path.substr(0, m_impl->path.rfind('/'));
    const FolderLock lock(folder);
    struct stat st {};
    if (::stat(m_impl->path.c_str(), &st) == 0 && st.st_ino == m_impl->boundInode) {
        ::unlink(m_impl->path.c_str());
    }
}

bool WindowListener::IsListening() const { return m_impl->listenFd.valid(); }

const std::string& WindowListener::Path() const { return m_impl->path; }

const std::string& WindowListener::Problem() const { return m_impl->problem; }

}  // namespace brev
