#pragma once
// Monitors over DDC/CI for unit tests, at the place libddcutil stands: each
// keeps the level written to it, every exchange is recorded, and a gate can
// hold a write in progress, as a slow monitor does, until the test lets it
// finish. The test keeps the state; the worker owns the displays.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/brightness/ddc_displays.h"

namespace brev {

class FakeDdcDisplays final : public IDdcDisplays {
public:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        std::vector<DdcLevel> monitors;         // what each monitor shows
        std::vector<std::vector<int>> writes;   // the levels written, per monitor
        int detections = 0;
        int reads = 0;
        bool holdWrites = false;  // a write, once started, waits for Release()
        int writesStarted = 0;
        bool refuseWrites = false;

        // Makes every write started from now on wait.
        void Hold();
        // Lets the writes held, and every later one, finish.
        void Release();
        // Blocks until `n` writes have started (a held one included).
        void WaitForWritesStarted(int n);
        [[nodiscard]] std::vector<int> WritesTo(int monitor);
    };

    explicit FakeDdcDisplays(std::shared_ptr<State> state) : m_state(std::move(state)) {}

    int Detect() override;
    [[nodiscard]] std::string Name(int display) const override;
    std::optional<DdcLevel> ReadBrightness(int display) override;
    bool WriteBrightness(int display, int level) override;

private:
    std::shared_ptr<State> m_state;
};

}  // namespace brev
