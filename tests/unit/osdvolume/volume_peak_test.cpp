// The peak meter: its own maximum alpha, the frame for the peak, and how it
// follows the volume-display flag without ending the display itself.

#include <gtest/gtest.h>

#include "agent/osd/volume/volume_peak.h"
#include "tests/unit/osdvolume/volume_rig.h"

namespace brev::test {
namespace {

// Tests CVolumePeak through the shared volume rig. SetUp supplies a 100 by 6 picture and an anchor
// rectangle (left 40, top 60, right 140, bottom 100) for the peak meter to sit on. Each test
// writes a skin before Create, since creation and WM_OSD_RELOAD read it. It then drives the window
// with WM_OSD_NOTIFY, WM_OSD_RELOAD or FollowVolumeDisplay, and reads the results from the fake
// clock's timers and the layer records. rig.state.peak picks the frame, and
// rig.host.volumeDisplayed is the flag the meter follows.
class VolumePeakTest : public ::testing::Test {
protected:
    void SetUp() override {
        rig.Picture("peak.png", Solid(100, 6, qRgba(200, 0, 0, 255)));
        rig.host.anchor = {40, 60, 140, 100};
    }

    FakeLayerRecord& Create() {
        EXPECT_TRUE(peak.Create());
        return NewestLayer(rig);
    }

    // A timer is known to the fake clock by the pair of window handle and timer id, so this checks
    // only the peak window's timer.
    bool Running(UINT_PTR id) const { return rig.clock.IsRunning({peak.GetSafeHwnd(), id}); }

