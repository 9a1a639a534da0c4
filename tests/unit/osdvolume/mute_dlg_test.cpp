// The mute picture: placed like a background, shown on a mute notice when
// the settings ask for volume notices.

#include <gtest/gtest.h>

#include "agent/osd/volume/mute_dlg.h"
#include "tests/unit/osdvolume/volume_rig.h"

namespace brev::test {
namespace {

class MuteDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A 64 × 32 picture, so the TopRight placement below works out to x = 1024 − 64 = 960.
        rig.Picture("Mute/muted.png", Solid(64, 32, qRgba(90, 90, 90, 255)));
        rig.WriteSkin("[Volume_Mute]\nImage=Mute\\muted.png\n");
    }

    // EXPECT rather than ASSERT lets a failed Create still return the newest layer record to the
    // caller.
    FakeLayerRecord& Create() {
        EXPECT_TRUE(mute.Create());
        return NewestLayer(rig);
    }

    // Timers are looked up by the pair of window handle and timer id.
    bool Running(UINT_PTR id) const { return rig.clock.IsRunning({mute.GetSafeHwnd(), id}); }

    VolumeRig rig;
    // This member is built from rig's members, so it is declared after rig and is therefore
    // constructed after it.
    CMuteDlg mute{rig.context, rig.osd, rig.state};
};

TEST_F(MuteDlgTest, ReloadPlacesThePictureByPositionWithoutTouchingTheAnchor) {
    rig.WriteSettings("[Settings]\nPosition=TopRight\n");
    rig.osd.fade = {18, 220, 5};
    // setWinPos 1 maps to kLayerNormal. The volume background test shows 2 mapping to kLayerBelow
    // and 0 to kLayerOnTop.
    rig.osd.setWinPos = 1;
    rig.host.anchor = {7, 7, 8, 8};
    FakeLayerRecord& layer = Create();
    EXPECT_EQ(layer.position, (POINT{960, 0}));
    ASSERT_NE(layer.Last(), nullptr);
    EXPECT_EQ(layer.Last()->width, 64);
    // The first picture pushed has alpha 0, so the window starts out invisible until a notice
    // fades it in.
    EXPECT_EQ(layer.Last()->alpha, 0);
    EXPECT_EQ(qRed(mute.Surface().pixel(10, 10)), 90);
    EXPECT_EQ(mute.MaxAlpha(), 220);
    EXPECT_EQ(mute.FadeStep(), 18);
    EXPECT_EQ(mute.StayCount(), 5);
    EXPECT_EQ(layer.zOrder, kLayerNormal);
    // Unlike the volume background, the mute picture leaves the anchor where it was.
    EXPECT_EQ(rig.host.anchor, (RECT{7, 7, 8, 8}));
    EXPECT_TRUE(mute.IsIdle());
}

TEST_F(MuteDlgTest, MuteNoticeShowsOnlyWhenNotifyVolumeIsOne) {
    const struct {
        const char* settings;
        bool shows;
    } cases[] = {
        {"", true},  // default 1
        {"[Settings]\nNotifyVolume=1\n", true},
        {"[Settings]\nNotifyVolume=0\n", false},
        {"[Settings]\nNotifyVolume=2\n", false},
        {"[Settings]\nNotifyVolume=\n", true},  // empty reads as the default
    };
    Create();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        rig.WriteSettings(c.settings);
        mute.SendMessage(WM_OSD_MUTE);
        EXPECT_EQ(Running(TIMER_FADE_IN), c.shows);
        EXPECT_EQ(mute.IsFadingIn(), c.shows);
        // The cycle runs out in each case, so the next case starts idle.
        rig.RunTimers();
        ASSERT_TRUE(mute.IsIdle());
    }
}

TEST_F(MuteDlgTest, MuteNoticeRunsTheWholeCycle) {
    rig.osd.fade = {40, 200, 3};
    FakeLayerRecord& layer = Create();
    // The pushes made by Create are dropped, so the alpha list starts at the notice.
    layer.pushes.clear();
    mute.SendMessage(WM_OSD_MUTE);
    rig.RunTimers();
    // The alpha climbs in steps of 40 until it reaches 200. It then holds for three more pushes,
    // one for each unit of stay count 3, and falls back to 0. The host is trimmed once, at the end
    // of the cycle.
    EXPECT_EQ(layer.Alphas(), (std::vector<int>{0, 40, 80, 120, 160, 200, 200, 200, 200, 160, 120, 80, 40, 0}));
    EXPECT_TRUE(mute.IsIdle());
    EXPECT_EQ(rig.host.trims, 1);
}

TEST_F(MuteDlgTest, TakesTheMainDialogAsParent) {
    CDialog main(rig.clock);
    ASSERT_TRUE(main.Create());
    CMuteDlg child(rig.context, rig.osd, rig.state, &main);
    ASSERT_TRUE(child.Create());
    EXPECT_EQ(child.GetParent(), &main);
    // The owner stays null because a plain CDialog parent has no layer.
    EXPECT_EQ(NewestLayer(rig).options.owner, nullptr) << "a plain dialog has no layer to stay above";
    EXPECT_EQ(child.ImageWidth(), 64);
}

TEST_F(MuteDlgTest, MissingPictureGivesNoCrash) {
    rig.WriteSkin("[Volume_Mute]\nImage=Mute\\gone.png\n");
    Create();
    // A missing file gives width 0 with no message, and a full notice cycle still ends idle.
    EXPECT_EQ(mute.ImageWidth(), 0);
    EXPECT_TRUE(rig.host.messages.empty());
    mute.SendMessage(WM_OSD_MUTE);
    rig.RunTimers();
    EXPECT_TRUE(mute.IsIdle());
}

}  // namespace
}  // namespace brev::test
