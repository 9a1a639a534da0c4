// The brightness display: the text a user reads for a brightness, the meter
// frame, which windows the background's reload makes and removes, and the
// cycle a notice starts.

#include <gtest/gtest.h>

#include <QImage>

#include <string>

#include "agent/osd/brightness/bright_monitor.h"
#include "agent/osd/brightness/fake_brightness_state.h"
#include "tests/support/popup/osd_rig.h"

namespace brev::test {
namespace {

class BrightMonitorTest : public ::testing::Test, protected OsdRig<FakeBrightnessState> {
protected:
    void SetUp() override {
        Picture("back.png", Solid(120, 40, qRgba(10, 10, 40, 255)));
        Picture("strip.png", Strip(50, 6, 11));  // frame i is grey 10 × (i + 1)
        Picture("glass.png", Solid(120, 40, qRgba(255, 255, 255, 40)));
    }

    // What the meter shows now: the grey level of its only frame.
    int MeterFrame() const { return qRed(monitor.Meter().Surface().pixel(0, 0)); }

    // Pixels of the background's surface light enough to be its white text.
    int TextPixels() const {
        const QImage& s = monitor.Surface();
        int n = 0;
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x) n += qRed(s.pixel(x, y)) > 128;
        return n;
    }

    CBrightMonitor monitor{context, osd, state};
};

constexpr char kFullSkin[] =
    "[Brightness_Back]\nImage=back.png\n"
    "[Brightness_Text]\nTextFormat=Light\nFont=DejaVu Sans\nSize=10\nTextColor=255,255,255\npos_x=4\npos_y=2\n"
    "[Brightness_Meter]\nImage=strip.png\nAnimation=frames\nFrames=11\npos_x=8\npos_y=24\n";

struct TextCase {
    int brightness;
    const char* text;
    int frameGrey;  // the meter's frame: percent / 10 + 1, times 10
};

TEST_F(BrightMonitorTest, TextAndMeterShowTheBrightnessInPercent) {
    WriteSkin(kFullSkin);
    ASSERT_TRUE(monitor.Create());
    ASSERT_NE(monitor.Meter().GetSafeHwnd(), nullptr);
    const TextCase cases[] = {
        {255, "Light 100%", 110},
        {130, "Light 51%", 60},
        {260, "Light 100%", 110},  // a step beyond the top: the text stops at 100
        {5, "Light  1%", 10},
        {128, "Light 50%", 60},
        {0, "Light  0%", 10},
        {-5, "Light  0%", 10},  // below the bottom: the text stops at 0, the meter at its first frame
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.brightness);
        state.brightness = c.brightness;
        monitor.SendMessage(WM_OSD_NOTIFY);
        EXPECT_EQ(monitor.Text(), c.text);
        EXPECT_EQ(MeterFrame(), c.frameGrey);
    }
}

TEST_F(BrightMonitorTest, PercentIsTruncatedTowardZero) {
    EXPECT_EQ(BrightnessPercent(255), 100);
    EXPECT_EQ(BrightnessPercent(254), 100);
    EXPECT_EQ(BrightnessPercent(253), 99);
    EXPECT_EQ(BrightnessPercent(128), 50);
    EXPECT_EQ(BrightnessPercent(2), 0);
    EXPECT_EQ(BrightnessPercent(260), 102);
    EXPECT_EQ(BrightnessPercent(-5), -1);
}

TEST_F(BrightMonitorTest, TextIsDrawnWithTheSkinsStyleAndPlace) {
    WriteSkin(kFullSkin);
    ASSERT_TRUE(monitor.Create());
    state.brightness = 200;
    monitor.SendMessage(WM_OSD_NOTIFY);
    EXPECT_GT(TextPixels(), 40) << "white text on the dark background";
    // Without the text section the background is drawn bare.
    WriteSkin("[Brightness_Back]\nImage=back.png\n"
              "[Brightness_Meter]\nImage=strip.png\nAnimation=frames\nFrames=11\n");
    monitor.SendMessage(WM_OSD_NOTIFY);
    EXPECT_EQ(monitor.Text(), "");
    EXPECT_EQ(TextPixels(), 0);
}

TEST_F(BrightMonitorTest, SkinWithoutAMeterShowsBackgroundAndTextOnly) {
    WriteSkin("[Brightness_Back]\nImage=back.png\n[Brightness_Text]\nTextFormat=Sun\nTextColor=255,255,255\n");
    ASSERT_TRUE(monitor.Create());
    EXPECT_EQ(monitor.Meter().GetSafeHwnd(), nullptr);
    EXPECT_EQ(layers.created.size(), 1u);
    state.brightness = 255;
    monitor.SendMessage(WM_OSD_NOTIFY);
    EXPECT_EQ(monitor.Text(), "Sun 100%");
    EXPECT_TRUE(monitor.IsFadingIn());
    EXPECT_EQ(layers.created.size(), 1u);
}

