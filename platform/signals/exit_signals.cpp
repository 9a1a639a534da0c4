/*
 * Turns SIGTERM, SIGINT and SIGHUP into calls on the event loop through a self-pipe. The handler
 * writes the signal number as one byte into a non-blocking pipe. A QSocketNotifier on the read end
 * then runs Drain, which passes each byte to the handler. The global write descriptor both reaches
 * the signal handler and marks which object holds the signals. The constructor claims that
 * descriptor before installing handlers, and the destructor restores the previous actions before
 * releasing it.
 */
#include "platform/signals/exit_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <utility>

#include <QSocketNotifier>

#include "platform/fd/unique_fd.h"

namespace brev {
namespace {

constexpr std::array<int, 3> kSignals = {SIGTERM, SIGINT, SIGHUP};

// The write end, for the handler; -1 while no object holds the signals.
std::atomic<int> g_writeFd{-1};

// Only write() and errno are touched here. errno is restored so the interrupted code sees its own
// value.
extern "C" void OnExitSignal(int signal) {
    const int saved = errno;
    const int fd = g_writeFd.load();
    if (fd >= 0) {
        const auto byte = static_cast<unsigned char>(signal);
        // A full pipe already holds a request to end; one more adds nothing.
        [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
    }
    errno = saved;
}

}  // namespace

struct ExitSignals::Impl {
    Handler handler;
    UniqueFd readEnd;
    UniqueFd writeEnd;
    std::unique_ptr<QSocketNotifier> notifier;
    std::array<struct sigaction, kSignals.size()> previous{};
    bool active = false;

    // Reads until the pipe is empty, which on the non-blocking end gives n < 0 and returns, or
    // until it is closed. An EINTR read is retried.
    void Drain() {
        unsigned char bytes[64];
        for (;;) {
            const ssize_t n = ::read(readEnd.get(), bytes, sizeof bytes);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return;
            for (ssize_t i = 0; i < n; ++i) {
                if (handler) handler(bytes[i]);
            }
        }
    }
};

ExitSignals::ExitSignals(Handler handler) : m_impl(std::make_unique<Impl>()) {
    m_impl->handler = std::move(handler);
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
    m_impl->readEnd.reset(fds[0]);
    m_impl->writeEnd.reset(fds[1]);
    int expected = -1;
    // The compare-exchange from -1 makes the claim atomic. A second object finds a descriptor
    // already there and stays inactive, without installing handlers.
    if (!g_writeFd.compare_exchange_strong(expected, m_impl->writeEnd.get())) return;

    m_impl->notifier = std::make_unique<QSocketNotifier>(m_impl->readEnd.get(), QSocketNotifier::Read);
    QObject::connect(m_impl->notifier.get(), &QSocketNotifier::activated, m_impl->notifier.get(),
                     [impl = m_impl.get()] { impl->Drain(); });

    struct sigaction action {};
    action.sa_handler = &OnExitSignal;
    sigemptyset(&action.sa_mask);
    // Restarted calls: a signal must not make a read or write elsewhere fail.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &action, &m_impl->previous[i]);
    m_impl->active = true;
}

ExitSignals::~ExitSignals() {
    if (!m_impl->active) return;
    // The old actions come back first, so no signal reaches OnExitSignal after the descriptor is
    // cleared. The notifier is then dropped before Impl closes the pipe.
    for (std::size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &m_impl->previous[i], nullptr);
    g_writeFd.store(-1);
    m_impl->notifier.reset();
}

bool ExitSignals::Active() const { return m_impl->active; }

}  // namespace brev
