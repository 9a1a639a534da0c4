// The power-action countdown over the hardware background: its length in
// ticks and in time, the strip it draws, Escape, a notice during a count,
// the keep-alive that holds the keyboard, and NotifyPower.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "agent/osd/devices/usb_monitor.h"
#include "common/skin/skin_keys.h"
#include "tests/unit/osddevices/device_rig.h"

namespace brev::test {
namespace {

class CountdownTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Red 200 marks the power picture, and the 100 pixel strip shows one pixel per level.
        rig.Picture("Usb/back.png", Solid(120, 50, qRgba(10, 20, 30, 255)));
        rig.Picture("Usb/power.png", Solid(120, 50, qRgba(200, 0, 0, 255)));
        rig.Picture("Usb/anim.png", Solid(20, 10, qRgba(0, 200, 0, 255)));
        // A strip of 100 steps one pixel wide: the level is the width shown.
        rig.Picture("Usb/countdown.png", Solid(100, 4, qRgba(255, 255, 0, 255)));
        rig.Picture("Glass.png", Solid(30, 30, qRgba(255, 255, 255, 255)));
        // The PowerState section sets the power picture and the countdown strip as a 100-frame
        // meter at 10,30 on the background.
        rig.WriteSkin(std::string(kSkin) + "[PowerState]\nImage=Usb\\power.png\nanimation_file=Usb\\countdown.png\n"
                                           "Animation=meter\nFrames=100\npos_x=10\npos_y=30\n");
        // FadeSpeed 20, Alpha 200, ShowTime 4.
        rig.osd.fade = {20, 200, 4};
    }

    static constexpr char kSkin[] =
        "[DeviceState]\nImage=Usb\\back.png\nanimation_file=Usb\\anim.png\n"
        "[Glass]\nImage=Glass.png\n";

    // The power path as the agent runs it.
    void PowerNotice() {
        // deviceMode false selects the power picture, LoadModeImage loads it, then the notice
        // starts the path, in the agent's order.
        rig.state.deviceMode = false;
        usb.LoadModeImage();
        usb.SendMessage(WM_OSD_NOTIFY);
    }

    struct Tick {
        int level;       // the strip drawn at this tick
        std::uint64_t at;  // on the manual clock
    };
    // Fires timers until the count ends (action or cancel) or `maxTicks`
    // countdown ticks have passed; one entry per countdown tick.
    std::vector<Tick> RunCount(int maxTicks = 5000) {
        std::vector<Tick> ticks;
        const HWND hwnd = usb.Countdown().GetSafeHwnd();
        while (static_cast<int>(ticks.size()) < maxTicks && rig.clock.IsRunning({hwnd, TIMER_COUNTDOWN})) {
            const int elapsed = usb.Countdown().Elapsed();
            const int actions = rig.state.powerActions;
            // FireNext fires one timer of any window, so fade and keep-alive firings pass through
            // too; only a firing that moved Elapsed, added an action, or left state.countdown set
            // counts as a countdown tick.
            rig.clock.FireNext();
            // state.countdown reads true when no count runs, which catches the tick that ends the
            // count.
            if (usb.Countdown().Elapsed() != elapsed || rig.state.powerActions != actions || rig.state.countdown)
                ticks.push_back({OpaqueRun(usb.Countdown().Surface()), rig.clock.NowMs()});
        }
        return ticks;
    }

    FakeLayerRecord& UsbLayer() { return *rig.layers.created.front(); }
    void PressEscape() {
        // The key handler is called with Escape, then posted messages are pumped so that anything
        // it posted is handled before the test looks.
        ASSERT_TRUE(UsbLayer().keys) << "the hardware popup takes no keys";
        UsbLayer().keys({VK_ESCAPE});
        PumpPostedMessages();
    }

    DeviceRig rig;
    CUsbMonitor usb{rig.context, rig.osd, rig.state};
};

