/*
 * Every call locks the shared State's mutex, so the test thread and the worker see each other's
 * changes. changed is notified when a write starts and on Release.
 */
#include "platform/brightness/fake_ddc_displays.h"

#include <string>

namespace brev {

void FakeDdcDisplays::State::Hold() {
    const std::lock_guard lock(mutex);
    holdWrites = true;
}

void FakeDdcDisplays::State::Release() {
    {
        const std::lock_guard lock(mutex);
        holdWrites = false;
    }
    changed.notify_all();
}

void FakeDdcDisplays::State::WaitForWritesStarted(int n) {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return writesStarted >= n; });
}

std::vector<int> FakeDdcDisplays::State::WritesTo(int monitor) {
    const std::lock_guard lock(mutex);
    return writes.at(static_cast<std::size_t>(monitor));
}

int FakeDdcDisplays::Detect() {
    const std::lock_guard lock(m_state->mutex);
    ++m_state->detections;
    // writes gets one list per monitor here, so WritesTo before the first detection throws
    // out_of_range from at().
    m_state->writes.resize(m_state->monitors.size());
    return static_cast<int>(m_state->monitors.size());
}

std::string FakeDdcDisplays::Name(int display) const { return "Monitor " + std::to_string(display + 1); }

std::optional<DdcLevel> FakeDdcDisplays::ReadBrightness(int display) {
    const std::lock_guard lock(m_state->mutex);
    ++m_state->reads;
    return m_state->monitors.at(static_cast<std::size_t>(display));
}

bool FakeDdcDisplays::WriteBrightness(int display, int level) {
    std::unique_lock lock(m_state->mutex);
    ++m_state->writesStarted;
    m_state->changed.notify_all();
    // The write is counted and announced before the gate, so WaitForWritesStarted returns while
    // the write is still held. A refused write counts as started but records nothing.
    m_state->changed.wait(lock, [&] { return !m_state->holdWrites; });
    if (m_state->refuseWrites) return false;
    const auto i = static_cast<std::size_t>(display);
    m_state->writes.at(i).push_back(level);
    m_state->monitors.at(i).current = level;
    return true;
}

}  // namespace brev
