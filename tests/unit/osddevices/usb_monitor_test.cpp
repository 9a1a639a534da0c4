// The hardware display: the background placed by the settings, the
// animation laid over it at the skin's offset, the notice, and the
// animation that moves one percent per timer message of its window.

#include <gtest/gtest.h>

#include "agent/osd/devices/usb_monitor.h"
#include "common/skin/skin_keys.h"
#include "tests/unit/osddevices/device_rig.h"

namespace brev::test {
namespace {

// Eleven frames of 20 × 10, frame i filled with red 20 × i.
QImage FrameStrip() {
    // Frame i fills rows 10 × i to 10 × i + 9 with red 20 × i, so dividing a pixel's red by 20
    // gives back the frame number. Frame 10 has red 200, which still fits in a byte.
    QImage strip(20, 110, QImage::Format_ARGB32);
    for (int i = 0; i < 11; ++i)
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 20; ++x) strip.setPixel(x, i * 10 + y, qRgba(20 * i, 100, 0, 255));
    return strip;
}

class UsbMonitorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The background is 120 × 50 and the power picture is 80 × 40. Their sizes are what the
        // width and position checks below rest on.
        rig.Picture("Usb/back.png", Solid(120, 50, qRgba(10, 20, 30, 255)));
        rig.Picture("Usb/power.png", Solid(80, 40, qRgba(200, 0, 0, 255)));
        rig.Picture("Usb/anim.png", FrameStrip());
        rig.Picture("Glass.png", Solid(30, 30, qRgba(255, 255, 255, 255)));
        rig.WriteSkin(kSkin);
        // The members are fade step, maximum alpha and stay count, as the checks below show. The
        // background takes these values, while the animation reads its own from the settings file.
        rig.osd.fade = {20, 200, 4};
    }

    // The background and the 11-frame strip sit in one section, with the animation 7, 9 from the
    // background's corner. The backslash paths name the pictures registered in SetUp.
    static constexpr char kSkin[] =
        "[DeviceState]\nImage=Usb\\back.png\nanimation_file=Usb\\anim.png\nAnimation=frames\nFrames=11\n"
        "pos_x=7\npos_y=9\n"
        "[PowerState]\nImage=Usb\\power.png\n"
        "[Glass]\nImage=Glass.png\npos_x=1\npos_y=2\n";

    // Pixel (5, 5) lies in the first ten rows, where the shown frame is drawn. For example, red 40
    // reads as frame 2.
    int FrameShown() { return qRed(usb.Meter().Surface().pixel(5, 5)) / 20; }

    DeviceRig rig;
    // This member is built from rig's members, so it has to be declared after rig, because members
    // are constructed in declaration order.
    CUsbMonitor usb{rig.context, rig.osd, rig.state};
};

TEST_F(UsbMonitorTest, ReloadPlacesTheBackgroundAndLaysTheAnimationOnIt) {
    // FadeSpeed, Alpha and ShowTime differ from the agent's fade values, so each window's checks
    // show which source it took. BottomRight gives 1024 − 120 = 904 and 768 − 40 − 50 = 678.
    rig.WriteSettings("[Settings]\nPosition=BottomRight\nFadeSpeed=15\nAlpha=180\nShowTime=7\n");
    // A dummy anchor, so the check below proves that Create overwrote it with the window's
    // rectangle.
    rig.host.anchor = {1, 1, 2, 2};
    ASSERT_TRUE(usb.Create());
    // Bottom right, clear of the 40 pixel panel.
    EXPECT_EQ(usb.GetWindowRect(), (RECT{904, 678, 1024, 728}));
    EXPECT_EQ(rig.host.anchor, usb.GetWindowRect());
    EXPECT_EQ(usb.MaxAlpha(), 200) << "the agent's fade values";
    EXPECT_EQ(usb.StayCount(), 4);

    CUsbMeterDlg& meter = usb.Meter();
    ASSERT_NE(meter.GetSafeHwnd(), nullptr);
    // The animation sits at the background's corner plus the skin's pos_x and pos_y, which gives
    // 911, 687.
    EXPECT_EQ(meter.GetWindowRect().left, 904 + 7);
    EXPECT_EQ(meter.GetWindowRect().top, 678 + 9);
    // The animation reads the settings file itself.
    EXPECT_EQ(meter.FadeStep(), 15);
    EXPECT_EQ(meter.MaxAlpha(), 180);
    EXPECT_EQ(meter.StayCount(), 7);
    EXPECT_EQ(FrameShown(), 0);
    ASSERT_NE(meter.Glass().GetSafeHwnd(), nullptr);
    // The glass offset of 1 is counted from the background's left edge (904), not from the
    // animation's (911).
    EXPECT_EQ(meter.Glass().GetWindowRect().left, 904 + 1);
}

// An absent value shows the notice like 1 does, while 2 hides it like 0 does, so only 1 or the
// default lets the notice through.
TEST_F(UsbMonitorTest, NoticeShowsBothWhenNotifyUsbIsOne) {
    const struct {
        const char* settings;
        bool shows;
    } cases[] = {
        {"", true},
        {"[Settings]\nNotifyUSB=1\n", true},
        {"[Settings]\nNotifyUSB=0\n", false},
        {"[Settings]\nNotifyUSB=2\n", false},
    };
    ASSERT_TRUE(usb.Create());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        rig.WriteSettings(c.settings);
        usb.SendMessage(WM_OSD_NOTIFY);
        EXPECT_EQ(usb.IsFadingIn(), c.shows);
        EXPECT_EQ(usb.Meter().IsFadingIn(), c.shows);
        // Both windows finish their cycle here, so each case starts from idle.
        rig.RunTimers();
        EXPECT_TRUE(usb.IsIdle());
        EXPECT_TRUE(usb.Meter().IsIdle());
    }
}

