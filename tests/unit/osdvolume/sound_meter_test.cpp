// The volume meter: placement on the anchor, the picture it shows for a
// volume, its notices, and the glass it owns.

#include <gtest/gtest.h>

#include "agent/osd/volume/sound_meter.h"
#include "tests/unit/osdvolume/volume_rig.h"

namespace brev::test {
namespace {

class SoundMeterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A 60 × 12 meter picture. The strip has 11 frames of 10 rows and is 30 wide. The wide
        // picture is 150 pixels long. The glass is 70 × 20 at alpha 60.
        rig.Picture("meter.png", Solid(60, 12, qRgba(0, 200, 0, 255)));
        rig.Picture("strip.png", Strip(30, 10, 11));
        rig.Picture("wide.png", Solid(150, 8, qRgba(0, 0, 200, 255)));
        rig.Picture("glass.png", Solid(70, 20, qRgba(255, 255, 255, 60)));
        // Placements below add the skin offsets to this anchor's corner, 300, 500.
        rig.host.anchor = {300, 500, 400, 540};
    }

    FakeLayerRecord& Create() {
        EXPECT_TRUE(meter.Create());
        // The meter's layer is created first, and any glass layer follows it, so front() is the
        // meter's layer.
        return *rig.layers.created.front();
    }

    bool Running(const CWnd& wnd, UINT_PTR id) const { return rig.clock.IsRunning({wnd.GetSafeHwnd(), id}); }

    VolumeRig rig;
    CSoundMeter meter{rig.context, rig.osd, rig.state};
};

TEST_F(SoundMeterTest, ReloadPlacesTheMeterAtTheAnchorCornerPlusItsOffset) {
    rig.WriteSkin("[Volume_Meter]\nImage=meter.png\npos_x=12\npos_y=7\n");
    rig.osd.fade = {18, 230, 9};
    rig.osd.setWinPos = 1;
    rig.state.volume = 100;
    FakeLayerRecord& layer = Create();
    // 300 + 12 and 500 + 7 give the position. The rectangle adds the picture's 60 × 12.
    EXPECT_EQ(layer.position, (POINT{312, 507}));
    EXPECT_EQ(meter.GetWindowRect(), (RECT{312, 507, 372, 519}));
    EXPECT_EQ(layer.zOrder, kLayerNormal);
    EXPECT_EQ(meter.FadeStep(), 18);
    EXPECT_EQ(meter.MaxAlpha(), 230);
    EXPECT_EQ(meter.StayCount(), 9);
    ASSERT_NE(layer.Last(), nullptr);
    EXPECT_EQ(layer.Last()->alpha, 0);
    EXPECT_TRUE(meter.IsIdle());
    // The meter does not anchor at its reload: the background's corner stays.
    EXPECT_EQ(rig.host.anchor, (RECT{300, 500, 400, 540}));

    // It moves only at a reload, and then to wherever the anchor is.
    rig.host.anchor = {10, 20, 110, 60};
    meter.SendMessage(WM_OSD_NOTIFY);
    // A notice keeps the old position even though the anchor has moved.
    EXPECT_EQ(layer.position, (POINT{312, 507}));
    rig.host.anchor = {10, 20, 110, 60};
    meter.SendMessage(WM_OSD_RELOAD);
    // The reload re-reads the anchor and adds the offset again: 10 + 12 = 22 and 20 + 7 = 27.
    EXPECT_EQ(layer.position, (POINT{22, 27}));
}

struct LevelCase {
    int volume;
    int expected;  // grey level of the frame (strip) or pixels shown (meter)
};

TEST_F(SoundMeterTest, FrameStripShowsTheFrameForTheVolume) {
    // 11 frames of 10 rows: one frame per 10 points, grey 10 × (frame + 1).
    rig.WriteSkin("[Volume_Meter]\nImage=strip.png\nAnimation=frames\nFrames=11\n");
    rig.state.volume = 55;
    Create();
    EXPECT_EQ(meter.Mode(), AnimMode::Frames);
    // 110 rows divided by 11 frames gives a frame height of 10.
    EXPECT_EQ(meter.FrameSize(), 10);
    EXPECT_EQ(qRed(meter.Surface().pixel(0, 0)), 60) << "reload shows the frame for the volume it finds";

    // The frame is volume / 10, and its grey is 10 × (frame + 1). For example, 37 gives frame 3
    // and grey 40, and 100 gives frame 10 and grey 110.
    const LevelCase cases[] = {{0, 10}, {9, 10}, {10, 20}, {37, 40}, {55, 60}, {99, 100}, {100, 110}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.volume);
        rig.state.volume = c.volume;
        meter.SendMessage(WM_OSD_NOTIFY);
        const QImage& s = meter.Surface();
        // The surface keeps the whole strip's size, but only the chosen frame is drawn, into the
        // top ten rows.
        ASSERT_EQ(s.size(), QSize(30, 110));
        EXPECT_EQ(qRed(s.pixel(15, 0)), c.expected);
        EXPECT_EQ(qRed(s.pixel(15, 9)), c.expected);
        EXPECT_EQ(qAlpha(s.pixel(15, 10)), 0) << "only one frame is drawn";
    }
}

