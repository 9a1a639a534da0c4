#include "platform/timer/manual_clock.h"

#include <algorithm>

namespace brev {

void ManualClock::Start(TimerKey key, UINT intervalMs, Callback fire) {
    Stop(key);
    m_timers.push_back({key, intervalMs, m_now + intervalMs, ++m_generation, std::move(fire)});
}

BOOL ManualClock::Stop(TimerKey key) {
    auto it = std::find_if(m_timers.begin(), m_timers.end(), [&](const Entry& e) { return e.key == key; });
    if (it == m_timers.end()) return FALSE;
    m_timers.erase(it);
    return TRUE;
}

void ManualClock::StopAll(HWND hwnd) {
    std::erase_if(m_timers, [&](const Entry& e) { return e.key.hwnd == hwnd; });
}

ManualClock::Entry* ManualClock::NextDue() {
    Entry* best = nullptr;
    for (auto& e : m_timers) {
        if (!best || e.due < best->due || (e.due == best->due && e.generation < best->generation)) best = &e;
    }
    return best;
}

void ManualClock::FireEntry(Entry& e) {
    m_now = std::max(m_now, e.due);
    // A zero interval would make the timer due again at once and forever.
    e.due = m_now + std::max<UINT>(e.interval, 1);
    Callback fire = e.fire;  // the callback may stop or replace its own timer
    fire();
}

void ManualClock::Advance(std::uint64_t ms) {
    const std::uint64_t target = m_now + ms;
    for (Entry* e = NextDue(); e && e->due <= target; e = NextDue()) FireEntry(*e);
    m_now = target;
}

BOOL ManualClock::FireNext() {
    Entry* e = NextDue();
    if (!e) return FALSE;
    FireEntry(*e);
    return TRUE;
}

bool ManualClock::IsRunning(TimerKey key) const {
    return std::any_of(m_timers.begin(), m_timers.end(), [&](const Entry& e) { return e.key == key; });
}

UINT ManualClock::IntervalOf(TimerKey key) const {
    auto it = std::find_if(m_timers.begin(), m_timers.end(), [&](const Entry& e) { return e.key == key; });
    return it == m_timers.end() ? 0 : it->interval;
}

}  // namespace brev
