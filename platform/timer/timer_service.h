#pragma once
// Window timers as a service, so fade cycles, countdowns and hold cycles can be
// driven tick by tick by a manual clock in tests and by the event loop for real.

#include <functional>

#include "platform/win/types.h"

namespace brev {

struct TimerKey {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    friend bool operator==(const TimerKey&, const TimerKey&) = default;
};

class ITimerService {
public:
    using Callback = std::function<void()>;
    virtual ~ITimerService() = default;

    // Starts timer `key` firing every `intervalMs` on the calling thread; a
    // timer already running under the same key is replaced. The first tick
    // comes one period from now; for a period of up to 100 ms it may instead
    // come on the ticks of a running timer whose period is a multiple or a
    // divisor of this one, at most half the shorter period early or late
    // (timer_queue.h), so related timers wake the program once.
    virtual void Start(TimerKey key, UINT intervalMs, Callback fire) = 0;
    // Returns FALSE when no timer runs under `key`.
    virtual BOOL Stop(TimerKey key) = 0;
    // Stops every timer of one window; used when the window is destroyed.
    virtual void StopAll(HWND hwnd) = 0;
    // Milliseconds on this service's clock, for code that measures elapsed time.
    [[nodiscard]] virtual std::uint64_t NowMs() const = 0;
};

}  // namespace brev
