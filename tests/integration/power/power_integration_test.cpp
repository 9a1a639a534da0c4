// The real agent on a private desktop, with logind mocked on a private bus
// that it takes for its system bus: the power key shows the countdown over
// the hardware background, its end asks logind for the action once, Escape
// cancels it, and "Turn Off Monitor" blanks the X screen without a word to
// logind.

#include <gtest/gtest.h>

#include <xcb/screensaver.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/messages/hotkey_ids.h"
#include "platform/win/types.h"
#include "tests/support/agent/agent_session.h"
#include "tests/support/dbus/logind_mock.h"

namespace brev::test {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBackWidth = 300;  // Nocturne's popup backgrounds
constexpr int kBackHeight = 92;

const std::vector<std::string> kLogindActions = {"PowerOff", "Reboot", "Suspend", "Hibernate", "TerminateSession",
                                                 "GetSessionByPID"};

// The X server's screen saver, as MIT-SCREEN-SAVER reports it.
class ScreenSaverQuery {
public:
    explicit ScreenSaverQuery(const std::string& display) : m_c(xcb_connect(display.c_str(), &m_screen)) {}
    ~ScreenSaverQuery() { xcb_disconnect(m_c); }
    ScreenSaverQuery(const ScreenSaverQuery&) = delete;
    ScreenSaverQuery& operator=(const ScreenSaverQuery&) = delete;

    // XCB_SCREENSAVER_STATE_ON / OFF / CYCLE / DISABLED; -1 when unanswered.
    [[nodiscard]] int State() const {
        if (xcb_connection_has_error(m_c)) return -1;
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_c));
        for (int i = 0; i < m_screen && it.rem; ++i) xcb_screen_next(&it);
        xcb_screensaver_query_info_reply_t* info =
            xcb_screensaver_query_info_reply(m_c, xcb_screensaver_query_info(m_c, it.data->root), nullptr);
        const int state = info ? info->state : -1;
        std::free(info);
        return state;
    }

private:
    int m_screen = 0;
    xcb_connection_t* m_c;
};

// The power actions logind was asked for, in order.
std::vector<std::string> ActionCallsOf(const LogindMock& logind) {
    std::vector<std::string> calls;
    for (const std::string& method : kLogindActions)
        for (const std::string& call : logind.CallsOf(method)) calls.push_back(call);
    return calls;
}

struct PowerIntegrationTest : ::testing::Test {
    AgentSession s;
    LogindMock logind;
    QImage emptyCorner;

    void SetUp() override {
        ASSERT_TRUE(s.Ready()) << "private X or sound server did not start";
        ASSERT_TRUE(logind.Start()) << "dbusmock's logind did not start";
        s.systemBus = logind.Address();
        emptyCorner = Corner();
        ASSERT_FALSE(emptyCorner.isNull());
    }

    void StartWith(const std::string& action, int idleSeconds) {
        s.WriteSettings("[Settings]\nSkinName=Nocturne.ini\nPosition=BottomRight\nNotifyPower=1\nAction=" + action +
                        "\nIDLE Timer=" + std::to_string(idleSeconds) + "\n[HotKeys]\nPOWERDOWN HOTKEY=123\n");
        ASSERT_TRUE(s.StartAgent()) << ReadFile(s.install.file("brev.log"));
        // The start greets with the volume in the same corner; it must be gone.
        ASSERT_TRUE(WaitFor([&] { return Share("Nocturne/volume_back.png") > 0.6; }, std::chrono::seconds(10)));
        ASSERT_TRUE(WaitFor([&] { return CornerEmpty(); }, std::chrono::seconds(15)));
    }

    bool Key(const std::string& key) const {
        return RunProgram({"xdotool", "key", key}, {{"DISPLAY", s.x.display()}}) == 0;
    }
    QImage Corner() const { return s.BottomRight(kBackWidth, kBackHeight); }
    double Share(const std::string& picture) const {
        return AgentSession::MatchShare(Corner(), AgentSession::SkinPicture(picture));
    }
    bool CornerEmpty() const {
        const QImage now = Corner();
        return !now.isNull() && now == emptyCorner;
    }
    // The power picture rather than the hardware one beside it.
    bool ShowsCountdown() const {
        const double power = Share("Nocturne/power_back.png");
        return power > 0.6 && power > Share("Nocturne/device_back.png") + 0.02;
    }
    std::vector<std::string> ActionCalls() const { return ActionCallsOf(logind); }
    void EscapeCancels();
    static void SaveShot(const QImage& image, const char* name) {
        image.save(QString::fromStdString(std::string(BREV_TEST_OUTPUT_FOLDER) + "/" + name));
    }
};

