/*
 * Drives a TimerQueue from a counter instead of real time. Advance and FireNext move m_now to each
 * due time before taking that timer, so a callback reads its own tick from NowMs.
 */
#include "platform/timer/manual_clock.h"

#include <algorithm>
#include <utility>

namespace brev {

void ManualClock::Start(TimerKey key, UINT intervalMs, Callback fire) {
    m_queue.Start(key, intervalMs, std::move(fire), m_now);
}

BOOL ManualClock::Stop(TimerKey key) { return m_queue.Stop(key); }

void ManualClock::StopAll(HWND hwnd) { m_queue.StopAll(hwnd); }

void ManualClock::Advance(std::uint64_t ms) {
    const std::uint64_t target = m_now + ms;
    // NextDue is read again after each callback, since a callback may start timers that fall due
    // before the target.
    for (auto due = m_queue.NextDue(); due && *due <= target; due = m_queue.NextDue()) {
        m_now = std::max(m_now, *due);
        if (Callback fire = m_queue.TakeDue(m_now)) fire();
    }
    m_now = target;
}

BOOL ManualClock::FireNext() {
    const auto due = m_queue.NextDue();
    if (!due) return FALSE;
    m_now = std::max(m_now, *due);
    if (Callback fire = m_queue.TakeDue(m_now)) fire();
    return TRUE;
}

}  // namespace brev
