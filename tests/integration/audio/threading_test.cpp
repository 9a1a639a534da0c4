// The hazard between the sound server's thread and the user-interface
// thread: a notice sends a message to a window of the user-interface thread
// and waits; that window's handler uses the volume control. If any operation
// of the control waited for the sound server's thread, both would wait for
// ever; the watchdog turns that into a failed test.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

#include "platform/timer/qt_timer_service.h"
#include "platform/window/wnd.h"
#include "tests/integration/audio/audio_fixture.h"

namespace brev::test {
namespace {

constexpr UINT WM_TEST_VOLUME_NOTICE = WM_APP + 0x51;

// Stands for the agent's popups: runs on the user-interface thread while the
// sound server's thread waits for it, and calls the control from there.
class CNoticeWindow : public CWnd {
public:
    CNoticeWindow(ITimerService& timers, CVolumeAPI& api) : CWnd(timers), m_api(api) {}

    std::atomic<int> handled{0};
    std::vector<int> volumeReads;  // one per notice handled (this thread only)

protected:
    LRESULT OnVolumeNotice(WPARAM, LPARAM) {
        const int n = ++handled;
        volumeReads.push_back(m_api.GetVolume());
        m_api.GetMute();
        m_api.GetPeak();
        m_api.UpdateChannelPeaks();
        // Each of these would wait for the busy sound server's thread if the
        // control took its lock or waited for an answer.
        if (n == 1) {
            m_api.SetVolume(55);
        } else if (n == 2) {
            m_api.VolumeUp();
            m_api.SetMute(TRUE);
        }
        return 0;
    }

    DECLARE_MESSAGE_MAP()

private:
    CVolumeAPI& m_api;
};

BEGIN_MESSAGE_MAP(CNoticeWindow, CWnd)
    ON_MESSAGE(WM_TEST_VOLUME_NOTICE, &CNoticeWindow::OnVolumeNotice)
END_MESSAGE_MAP()

class ThreadingTest : public PulseTest {};

TEST_F(ThreadingTest, HandlerOnTheUiThreadUsesTheControlWhileTheNoticeWaits) {
    Watchdog watchdog(std::chrono::seconds(40));
    QtTimerService timers;
    CVolumeAPI api(kEndpoint);
    CNoticeWindow window(timers, api);
    ASSERT_TRUE(window.CreateWindowHandle("#32770"));
    const HWND hwnd = window.GetSafeHwnd();
    // Stands for the agent's handler: it reaches its windows by sending.
    std::atomic<int> sent{0};
    api.GetNotification().SetHandler([&](const AUDIO_VOLUME_NOTIFICATION_DATA&) {
        ++sent;
        SendMessage(hwnd, WM_TEST_VOLUME_NOTICE);
    });
    ASSERT_TRUE(api.Initialize(nullptr));

    // A change from elsewhere: notice 1 sets 55 from inside the handler.
    ASSERT_TRUE(server.SetSinkVolume({"30%"}));
    ASSERT_TRUE(WaitWithEvents([&] { return window.handled >= 1; }));
    // Our own change is notified too: notice 2 steps up and mutes.
    ASSERT_TRUE(WaitWithEvents([&] { return window.handled >= 2; }));
    ASSERT_GE(window.volumeReads.size(), 2u);
    EXPECT_EQ(window.volumeReads[1], 55) << "the second notice is our own write from the first";
    ASSERT_TRUE(WaitWithEvents([&] { return SinkAt(57) && server.SinkMuted() == true; }));
    ASSERT_TRUE(WaitWithEvents([&] { return api.GetVolume() == 57 && api.GetMute() == TRUE; }));
    EXPECT_GE(sent.load(), 3);
}

TEST_F(ThreadingTest, DestroyingTheControlWhileANoticeWaitsForThisThreadDoesNotHang) {
    Watchdog watchdog(std::chrono::seconds(30));
    QtTimerService timers;
    auto api = std::make_unique<CVolumeAPI>(kEndpoint);
    CNoticeWindow window(timers, *api);
    ASSERT_TRUE(window.CreateWindowHandle("#32770"));
    const HWND hwnd = window.GetSafeHwnd();
    std::atomic<bool> waiting{false};
    std::atomic<bool> answered{false};
    api->GetNotification().SetHandler([&](const AUDIO_VOLUME_NOTIFICATION_DATA&) {
        if (waiting.exchange(true)) return;
        SendMessage(hwnd, WM_NULL);  // this thread does not pump: the send waits
        answered = true;
    });
    ASSERT_TRUE(api->Initialize(nullptr));
    ASSERT_TRUE(server.SetSinkVolume({"30%"}));
    ASSERT_TRUE(WaitFor([&] { return waiting.load(); }));  // no pumping here on purpose

    api.reset();  // must come back although the notice is stuck on us
    EXPECT_FALSE(answered.load());

    window.DestroyWindow();  // answers the pending send; the notice finishes
    EXPECT_TRUE(WaitFor([&] { return answered.load(); }));
}

}  // namespace
}  // namespace brev::test
