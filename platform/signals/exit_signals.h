#pragma once
// The signals that ask a program to end (SIGTERM, SIGINT, and SIGHUP when
// the session logs out), delivered as a call on the event loop of the
// thread that made the object. The signal handler only writes the signal's
// number into a pipe; the loop reads it and calls the handler there, where
// the program can end as its own exit command does.
//
// One object per process; while it lives it owns those three signals.

#include <functional>
#include <memory>

namespace brev {

class ExitSignals {
public:
    using Handler = std::function<void(int signal)>;

    explicit ExitSignals(Handler handler);
    // Gives the signals back to what handled them before.
    ~ExitSignals();
    ExitSignals(const ExitSignals&) = delete;
    ExitSignals& operator=(const ExitSignals&) = delete;

    // FALSE when the signals could not be taken (no pipe, or another object
    // already holds them); they then keep their default action.
    [[nodiscard]] bool Active() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace brev