TEST_F(PowerIntegrationTest, ThePowerKeyShowsTheCountdownAndItsEndRestartsOnce) {
    StartWith("Restart PC", 2);
    const auto pressed = Clock::now();
    ASSERT_TRUE(Key("F12"));
    ASSERT_TRUE(WaitFor([&] { return ShowsCountdown(); }, std::chrono::seconds(5)))
        << "power picture share " << Share("Nocturne/power_back.png");
    // Well into the count: the strip has grown over the background.
    std::this_thread::sleep_for(std::chrono::milliseconds(900));
    SaveShot(s.ScreenRegion(AgentSession::kWidth - 400, AgentSession::kHeight - 160, 400, 160), "power-countdown.png");

    ASSERT_TRUE(WaitFor([&] { return !logind.CallsOf("Reboot").empty(); }, std::chrono::seconds(15)))
        << ReadFile(s.install.file("brev.log"));
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - pressed).count();
    std::printf("POWER key to Reboot with IDLE Timer 2: %lld ms\n", static_cast<long long>(took));
    // Paced in wall time: not the 160 ms that ticks of one millisecond give.
    EXPECT_GE(took, 1900);
    // The popups fade out as usual and no second call follows.
    EXPECT_TRUE(WaitFor([&] { return CornerEmpty(); }, std::chrono::seconds(15)));
    EXPECT_EQ(ActionCalls(), std::vector<std::string>{"Reboot False"});
    EXPECT_TRUE(s.agent->IsRunning());
}

// Escape during the count: no action, the popup goes, and the keyboard is
// free again (the power key reaches the agent and starts a fresh count).
void PowerIntegrationTest::EscapeCancels() {
    constexpr int kIdle = 4;
    StartWith("Restart PC", kIdle);
    const auto pressed = Clock::now();
    ASSERT_TRUE(Key("F12"));
    ASSERT_TRUE(WaitFor([&] { return ShowsCountdown(); }, std::chrono::seconds(5)));
    ASSERT_TRUE(Key("Escape"));
    // Past the end the count would have had, and a while more.
    std::this_thread::sleep_until(pressed + std::chrono::seconds(kIdle + 2));
    EXPECT_TRUE(ActionCalls().empty()) << "asked for: " << ActionCalls().front();
    EXPECT_TRUE(WaitFor([&] { return CornerEmpty(); }, std::chrono::seconds(10))) << "the popup did not go";
    ASSERT_TRUE(Key("F12"));
    EXPECT_TRUE(WaitFor([&] { return ShowsCountdown(); }, std::chrono::seconds(5)));
    ASSERT_TRUE(Key("Escape"));
    EXPECT_TRUE(WaitFor([&] { return CornerEmpty(); }, std::chrono::seconds(10)));
    EXPECT_TRUE(ActionCalls().empty());
}

TEST_F(PowerIntegrationTest, EscapeDuringTheCountdownCancelsItAndLetsTheKeyboardGo) {
    // No window manager: the countdown grabs the keyboard.
    EscapeCancels();
}

// A window manager focuses no unmanaged window: the countdown grabs the
// keyboard there too, and lets it go again.
TEST_F(PowerIntegrationTest, UnderAWindowManagerEscapeReachesTheCountdown) {
    ChildProcess wm({"openbox", "--sm-disable"}, {{"DISPLAY", s.x.display()}}, s.install.file("openbox.log"));
    ASSERT_TRUE(wm.started());
    ASSERT_TRUE(WaitFor([&] {
        std::string out;
        return RunProgram({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, {{"DISPLAY", s.x.display()}}, &out) == 0 &&
               out.find("window id") != std::string::npos;
    })) << ReadFile(s.install.file("openbox.log"));
    EscapeCancels();
    wm.Terminate();
}

TEST_F(PowerIntegrationTest, TurnOffMonitorBlanksTheScreenHalfASecondAfterTheCountAndTellsLogindNothing) {
    ScreenSaverQuery saver(s.x.display());
    ASSERT_EQ(saver.State(), XCB_SCREENSAVER_STATE_OFF);
    StartWith("Turn Off Monitor", 1);
    const auto pressed = Clock::now();
    ASSERT_TRUE(Key("F12"));
    ASSERT_TRUE(WaitFor([&] { return saver.State() == XCB_SCREENSAVER_STATE_ON; }, std::chrono::seconds(10)))
        << "screen saver state " << saver.State() << "\n" << ReadFile(s.install.file("brev.log"));
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - pressed).count();
    std::printf("POWER key to a blank screen with IDLE Timer 1: %lld ms\n", static_cast<long long>(took));
    // The one-second count, then the half second.
    EXPECT_GE(took, 1400);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(ActionCalls().empty());
    EXPECT_TRUE(s.agent->IsRunning());
}