TEST_F(BrightMonitorTest, ReloadMakesKeepsOrRemovesTheMeterAsTheSkinSays) {
    WriteSkin(kFullSkin);
    ASSERT_TRUE(monitor.Create());
    ASSERT_NE(monitor.Meter().GetSafeHwnd(), nullptr);
    ASSERT_EQ(layers.created.size(), 2u);
    EXPECT_TRUE(layers.created[1]->visible);
    EXPECT_EQ(layers.created[1]->options.owner, monitor.Layer()) << "the meter stays above its background";

    // Reloaded, not made again.
    monitor.SendMessage(WM_OSD_RELOAD);
    EXPECT_EQ(layers.created.size(), 2u);

    // No section: the meter that exists is left alone.
    WriteSkin("[Brightness_Back]\nImage=back.png\n");
    monitor.SendMessage(WM_OSD_RELOAD);
    EXPECT_NE(monitor.Meter().GetSafeHwnd(), nullptr);

    // The section with no picture: the meter goes.
    WriteSkin("[Brightness_Back]\nImage=back.png\n[Brightness_Meter]\nImage=\n");
    monitor.SendMessage(WM_OSD_RELOAD);
    EXPECT_EQ(monitor.Meter().GetSafeHwnd(), nullptr);
    EXPECT_TRUE(layers.created[1]->destroyed);

    // Back again with its glass.
    WriteSkin(std::string(kFullSkin) + "[Glass]\nImage=glass.png\n");
    monitor.SendMessage(WM_OSD_RELOAD);
    ASSERT_NE(monitor.Meter().GetSafeHwnd(), nullptr);
    ASSERT_NE(monitor.Meter().Glass().GetSafeHwnd(), nullptr);
    monitor.SendMessage(WM_OSD_NOTIFY);
    EXPECT_TRUE(monitor.Meter().IsFadingIn());
    EXPECT_TRUE(monitor.Meter().Glass().IsFadingIn()) << "the meter's notice brings its glass";

    // The background's window takes its meter and glass with it.
    monitor.DestroyWindow();
    EXPECT_EQ(monitor.Meter().GetSafeHwnd(), nullptr);
    EXPECT_EQ(monitor.Meter().Glass().GetSafeHwnd(), nullptr);
}

TEST_F(BrightMonitorTest, ReloadPlacesTheBackgroundAndAnchorsTheMeterOnIt) {
    WriteSkin(kFullSkin);
    WriteSettings("[Settings]\nPosition=BottomRight\n");
    osd.fade = {20, 200, 7};
    ASSERT_TRUE(monitor.Create());
    // 120 × 40 on 1024 × 768 with a 40 pixel panel along the bottom.
    EXPECT_EQ(monitor.GetWindowRect(), (RECT{904, 688, 1024, 728}));
    EXPECT_EQ(host.anchor, monitor.GetWindowRect());
    EXPECT_EQ(monitor.MaxAlpha(), 200);
    EXPECT_EQ(monitor.Meter().MaxAlpha(), 200);
    EXPECT_EQ(monitor.Meter().StayCount(), 7);
    // The meter was reloaded before the background moved; the agent's own
    // reload of the meter right after puts it on the fresh anchor.
    monitor.Meter().SendMessage(WM_OSD_RELOAD);
    EXPECT_EQ(monitor.Meter().GetWindowRect().left, 912);
    EXPECT_EQ(monitor.Meter().GetWindowRect().top, 712);
    // Each notice anchors on the background, then on the meter.
    host.anchor = {};
    monitor.SendMessage(WM_OSD_NOTIFY);
    EXPECT_EQ(host.anchor, monitor.Meter().GetWindowRect());
}

TEST_F(BrightMonitorTest, NotifyBrightOffOnlyStoresTheAnchor) {
    WriteSkin(kFullSkin);
    WriteSettings("[Settings]\nNotifyBright=0\n");
    ASSERT_TRUE(monitor.Create());
    host.anchor = {};
    state.brightness = 255;
    monitor.SendMessage(WM_OSD_NOTIFY);
    EXPECT_EQ(host.anchor, monitor.GetWindowRect());
    EXPECT_TRUE(monitor.IsIdle());
    EXPECT_TRUE(monitor.Meter().IsIdle());
    EXPECT_EQ(monitor.Text(), "");
}

TEST_F(BrightMonitorTest, BothWindowsStayTogetherThroughTheCycle) {
    WriteSkin(kFullSkin);
    osd.fade = {40, 240, 3};
    ASSERT_TRUE(monitor.Create());
    monitor.SendMessage(WM_OSD_NOTIFY);
    // Checked between ticks: both windows' timers of one moment have fired.
    bool seenUp = false;
    for (int ms = 0; ms < 2000; ms += 10) {
        clock.Advance(10);
        ASSERT_EQ(monitor.Alpha(), monitor.Meter().Alpha()) << ms << " ms";
        seenUp = seenUp || monitor.Alpha() == 240;
    }
    EXPECT_TRUE(seenUp);
    EXPECT_TRUE(monitor.IsIdle());
    EXPECT_EQ(monitor.Alpha(), 0);
}

}  // namespace
}  // namespace brev::test