TEST_F(CountdownTest, ReloadLaysTheFirstPictureOfTheStripOnTheBackground) {
    rig.WriteSettings("[Settings]\nPosition=BottomRight\nFadeSpeed=15\nAlpha=180\nShowTime=7\n");
    ASSERT_TRUE(usb.Create());
    CDisplayOffMeter& countdown = usb.Countdown();
    ASSERT_NE(countdown.GetSafeHwnd(), nullptr);
    // The countdown sits on the background at the PowerState pos_x 10 and pos_y 30.
    EXPECT_EQ(countdown.GetWindowRect().left, usb.GetWindowRect().left + 10);
    EXPECT_EQ(countdown.GetWindowRect().top, usb.GetWindowRect().top + 30);
    // The settings file's Alpha 180 and FadeSpeed 15 replace the rig's 200 and 20.
    EXPECT_EQ(countdown.MaxAlpha(), 180) << "its fade from the settings file";
    EXPECT_EQ(countdown.FadeStep(), 15);
    EXPECT_EQ(OpaqueRun(countdown.Surface()), 0) << "an empty strip";
    EXPECT_NE(countdown.Glass().GetSafeHwnd(), nullptr);
}

TEST_F(CountdownTest, IdleTimerIsTheCountsLengthInSecondsAtEightyTicksASecond) {
    const struct {
        const char* idle;
        int ticks;
        std::uint64_t lastTickMs;
    } cases[] = {
        {"IDLE Timer=1", 80, 1000},
        {"", 80, 1000},  // the agent's default, 1
        {"IDLE Timer=3", 240, 3000},
        // Below one second there would be no time to cancel: one second.
        {"IDLE Timer=0", 80, 1000},
        {"IDLE Timer=-4", 80, 1000},
    };
    ASSERT_TRUE(usb.Create());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.idle);
        rig.WriteSettings(std::string("[Settings]\n") + c.idle + "\n");
        // The action counter is reset so each case counts only its own action.
        rig.state.powerActions = 0;
        const std::uint64_t start = rig.clock.NowMs();
        PowerNotice();
        const std::vector<Tick> ticks = RunCount();
        ASSERT_EQ(static_cast<int>(ticks.size()), c.ticks);
        EXPECT_EQ(ticks.back().at - start, c.lastTickMs);
        EXPECT_EQ(rig.state.powerActions, 1) << "one action, on the last tick";
        EXPECT_TRUE(rig.state.countdown);
        EXPECT_EQ(usb.Countdown().Elapsed(), 0);
        // Ticks 12.5 ms apart: 13 and 12 in turn, never drifting.
        for (std::size_t i = 1; i < ticks.size(); ++i) {
            const std::uint64_t gap = ticks[i].at - ticks[i - 1].at;
            ASSERT_TRUE(gap == 12 || gap == 13) << "tick " << i << " came " << gap << " ms after the one before";
        }
        rig.RunTimers();  // the popups fade out
    }
}

TEST_F(CountdownTest, OneSecondDrawsLevelsZeroToNinetyEightAndActsOnTheEightiethTick) {
    ASSERT_TRUE(usb.Create());
    rig.WriteSettings("[Settings]\nIDLE Timer=1\n");
    PowerNotice();
    std::vector<int> levels;
    const HWND hwnd = usb.Countdown().GetSafeHwnd();
    while (rig.clock.IsRunning({hwnd, TIMER_COUNTDOWN})) {
        const int elapsed = usb.Countdown().Elapsed();
        rig.clock.FireNext();
        if (usb.Countdown().Elapsed() == elapsed && !rig.state.countdown) continue;
        levels.push_back(OpaqueRun(usb.Countdown().Surface()));
        // No action comes before the 80th tick; exactly one comes on it.
        EXPECT_EQ(rig.state.powerActions, levels.size() == 80 ? 1 : 0) << "after tick " << levels.size();
    }
    ASSERT_EQ(levels.size(), 80u);
    EXPECT_EQ((std::vector<int>{levels[0], levels[1], levels[2]}), (std::vector<int>{0, 1, 2}));
    // 395 of 400 is 98.75 percent, drawn as 98.
    EXPECT_EQ(levels.back(), 98) << "elapsed 395 of 400";
    // The strip never shrinks during a count.
    for (std::size_t i = 1; i < levels.size(); ++i) EXPECT_GE(levels[i], levels[i - 1]);
}

