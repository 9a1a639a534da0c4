#pragma once
// The due times of window timers, kept apart from what wakes them (the event
// loop, or a test's manual clock) so that both run timers by the same rules.
//
// Timers of short periods share wake-ups. A timer started while another one
// runs whose period is a multiple or a divisor of its own takes its first
// tick on that timer's grid: at the grid point nearest to one period from
// now, so at most half the shorter period early or late. Its period stays
// the one asked for; of several such timers, the one of the longest
// shared grid. The two layers of a popup that start fading a few
// milliseconds apart then tick in the same pass of the event loop, and a
// 50 ms timer's ticks fall on every fifth tick of a 10 ms fade.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/timer/timer_service.h"

namespace brev {

class TimerQueue {
public:
    using Callback = ITimerService::Callback;
    // Periods up to this share ticks; a longer one keeps the phase of its start.
    static constexpr UINT kSharedPeriodMaxMs = 100;

    // Replaces a timer already running under `key`.
    void Start(TimerKey key, UINT intervalMs, Callback fire, std::uint64_t now);
    BOOL Stop(TimerKey key);
    void StopAll(HWND hwnd);

    // The earliest due time; none when no timer runs.
    [[nodiscard]] std::optional<std::uint64_t> NextDue() const;
    // The timer due first at `now` (of equal due times, the one started
    // first) is moved on to its next tick, and its callback is returned for
    // the caller to run; empty when nothing is due. A timer whose ticks were
    // missed fires once and stays on its grid. The callback may stop, replace
    // or start timers, this one included.
    Callback TakeDue(std::uint64_t now);

    [[nodiscard]] bool IsRunning(TimerKey key) const;
    [[nodiscard]] UINT IntervalOf(TimerKey key) const;  // 0 when not running
    [[nodiscard]] std::size_t Count() const { return m_entries.size(); }

private:
    struct Entry {
        TimerKey key;
        UINT interval = 0;
        std::uint64_t due = 0;
        std::uint64_t generation = 0;  // start order, for ties
        Callback fire;
    };
    [[nodiscard]] std::uint64_t FirstDue(UINT interval, std::uint64_t now) const;

    std::vector<Entry> m_entries;
    std::uint64_t m_generation = 0;
};

}  // namespace brev
