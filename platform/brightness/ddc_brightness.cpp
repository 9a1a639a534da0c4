/*
 * Runs the DDC/CI way's worker. Calls from the user-interface thread only change fields under
 * m_mutex and wake the worker, which detects the monitors once and then loops, taking a waiting
 * value before a wanted read. Each exchange with a monitor runs with the mutex released, so those
 * calls never wait behind a slow monitor. m_busy and m_idle let WaitUntilIdle see when the loop
 * has gone back to waiting.
 */
#include "platform/brightness/ddc_brightness.h"

#include <algorithm>
#include <utility>

#include "platform/brightness/brightness_scale.h"

namespace brev {

DdcBrightness::DdcBrightness(std::unique_ptr<IDdcDisplays> displays) : m_displays(std::move(displays)) {}

// The flag is set under the mutex so the worker's wait cannot miss it. The worker returns at its
// next check of m_stop, after detection or the exchange under way.
DdcBrightness::~DdcBrightness() {
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_worker.joinable()) m_worker.join();
}

void DdcBrightness::StartOnce() {
    // m_busy is set before the thread exists so WaitUntilIdle cannot see as idle a worker that has
    // not run yet.
    if (m_worker.joinable() || m_stop) return;
    m_busy = true;
    m_worker = std::thread([this] { Run(); });
}

bool DdcBrightness::SetBrightness(int value) {
    {
        const std::lock_guard lock(m_mutex);
        StartOnce();
        // Before detection the value is kept and written once monitors are known.
        if (m_detected && m_monitors.empty()) return false;
        m_pending = std::clamp(value, 0, kBrightnessScaleMax);
    }
    m_wake.notify_all();
    return true;
}

std::optional<int> DdcBrightness::ReadBack() {
    const std::lock_guard lock(m_mutex);
    StartOnce();
    // m_readWanted starts true, so nothing is returned until the first ReadAll has filled in the
    // levels.
    if (m_readWanted || m_monitors.empty() || !m_monitors.front().level) return std::nullopt;
    const DdcLevel& level = *m_monitors.front().level;
    return BrightnessForLevel(level.current, level.maximum);
}

void DdcBrightness::Refresh() {
    {
        const std::lock_guard lock(m_mutex);
        StartOnce();
        m_readWanted = true;
    }
    m_wake.notify_all();
}

std::string DdcBrightness::Describe() const {
    const std::lock_guard lock(m_mutex);
    std::string text;
    for (const Monitor& m : m_monitors) {
        text += text.empty() ? "DDC/CI on " : ", ";
        text += m.name;
    }
    return text;
}

void DdcBrightness::WaitUntilIdle() {
    std::unique_lock lock(m_mutex);
    if (!m_worker.joinable()) return;
    m_idle.wait(lock, [&] { return m_stop || (!m_busy && !m_pending && !m_readWanted); });
}

void DdcBrightness::Run() {
    // Detection takes seconds and runs without the mutex, so the other calls do not block on it.
    const int count = m_displays->Detect();
    std::vector<Monitor> found;
    for (int i = 0; i < count; ++i) found.push_back({m_displays->Name(i), std::nullopt});
    std::unique_lock lock(m_mutex);
    m_monitors = std::move(found);
    m_detected = true;
    for (;;) {
        if (m_stop) return;
        if (m_pending) {
            // Writes go first: a key press is waiting on them, a read is not.
            const int value = *m_pending;
            m_pending.reset();
            WriteAll(value, lock);
            continue;
        }
        if (m_readWanted) {
            ReadAll(lock);
            continue;
        }
        m_busy = false;
        m_idle.notify_all();
        m_wake.wait(lock, [&] { return m_stop || m_pending || m_readWanted; });
        m_busy = true;
    }
}

bool DdcBrightness::WriteAll(int value, std::unique_lock<std::mutex>& lock) {
    for (std::size_t i = 0; i < m_monitors.size(); ++i) {
        // A newer value makes this one stale for the monitors not yet set.
        if (m_pending || m_stop) return false;
        std::optional<DdcLevel> known = m_monitors[i].level;
        lock.unlock();
        const int display = static_cast<int>(i);
        // Its maximum is needed to put the value into its units.
        if (!known) known = m_displays->ReadBrightness(display);
        std::optional<int> written;
        if (known && known->maximum >= 1) {
            const int level = LevelForBrightness(value, known->maximum);
            // An unchanged level counts as written without an exchange: value 128 on maximum 100
            // gives (12800 + 127) / 255 = 50, skipped when the monitor already shows 50.
            if (level == known->current || m_displays->WriteBrightness(display, level)) written = level;
        }
        lock.lock();
        // A failed write keeps the level last known; a monitor that could not be read keeps its
        // old entry.
        if (known) m_monitors[i].level = DdcLevel{written.value_or(known->current), known->maximum};
    }
    return true;
}

void DdcBrightness::ReadAll(std::unique_lock<std::mutex>& lock) {
    m_readWanted = false;
    for (std::size_t i = 0; i < m_monitors.size(); ++i) {
        if (m_stop) return;
        lock.unlock();
        const std::optional<DdcLevel> level = m_displays->ReadBrightness(static_cast<int>(i));
        lock.lock();
        m_monitors[i].level = level;
    }
}

}  // namespace brev
