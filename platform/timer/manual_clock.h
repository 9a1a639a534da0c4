#pragma once

#include <cstdint>

#include "platform/timer/timer_queue.h"
#include "platform/timer/timer_service.h"

namespace brev {

// A clock that moves only when told to. Timers fire in order of their due
// time (ties in the order they were started), each on the caller's thread,
// so a test can walk a fade cycle one tick at a time. The due times follow
// the same rules as on the event loop (timer_queue.h).
class ManualClock final : public ITimerService {
public:
    void Start(TimerKey key, UINT intervalMs, Callback fire) override;
    BOOL Stop(TimerKey key) override;
    void StopAll(HWND hwnd) override;
    [[nodiscard]] std::uint64_t NowMs() const override { return m_now; }

    // Moves the clock forward by `ms`, firing every timer that falls due.
    void Advance(std::uint64_t ms);
    // Moves to the next due timer and fires it; FALSE when no timer runs.
    BOOL FireNext();
    [[nodiscard]] bool IsRunning(TimerKey key) const { return m_queue.IsRunning(key); }
    [[nodiscard]] UINT IntervalOf(TimerKey key) const { return m_queue.IntervalOf(key); }  // 0 when not running
    [[nodiscard]] std::size_t RunningCount() const { return m_queue.Count(); }

private:
    TimerQueue m_queue;
    std::uint64_t m_now = 0;
};

}  // namespace brev
