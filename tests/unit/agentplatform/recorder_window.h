#pragma once
// A window that keeps every message it is given, for checking what the
// platform posted to its owner.

#include <utility>
#include <vector>

#include "platform/timer/manual_clock.h"
#include "platform/window/wnd.h"

namespace brev::test {

class RecorderWindow final : public CWnd {
public:
    explicit RecorderWindow(ITimerService& timers) : CWnd(timers) { CreateWindowHandle("#32770"); }
    ~RecorderWindow() override { DestroyWindow(); }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        received.push_back({GetSafeHwnd(), message, wParam, lParam});
        return 0;
    }
    // Runs what has been posted, then hands over what arrived.
    std::vector<MSG> Take() {
        PumpPostedMessages();
        return std::exchange(received, {});
    }

    std::vector<MSG> received;
};

}  // namespace brev::test

namespace brev {
// Found by argument lookup, so it lives beside MSG.
inline bool operator==(const MSG& a, const MSG& b) {
    return a.hwnd == b.hwnd && a.message == b.message && a.wParam == b.wParam && a.lParam == b.lParam;
}
}  // namespace brev