TEST_F(SoundMeterTest, MeterPictureShowsAsMuchAsTheVolumeAsks) {
    // 150 pixels in 10 steps: a step of 15 raised to 20, so 80 already fills it.
    rig.WriteSkin("[Volume_Meter]\nImage=wide.png\nAnimation=meter\nFrames=10\n");
    Create();
    EXPECT_EQ(meter.FrameSize(), 20);
    // Each ten volume points show one step of 20 pixels, up to the picture's 150. For example, 37
    // gives 3 × 20 = 60, 70 gives 140, and 80 gives 160, which is cut to 150.
    const LevelCase cases[] = {{0, 0}, {9, 0}, {10, 20}, {37, 60}, {70, 140}, {80, 150}, {100, 150}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.volume);
        rig.state.volume = c.volume;
        meter.SendMessage(WM_OSD_NOTIFY);
        EXPECT_EQ(OpaqueRun(meter.Surface()), c.expected);
    }
}

TEST_F(SoundMeterTest, UnknownAnimationWordKeepsOneFrameInMeterMode) {
    // "Meter" with a capital M is not the recognised word, so the frame count stays 1 and the mode
    // is Meter.
    rig.WriteSkin("[Volume_Meter]\nImage=meter.png\nAnimation=Meter\nFrames=10\n");
    rig.state.volume = 50;
    Create();
    EXPECT_EQ(meter.FrameCount(), 1);
    EXPECT_EQ(meter.Mode(), AnimMode::Meter);
    // With one frame, volume 50 shows none of the picture, while 100 below shows all 60 pixels.
    EXPECT_EQ(OpaqueRun(meter.Surface()), 0);
    rig.state.volume = 100;
    meter.SendMessage(WM_OSD_NOTIFY);
    EXPECT_EQ(OpaqueRun(meter.Surface()), 60);
}

TEST_F(SoundMeterTest, FramesWordWithoutACountShowsTheWholeStrip) {
    rig.WriteSkin("[Volume_Meter]\nImage=strip.png\nAnimation=frames\n");
    rig.state.volume = 70;
    Create();
    // Without Frames the count is 0, and the whole strip is drawn, from frame 0's grey 10 at the
    // top to frame 10's grey 110 at row 109.
    EXPECT_EQ(meter.FrameCount(), 0);
    meter.SendMessage(WM_OSD_NOTIFY);
    const QImage& s = meter.Surface();
    ASSERT_EQ(s.size(), QSize(30, 110));
    EXPECT_EQ(qRed(s.pixel(0, 0)), 10);
    EXPECT_EQ(qRed(s.pixel(0, 109)), 110);
}

TEST_F(SoundMeterTest, NoticeAnchorsOnTheMeterAndStartsTheCycle) {
    rig.WriteSkin("[Volume_Meter]\nImage=meter.png\npos_x=5\npos_y=6\n");
    Create();
    EXPECT_FALSE(Running(meter, TIMER_FADE_IN));
    meter.SendMessage(WM_OSD_NOTIFY);
    // The notice anchors on the meter's own rectangle: the anchor's corner plus 5, 6, with 60 × 12
    // added.
    EXPECT_EQ(rig.host.anchor, (RECT{305, 506, 365, 518}));
    EXPECT_TRUE(meter.IsFadingIn());
    EXPECT_TRUE(Running(meter, TIMER_FADE_IN));
}