TEST_F(CountdownTest, EscapeOnAnyTickCancelsAndTheNextCountStartsFromAnEmptyStrip) {
    ASSERT_TRUE(usb.Create());
    rig.WriteSettings("[Settings]\nIDLE Timer=1\n");
    // Escape is pressed after the first tick, in the middle, and after tick 79, the last one
    // before the acting tick.
    for (const int pressedAfter : {1, 40, 79}) {
        SCOPED_TRACE("Escape after tick " + std::to_string(pressedAfter));
        rig.state.powerActions = 0;
        PowerNotice();
        // RunCount stops at exactly that many ticks, with the count still running.
        ASSERT_EQ(static_cast<int>(RunCount(pressedAfter).size()), pressedAfter);
        PressEscape();
        EXPECT_TRUE(rig.state.countdownCancel);
        // The next tick stops the count, without an action.
        const std::vector<Tick> rest = RunCount();
        ASSERT_EQ(rest.size(), 1u);
        EXPECT_EQ(rig.state.powerActions, 0);
        EXPECT_TRUE(rig.state.countdown);
        EXPECT_FALSE(rig.state.countdownCancel);
        EXPECT_EQ(usb.Countdown().Elapsed(), 0);
        // The keep-alive lets the keyboard go at its next tick, and stops.
        rig.clock.Advance(kPowerKeepAliveMs);
        EXPECT_FALSE(UsbLayer().keyboard);
        EXPECT_FALSE(rig.clock.IsRunning({usb.GetSafeHwnd(), TIMER_POWER_KEEPALIVE}));
        rig.RunTimers();
    }
    // A fresh count: the strip starts empty and runs its full length.
    PowerNotice();
    const std::vector<Tick> fresh = RunCount();
    ASSERT_EQ(fresh.size(), 80u);
    EXPECT_EQ(fresh.front().level, 0);
    EXPECT_EQ(rig.state.powerActions, 1);
}

TEST_F(CountdownTest, EscapeOutsideACountCancelsNothingLater) {
    ASSERT_TRUE(usb.Create());
    rig.WriteSettings("[Settings]\nIDLE Timer=1\n");
    // countdown true means that no count is running.
    rig.state.countdown = true;  // idle
    PressEscape();
    // Escape outside a count leaves no cancel pending, so the next count runs all 80 ticks and
    // acts.
    EXPECT_FALSE(rig.state.countdownCancel);
    PowerNotice();
    EXPECT_EQ(RunCount().size(), 80u);
    EXPECT_EQ(rig.state.powerActions, 1);
}

TEST_F(CountdownTest, ANoticeDuringACountGoesOnWithIt) {
    ASSERT_TRUE(usb.Create());
    rig.WriteSettings("[Settings]\nIDLE Timer=1\n");
    PowerNotice();
    const std::vector<Tick> first = RunCount(40);
    ASSERT_EQ(first.size(), 40u);
    // A second notice halfway through does not restart the count: 40 ticks plus the remaining 40
    // make 80, with one action.
    PowerNotice();
    const std::vector<Tick> rest = RunCount();
    EXPECT_EQ(rest.size(), 40u) << "the count went on from where it was";
    EXPECT_GT(rest.front().level, first.back().level);
    EXPECT_EQ(rig.state.powerActions, 1);
}

