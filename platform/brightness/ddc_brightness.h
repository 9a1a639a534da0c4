#pragma once
// The DDC/CI way: one worker thread between the user-interface thread and
// the monitors. SetBrightness only leaves the value in a slot and wakes the
// worker; the worker detects the monitors once (on first use), reads each
// one's level, and writes the value in the slot to each monitor in turn. A
// value that arrives while a write is under way replaces the one waiting,
// so a burst of key presses costs at most the write in progress and one
// more, and the last value is the one the monitors keep.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/brightness/brightness_backend.h"
#include "platform/brightness/ddc_displays.h"

namespace brev {

class DdcBrightness final : public IBrightnessBackend {
public:
    explicit DdcBrightness(std::unique_ptr<IDdcDisplays> displays);
    // Waits for the write under way, if any, and ends the worker.
    ~DdcBrightness() override;
    DdcBrightness(const DdcBrightness&) = delete;
    DdcBrightness& operator=(const DdcBrightness&) = delete;

    // True until detection has found no monitor.
    bool SetBrightness(int value) override;
    // The first monitor's brightness once it has been read.
    std::optional<int> ReadBack() override;
    void Refresh() override;
    [[nodiscard]] std::string Describe() const override;

    // Blocks until the worker has nothing left to do (for tests and the
    // benchmark; the programs never wait for it).
    void WaitUntilIdle();

private:
    struct Monitor {
        std::string name;
        std::optional<DdcLevel> level;  // as last read or written
    };

    void StartOnce();  // with m_mutex held
    void Run();
    // Writes `value` to each monitor, unless a newer one arrives on the
    // way; false when it did.
    bool WriteAll(int value, std::unique_lock<std::mutex>& lock);
    void ReadAll(std::unique_lock<std::mutex>& lock);

    std::unique_ptr<IDdcDisplays> m_displays;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::optional<int> m_pending;    // the value waiting to be written
    bool m_readWanted = true;        // a read of every monitor's level
    bool m_stop = false;
    bool m_busy = false;             // the worker is at work, not waiting
    bool m_detected = false;
    std::vector<Monitor> m_monitors;
    std::thread m_worker;  // started at the first use
};

}  // namespace brev
