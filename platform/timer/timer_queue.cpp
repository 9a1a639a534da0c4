#include "platform/timer/timer_queue.h"

#include <algorithm>
#include <cstdlib>

namespace brev {

namespace {

bool Shares(UINT interval) { return interval > 0 && interval <= TimerQueue::kSharedPeriodMaxMs; }

}  // namespace

std::uint64_t TimerQueue::FirstDue(UINT interval, std::uint64_t now) const {
    const std::uint64_t natural = now + interval;
    if (!Shares(interval)) return natural;
    // Of the running timers with a related period, the coarsest grid: the
    // finer ones run on it too (they took their first ticks on it), so every
    // tick it gives is shared with more of them, and a coarse timer usually
    // outlives a fine one (a 10 ms fade ends while the 50 ms peak timer
    // goes on). Of equal grids, the one that moves this first tick least;
    // then the timer started first.
    bool found = false;
    std::int64_t bestShift = 0;
    UINT bestGrid = 0;
    for (const Entry& e : m_entries) {
        if (!Shares(e.interval)) continue;
        const UINT grid = std::min(interval, e.interval);
        if (std::max(interval, e.interval) % grid != 0) continue;
        const std::int64_t diff = static_cast<std::int64_t>(natural) - static_cast<std::int64_t>(e.due);
        std::int64_t r = diff % grid;
        if (r < 0) r += grid;
        // Half a grid or less early, else less than half a grid late: never
        // before half a period from now, so a first tick is never at once.
        const std::int64_t shift = 2 * r <= static_cast<std::int64_t>(grid) ? -r : grid - r;
        if (!found || grid > bestGrid || (grid == bestGrid && std::llabs(shift) < std::llabs(bestShift))) {
            found = true;
            bestShift = shift;
            bestGrid = grid;
        }
    }
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(natural) + bestShift);
}

void TimerQueue::Start(TimerKey key, UINT intervalMs, Callback fire, std::uint64_t now) {
    Stop(key);
    const std::uint64_t due = FirstDue(intervalMs, now);
    m_entries.push_back({key, intervalMs, due, ++m_generation, std::move(fire)});
}

BOOL TimerQueue::Stop(TimerKey key) {
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.key == key; });
    if (it == m_entries.end()) return FALSE;
    m_entries.erase(it);
    return TRUE;
}

void TimerQueue::StopAll(HWND hwnd) {
    std::erase_if(m_entries, [&](const Entry& e) { return e.key.hwnd == hwnd; });
}

std::optional<std::uint64_t> TimerQueue::NextDue() const {
    std::optional<std::uint64_t> next;
    for (const Entry& e : m_entries) {
        if (!next || e.due < *next) next = e.due;
    }
    return next;
}

TimerQueue::Callback TimerQueue::TakeDue(std::uint64_t now) {
    Entry* best = nullptr;
    for (Entry& e : m_entries) {
        if (e.due > now) continue;
        if (!best || e.due < best->due || (e.due == best->due && e.generation < best->generation)) best = &e;
    }
    if (!best) return {};
    // A zero period would make the timer due again at once and for ever.
    const std::uint64_t period = std::max<UINT>(best->interval, 1);
    const std::uint64_t missed = now - best->due;
    best->due += period * (missed / period + 1);
    return best->fire;  // a copy: the callback may replace its own timer
}

bool TimerQueue::IsRunning(TimerKey key) const {
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.key == key; });
}

UINT TimerQueue::IntervalOf(TimerKey key) const {
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.key == key; });
    return it == m_entries.end() ? 0 : it->interval;
}

}  // namespace brev