// On a Wayland desktop with the layer shell there are no X key grabs: the
// power key's message is posted to the agent as its hotkey would, and the
// countdown takes the keyboard from the compositor (exclusive keyboard
// interactivity), so Escape, typed by a virtual keyboard, cancels it.
TEST(NativePowerTest, TheCountdownTakesTheKeyboardAndEscapeCancelsIt) {
    AgentSession s(AgentSession::Sway::Native);
    ASSERT_TRUE(s.Ready()) << "sway or the sound server did not start";
    LogindMock logind;
    ASSERT_TRUE(logind.Start()) << "dbusmock's logind did not start";
    s.systemBus = logind.Address();
    const QImage empty = s.BottomRight(kBackWidth, kBackHeight);
    constexpr int kIdle = 6;
    s.WriteSettings("[Settings]\nSkinName=Nocturne.ini\nPosition=BottomRight\nNotifyPower=1\nAction=Restart PC\n"
                    "IDLE Timer=" + std::to_string(kIdle) + "\n");
    ASSERT_TRUE(s.StartAgent()) << ReadFile(s.install.file("brev.log"));
    const auto share = [&](const char* picture) {
        return AgentSession::MatchShare(s.BottomRight(kBackWidth, kBackHeight), AgentSession::SkinPicture(picture));
    };
    const auto cornerEmpty = [&] { return s.BottomRight(kBackWidth, kBackHeight) == empty; };
    ASSERT_TRUE(WaitFor([&] { return share("Nocturne/volume_back.png") > 0.6; }, std::chrono::seconds(10)));
    ASSERT_TRUE(WaitFor(cornerEmpty, std::chrono::seconds(15)));
    const auto countdown = [&] {
        const double power = share("Nocturne/power_back.png");
        return power > 0.6 && power > share("Nocturne/device_back.png") + 0.02;
    };
    const auto pressed = Clock::now();
    ASSERT_TRUE(s.PostToAgent(WM_HOTKEY, HOTKEY_POWERDOWN));
    ASSERT_TRUE(WaitFor(countdown, std::chrono::seconds(5))) << "no countdown";
    s.sway->Screenshot(std::string(BREV_TEST_OUTPUT_FOLDER) + "/native-power-countdown.png");
    // wtype's keyboard exists while it runs and reaches the countdown once
    // the agent has heard of it: Escape comes a moment after the keyboard,
    // and goes again until the countdown has gone.
    EXPECT_TRUE(WaitFor(
        [&] {
            s.sway->Run({"wtype", "-s", "300", "-k", "Escape"});
            return WaitFor([&] { return !countdown(); }, std::chrono::milliseconds(300));
        },
        std::chrono::seconds(kIdle - 1)))
        << "Escape did not reach the countdown";
    std::this_thread::sleep_until(pressed + std::chrono::seconds(kIdle + 2));
    EXPECT_TRUE(ActionCallsOf(logind).empty()) << "asked for: " << ActionCallsOf(logind).front();
    EXPECT_TRUE(WaitFor(cornerEmpty, std::chrono::seconds(10))) << "the popup did not go";
    // Nothing of the cancelled count is left over: a second one runs to its
    // action.
    ASSERT_TRUE(s.PostToAgent(WM_HOTKEY, HOTKEY_POWERDOWN));
    EXPECT_TRUE(WaitFor([&] { return !logind.CallsOf("Reboot").empty(); }, std::chrono::seconds(15)));
}

}  // namespace
}  // namespace brev::test
