#pragma once

#include <memory>

#include "platform/timer/timer_service.h"

namespace brev {

// Timers on the Qt event loop of the thread that first starts one; a service
// serves one thread.
class QtTimerService final : public ITimerService {
public:
    QtTimerService();
    ~QtTimerService() override;
    QtTimerService(const QtTimerService&) = delete;
    QtTimerService& operator=(const QtTimerService&) = delete;

    void Start(TimerKey key, UINT intervalMs, Callback fire) override;
    BOOL Stop(TimerKey key) override;
    void StopAll(HWND hwnd) override;
    [[nodiscard]] std::uint64_t NowMs() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace brev