TEST_F(CountdownTest, TheKeepAliveShowsThePowerPictureAndHoldsTheKeyboardWhileTheCountRuns) {
    ASSERT_TRUE(usb.Create());
    rig.WriteSettings("[Settings]\nIDLE Timer=2\n");
    PowerNotice();
    // Red 200 at 5,5 is the PowerState picture, laid down by LoadModeImage.
    EXPECT_EQ(qRed(usb.Surface().pixel(5, 5)), 200) << "the PowerState picture";
    EXPECT_TRUE(usb.IsIdle()) << "shown by the keep-alive, not by the notice";
    // After one keep-alive period the popup fades in and takes the keyboard.
    rig.clock.Advance(kPowerKeepAliveMs);
    EXPECT_TRUE(usb.IsFadingIn());
    EXPECT_TRUE(UsbLayer().keyboard);
    EXPECT_TRUE(usb.HoldsKeyboard());
    // Far past the stay of ShowTime 4: kept up while the count runs.
    rig.clock.Advance(1900);
    EXPECT_TRUE(usb.IsStaying());
    EXPECT_EQ(usb.Alpha(), 200);
    EXPECT_TRUE(UsbLayer().keyboard);
    EXPECT_EQ(rig.state.powerActions, 0);
    // IDLE Timer 2 is a 2000 ms count; the last 100 ms take it to its end and its one action.
    rig.clock.Advance(100);
    EXPECT_EQ(rig.state.powerActions, 1);
    // The next keep-alive tick finds the count over.
    rig.clock.Advance(kPowerKeepAliveMs);
    EXPECT_FALSE(UsbLayer().keyboard) << "the keyboard goes back with the count";
    rig.RunTimers();
    EXPECT_TRUE(usb.IsIdle());
    EXPECT_TRUE(usb.Countdown().IsIdle());
    EXPECT_EQ(usb.Alpha(), 0);
}

TEST_F(CountdownTest, AKeyboardHeldElsewhereIsAskedForAgainAtEveryTick) {
    ASSERT_TRUE(usb.Create());
    rig.WriteSettings("[Settings]\nIDLE Timer=1\n");
    // The keyboard is refused for three keep-alive periods, then offered again; the very next tick
    // takes it.
    UsbLayer().keyboardAvailable = false;
    PowerNotice();
    rig.clock.Advance(3 * kPowerKeepAliveMs);
    EXPECT_FALSE(UsbLayer().keyboard);
    UsbLayer().keyboardAvailable = true;
    rig.clock.Advance(kPowerKeepAliveMs);
    EXPECT_TRUE(UsbLayer().keyboard);
}

TEST_F(CountdownTest, WithoutTheCountdownOrWithNotifyPowerOffThePowerPathShowsNothing) {
    constexpr char kWithCountdown[] = "[PowerState]\nImage=Usb\\power.png\nanimation_file=Usb\\countdown.png\n";
    const struct {
        const char* name;
        const char* settings;
        const char* powerState;
    } cases[] = {
        {"NotifyPower 0", "[Settings]\nNotifyPower=0\n", kWithCountdown},
        {"NotifyPower 2", "[Settings]\nNotifyPower=2\n", kWithCountdown},
        // No countdown: nothing would ever end the keep-alive and give the
        // keyboard back.
        {"no PowerState picture", "", "[PowerState]\nanimation_file=Usb\\countdown.png\n"},
        {"no PowerState section", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds its own rig and monitor, so skins, settings and timers do not carry
        // over.
        DeviceRig r;
        r.Picture("Usb/back.png", Solid(120, 50, qRgba(10, 20, 30, 255)));
        r.Picture("Usb/power.png", Solid(120, 50, qRgba(200, 0, 0, 255)));
        r.Picture("Usb/countdown.png", Solid(100, 4, qRgba(255, 255, 0, 255)));
        r.WriteSkin(std::string("[DeviceState]\nImage=Usb\\back.png\n") + c.powerState);
        r.WriteSettings(c.settings);
        CUsbMonitor monitor{r.context, r.osd, r.state};
        ASSERT_TRUE(monitor.Create());
        r.state.deviceMode = false;
        monitor.LoadModeImage();
        monitor.SendMessage(WM_OSD_NOTIFY);
        // 5 seconds is well past a one-second count.
        r.clock.Advance(5000);
        EXPECT_EQ(r.state.powerActions, 0);
        EXPECT_TRUE(monitor.IsIdle());
        EXPECT_FALSE(r.layers.created.front()->keyboard);
        // No action, an idle popup, no keyboard and no timer left: nothing of the power path ran.
        EXPECT_EQ(r.clock.RunningCount(), 0u) << "no timer left running";
    }
}

}  // namespace
}  // namespace brev::test