TEST_F(SoundMeterTest, GlassExistsOnlyWhileTheSkinNamesAGlassImage) {
    rig.WriteSkin("[Volume_Meter]\nImage=meter.png\n");
    Create();
    EXPECT_EQ(meter.Glass().GetSafeHwnd(), nullptr);
    // Without a [Glass] section, only the meter's layer exists.
    EXPECT_EQ(rig.layers.created.size(), 1u);
    meter.SendMessage(WM_OSD_NOTIFY);  // nothing to forward to
    EXPECT_EQ(meter.Glass().GetSafeHwnd(), nullptr);

    rig.WriteSkin("[Volume_Meter]\nImage=meter.png\n[Glass]\nImage=glass.png\npos_x=3\npos_y=4\n");
    meter.SendMessage(WM_OSD_RELOAD);
    ASSERT_NE(meter.Glass().GetSafeHwnd(), nullptr);
    ASSERT_EQ(rig.layers.created.size(), 2u);
    FakeLayerRecord& glass = *rig.layers.created[1];
    EXPECT_EQ(glass.options.owner, meter.Layer()) << "the glass stays above its meter";
    // The glass sits at the anchor's corner plus its own offset: 300 + 3 and 500 + 4.
    EXPECT_EQ(glass.position, (POINT{303, 504}));
    EXPECT_TRUE(glass.visible);
    EXPECT_EQ(meter.Glass().ImageWidth(), 70);

    // The meter's notice brings the glass along.
    meter.SendMessage(WM_OSD_NOTIFY);
    EXPECT_TRUE(Running(meter.Glass(), TIMER_FADE_IN));

    // A reload with the glass still named reloads it instead of making another.
    meter.SendMessage(WM_OSD_RELOAD);
    // Still only two layers, so this reload reused the existing glass.
    EXPECT_EQ(rig.layers.created.size(), 2u);

    // An empty Image value counts as no glass, and the reload destroys it.
    rig.WriteSkin("[Volume_Meter]\nImage=meter.png\n[Glass]\nImage=\n");
    meter.SendMessage(WM_OSD_RELOAD);
    EXPECT_EQ(meter.Glass().GetSafeHwnd(), nullptr);
    EXPECT_TRUE(glass.destroyed);
    // The meter carries on without it.
    rig.state.volume = 100;
    meter.SendMessage(WM_OSD_NOTIFY);
    EXPECT_EQ(OpaqueRun(meter.Surface()), 60);
}

TEST_F(SoundMeterTest, GlassGoesWithTheMetersWindow) {
    rig.WriteSkin("[Volume_Meter]\nImage=meter.png\n[Glass]\nImage=glass.png\n");
    Create();
    ASSERT_EQ(rig.layers.created.size(), 2u);
    FakeLayerRecord& glass = *rig.layers.created[1];
    meter.SendMessage(WM_OSD_NOTIFY);
    const HWND glassWindow = meter.Glass().GetSafeHwnd();
    ASSERT_TRUE(Running(meter.Glass(), TIMER_FADE_IN));

    meter.DestroyWindow();
    EXPECT_EQ(meter.Glass().GetSafeHwnd(), nullptr);
    EXPECT_TRUE(glass.destroyed);
    // Destroying the meter destroys both layers and stops the glass's fade timer.
    EXPECT_TRUE(rig.layers.created[0]->destroyed);
    EXPECT_FALSE(rig.clock.IsRunning({glassWindow, TIMER_FADE_IN}));

    // Created again, the meter makes a new glass above its new layer.
    ASSERT_TRUE(meter.Create());
    // The recreated meter adds two new layers, numbers 2 and 3. The new glass is number 3, owned
    // by the new meter layer.
    ASSERT_EQ(rig.layers.created.size(), 4u);
    EXPECT_EQ(rig.layers.created[3]->options.owner, meter.Layer());
}

TEST_F(SoundMeterTest, GlassNamingAMissingFileIsCreatedAndDrawsNothing) {
    rig.WriteSkin("[Volume_Meter]\nImage=meter.png\n[Glass]\nImage=nowhere.png\n");
    Create();
    ASSERT_NE(meter.Glass().GetSafeHwnd(), nullptr);
    // A glass naming a missing file is still created, at width 0 and without a message, and the
    // meter's notice still fades it in.
    EXPECT_EQ(meter.Glass().ImageWidth(), 0);
    EXPECT_TRUE(rig.host.messages.empty());
    meter.SendMessage(WM_OSD_NOTIFY);
    EXPECT_TRUE(meter.IsFadingIn());
}

TEST_F(SoundMeterTest, MeterImageEmptiedWhileTheMeterExistsIsReportedAndHarmless) {
    rig.WriteSkin("[Volume_Meter]\nImage=meter.png\n");
    Create();
    ASSERT_TRUE(rig.host.messages.empty());
    rig.WriteSkin("[Volume_Meter]\nImage=\n");
    meter.SendMessage(WM_OSD_RELOAD);
    ASSERT_EQ(rig.host.messages.size(), 1u);
    // Only a reload that finds the meter's Image empty reports, and it does so once, in an MB_OK
    // box. The surface stays null, and the cycle still ends idle.
    EXPECT_EQ(rig.host.messages[0], "ERROR: File not Found ...\nor invalid path name..");
    EXPECT_EQ(rig.host.types[0], static_cast<UINT>(MB_OK));
    EXPECT_FALSE(meter.HasImage());
    rig.state.volume = 60;
    meter.SendMessage(WM_OSD_NOTIFY);
    EXPECT_TRUE(meter.Surface().isNull());
    rig.RunTimers();
    EXPECT_TRUE(meter.IsIdle());
    EXPECT_EQ(rig.host.messages.size(), 1u) << "notices do not repeat the message";
}

}  // namespace
}  // namespace brev::test