TEST_F(UsbMonitorTest, TheAnimationMovesOnePercentPerTimerMessageAndGoesOnAtTheNextEvent) {
    ASSERT_TRUE(usb.Create());
    CUsbMeterDlg& meter = usb.Meter();
    EXPECT_EQ(meter.AnimationCounter(), 0);
    usb.SendMessage(WM_OSD_NOTIFY);
    // Fade ticks every 10 ms: one step each.
    rig.clock.Advance(10);
    // The counter moves by one per timer message, which here is one per 10 ms tick.
    EXPECT_EQ(meter.AnimationCounter(), 1);
    rig.clock.Advance(90);
    EXPECT_EQ(meter.AnimationCounter(), 10);
    // The picture lags the counter by one. At counter 10 the frame for 9 % (frame 0) shows, and at
    // 11 the frame for 10 % (frame 1) shows.
    EXPECT_EQ(FrameShown(), 0) << "the frame for 9 %";
    rig.clock.Advance(10);
    EXPECT_EQ(FrameShown(), 1) << "the frame for 10 %";
    rig.RunTimers();
    ASSERT_TRUE(meter.IsIdle());
    // Once the cycle ends, the counter stops somewhere between 12 and 99. It is neither reset nor
    // carried to 100.
    const int stopped = meter.AnimationCounter();
    EXPECT_GT(stopped, 11);
    EXPECT_LT(stopped, 100);

    usb.SendMessage(WM_OSD_NOTIFY);
    rig.clock.Advance(10);
    EXPECT_EQ(meter.AnimationCounter(), stopped + 1) << "it goes on where it stopped";
}

TEST_F(UsbMonitorTest, AtOneHundredTheAnimationStartsOverAndAnEventStillShowsIt) {
    // A long stay for the animation: 100 ms per message.
    rig.WriteSettings("[Settings]\nShowTime=1000\n");
    ASSERT_TRUE(usb.Create());
    CUsbMeterDlg& meter = usb.Meter();
    usb.SendMessage(WM_OSD_NOTIFY);
    while (meter.AnimationCounter() != 99) ASSERT_TRUE(rig.clock.FireNext());
    ASSERT_TRUE(meter.Animating());
    // The background's own timers fire in between.
    while (meter.AnimationCounter() == 99) ASSERT_TRUE(rig.clock.FireNext());
    EXPECT_EQ(meter.AnimationCounter(), 0);
    EXPECT_FALSE(meter.Animating());
    // An event right now still shows the animation with its background.
    usb.SendMessage(WM_OSD_NOTIFY);
    EXPECT_FALSE(meter.IsIdle());
    // Right after the notice the animation timer is not yet running, although the window is
    // already showing. The first change after that takes the counter to 1.
    EXPECT_FALSE(rig.clock.IsRunning({meter.GetSafeHwnd(), TIMER_USB_ANIMATION}));
    while (meter.AnimationCounter() == 0) ASSERT_TRUE(rig.clock.FireNext());
    EXPECT_TRUE(meter.Animating());
    EXPECT_EQ(meter.AnimationCounter(), 1);
}

TEST_F(UsbMonitorTest, PowerModeTakesThePowerStatePicture) {
    ASSERT_TRUE(usb.Create());
    EXPECT_EQ(usb.ImageWidth(), 120);
    // deviceMode false picks the [PowerState] picture, which is 80 wide with red 200. Setting it
    // back to true picks the 120-wide background again.
    rig.state.deviceMode = false;
    usb.LoadModeImage();
    EXPECT_EQ(usb.ImageWidth(), 80);
    EXPECT_EQ(qRed(usb.Surface().pixel(3, 3)), 200);
    rig.state.deviceMode = true;
    usb.LoadModeImage();
    EXPECT_EQ(usb.ImageWidth(), 120);
}

TEST_F(UsbMonitorTest, TheAnimationFollowsTheSkinAndGoesWithItsBackground) {
    ASSERT_TRUE(usb.Create());
    ASSERT_NE(usb.Meter().GetSafeHwnd(), nullptr);
    // A section without a picture: the animation window goes.
    rig.WriteSkin("[DeviceState]\nanimation_file=Usb\\anim.png\n[PowerState]\nImage=Usb\\power.png\n");
    usb.SendMessage(WM_OSD_RELOAD);
    EXPECT_EQ(usb.Meter().GetSafeHwnd(), nullptr);
    rig.WriteSkin(kSkin);
    usb.SendMessage(WM_OSD_RELOAD);
    ASSERT_NE(usb.Meter().GetSafeHwnd(), nullptr);
    // Destroying the background also takes down the animation and the animation's glass.
    usb.DestroyWindow();
    EXPECT_EQ(usb.Meter().GetSafeHwnd(), nullptr);
    EXPECT_EQ(usb.Meter().Glass().GetSafeHwnd(), nullptr);
}

}  // namespace
}  // namespace brev::test