    VolumeRig rig;
    CVolumePeak peak{rig.context, rig.osd, rig.state};
};

TEST_F(VolumePeakTest, ReloadPlacesItOnTheAnchorWithTheSkinsMaximumAlpha) {
    rig.WriteSkin("[Volume_Peak_Meter]\nImage=peak.png\nAnimation=meter\nFrames=10\npos_x=8\npos_y=30\n");
    // The fade triple yields FadeStep 6 and StayCount 12, but its middle 240 does not become the
    // peak's maximum alpha.
    rig.osd.fade = {6, 240, 12};
    rig.osd.setWinPos = 2;
    rig.state.peak = 45;
    FakeLayerRecord& layer = Create();
    // Anchor top-left plus the skin offsets: 40 + 8 = 48 and 60 + 30 = 90; the rectangle's size is
    // the picture's 100 by 6.
    EXPECT_EQ(layer.position, (POINT{48, 90}));
    EXPECT_EQ(peak.GetWindowRect(), (RECT{48, 90, 148, 96}));
    // With no Alpha line the skin gives 80; the reload below with Alpha=150 shows the skin value
    // is read again each time.
    EXPECT_EQ(peak.MaxAlpha(), 80) << "not the agent's Alpha";
    EXPECT_EQ(peak.FadeStep(), 6);
    EXPECT_EQ(peak.StayCount(), 12);
    EXPECT_EQ(layer.zOrder, kLayerBelow);
    // A peak of 45 with Frames=10 shows the 40 frame, so 40 of the 100 pixels are opaque.
    EXPECT_EQ(OpaqueRun(peak.Surface()), 40);
    EXPECT_EQ(rig.host.anchor, (RECT{40, 60, 140, 100})) << "the peak meter never anchors";

    rig.WriteSkin("[Volume_Peak_Meter]\nImage=peak.png\nAlpha=150\n");
    peak.SendMessage(WM_OSD_RELOAD);
    EXPECT_EQ(peak.MaxAlpha(), 150);
}

TEST_F(VolumePeakTest, NoticeShowsTheFrameForThePeakNotTheVolume) {
    rig.WriteSkin("[Volume_Peak_Meter]\nImage=peak.png\nAnimation=meter\nFrames=10\n");
    Create();
    rig.state.volume = 100;
    const struct {
        int peak;
        int shown;
    } cases[] = {{0, 0}, {5, 0}, {10, 10}, {63, 60}, {100, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.peak);
        rig.state.peak = c.peak;
        peak.SendMessage(WM_OSD_NOTIFY);
        EXPECT_EQ(OpaqueRun(peak.Surface()), c.shown);
    }
    EXPECT_TRUE(Running(TIMER_FADE_IN));
}

// A true flag shows the layer, starts the fade-in and draws the current peak. A false flag hides
// the layer. A true flag again shows it with the new peak, here 70.
TEST_F(VolumePeakTest, FollowsTheVolumeDisplayFlag) {
    rig.WriteSkin("[Volume_Peak_Meter]\nImage=peak.png\nAnimation=meter\nFrames=10\n");
    FakeLayerRecord& layer = Create();

    rig.host.volumeDisplayed = TRUE;
    rig.state.peak = 30;
    peak.FollowVolumeDisplay();
    EXPECT_TRUE(layer.visible);
    EXPECT_TRUE(Running(TIMER_FADE_IN));
    EXPECT_EQ(OpaqueRun(peak.Surface()), 30);

    rig.host.volumeDisplayed = FALSE;
    peak.FollowVolumeDisplay();
    EXPECT_FALSE(layer.visible);

    rig.host.volumeDisplayed = TRUE;
    rig.state.peak = 70;
    peak.FollowVolumeDisplay();
    EXPECT_TRUE(layer.visible);
    EXPECT_EQ(OpaqueRun(peak.Surface()), 70);
}

// Before Create there is no window, so following the flag makes no layer and starts no timer.
TEST_F(VolumePeakTest, FollowingWithoutAWindowDoesNothing) {
    rig.host.volumeDisplayed = TRUE;
    peak.FollowVolumeDisplay();
    EXPECT_EQ(peak.GetSafeHwnd(), nullptr);
    EXPECT_TRUE(rig.layers.created.empty());
    EXPECT_EQ(rig.clock.RunningCount(), 0u);
}

// Each case recreates the window under a new skin and runs one short display, with fade step 20
// and a stay of 2, to the end. The flag is still set after a skin Alpha of 100 or less, or none;
// Alpha 101 and up clears it.
TEST_F(VolumePeakTest, OnlyABrightPeakMeterEndsTheVolumeDisplayWhenItFades) {
    const struct {
        const char* alphaLine;
        BOOL flagAfter;
    } cases[] = {{"", TRUE}, {"Alpha=100\n", TRUE}, {"Alpha=101\n", FALSE}, {"Alpha=200\n", FALSE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alphaLine);
        rig.WriteSkin(std::string("[Volume_Peak_Meter]\nImage=peak.png\n") + c.alphaLine);
        rig.osd.fade = {20, 240, 2};
        peak.DestroyWindow();
        Create();
        rig.host.volumeDisplayed = TRUE;
        peak.SendMessage(WM_OSD_NOTIFY);
        rig.RunTimers();
        EXPECT_TRUE(peak.IsIdle());
        EXPECT_EQ(rig.host.volumeDisplayed, c.flagAfter);
    }
}

// With no picture the width is 0 and, with no pos lines, the layer sits at the anchor's top-left;
// following the flag then leaves the surface null and sends the host nothing.
TEST_F(VolumePeakTest, MissingPictureGivesNoCrash) {
    rig.WriteSkin("[Volume_Peak_Meter]\nImage=absent.png\nAnimation=frames\nFrames=5\n");
    FakeLayerRecord& layer = Create();
    EXPECT_EQ(peak.ImageWidth(), 0);
    EXPECT_EQ(layer.position, (POINT{40, 60}));
    rig.host.volumeDisplayed = TRUE;
    rig.state.peak = 90;
    peak.FollowVolumeDisplay();
    EXPECT_TRUE(peak.Surface().isNull());
    EXPECT_TRUE(rig.host.messages.empty());
}

}  // namespace
}  // namespace brev::test
