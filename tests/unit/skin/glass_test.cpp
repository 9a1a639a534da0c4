// The glass overlay: created, reloaded and destroyed with its owner's skin,
// placed from the anchor, fading on its owner's notices.

#include <gtest/gtest.h>

#include "agent/osd/fake_osd_host.h"
#include "agent/osd/glass_dlg.h"
#include "tests/unit/skin/skin_rig.h"

namespace brev::test {
namespace {

// Each test writes a 30 × 20 half-transparent glass picture and a skin file whose Glass section
// names it with a horizontal flip and an offset of (5, -7), sets the host's fade values and anchor
// rect, and creates the owner first.
class GlassTest : public ::testing::Test {
protected:
    void SetUp() override {
        rig.WriteImage("glass.png", Solid(30, 20, 0x80FFFFFF));
        WriteSkin("[Glass]\nImage=glass.png\nFlip=FlipHorizontal\npos_x=5\npos_y=-7\n");
        osd.skin.SetFilePath(rig.dir.file("Blue.ini").c_str());
        osd.fade = {18, 200, 3};
        osd.setWinPos = 2;
        rig.host.anchor = {100, 200, 300, 260};
        ASSERT_TRUE(owner.Create());
    }
    void WriteSkin(const std::string& text) { ASSERT_TRUE(WriteFile(rig.dir.file("Blue.ini"), text)); }
    FakeLayerRecord* GlassLayer() const { return rig.layers.created.back().get(); }

    SkinRig rig;
    FakeOsdHost osd;
    TestPopup owner{rig.context};
    // Declared last, so it is destroyed before the owner it points to.
    CGlassDlg glass{rig.context, osd, &owner};
};

// The position is the anchor's top-left plus the offset: 100 + 5 = 105 and 200 - 7 = 193; the rect
// adds the picture's 30 × 20, and the fade values come from the host's fade setting.
TEST_F(GlassTest, CreatedAboveItsOwnerAtTheAnchorOffset) {
    glass.FollowSkin();
    ASSERT_NE(glass.GetSafeHwnd(), nullptr);
    auto* layer = GlassLayer();
    EXPECT_EQ(layer->options.owner, owner.Layer());
    EXPECT_EQ(layer->options.input, LayerInput::ClickThrough);
    EXPECT_EQ(layer->position, (POINT{105, 193}));
    EXPECT_EQ(glass.GetWindowRect(), (RECT{105, 193, 135, 213}));
    EXPECT_EQ(layer->zOrder, kLayerBelow);
    EXPECT_TRUE(layer->visible);
    ASSERT_NE(layer->Last(), nullptr);
    EXPECT_EQ(layer->Last()->alpha, 0);
    EXPECT_EQ(layer->Last()->width, 30);
    EXPECT_EQ(glass.FadeStep(), 18);
    EXPECT_EQ(glass.MaxAlpha(), 200);
    EXPECT_EQ(glass.StayCount(), 3);
}

TEST_F(GlassTest, NotifyShowsItAndItFadesLikeItsOwner) {
    glass.Notify();  // no window yet: nothing happens
    EXPECT_EQ(rig.clock.RunningCount(), 0u);
    glass.FollowSkin();
    glass.Notify();
    EXPECT_TRUE(rig.clock.IsRunning({glass.GetSafeHwnd(), TIMER_FADE_IN}));
    rig.host.volumeDisplayed = TRUE;
    for (int i = 0; i < 1000 && !glass.IsIdle(); ++i) rig.clock.FireNext();
    EXPECT_TRUE(glass.IsIdle());
    EXPECT_EQ(rig.host.volumeDisplayed, FALSE);  // its maximum is above 100
}

// A second FollowSkin reuses the same layer and moves it to (0 + 5, 0 - 7); an empty Image value
// then destroys the window without the message an empty path gives a popup.
TEST_F(GlassTest, ReloadFollowsTheAnchorAndDestroyWhenTheImageGoes) {
    glass.FollowSkin();
    auto* layer = GlassLayer();
    rig.host.anchor = {0, 0, 10, 10};
    glass.FollowSkin();  // exists: reloaded, not created again
    EXPECT_EQ(GlassLayer(), layer);
    EXPECT_EQ(layer->position, (POINT{5, -7}));

    WriteSkin("[Glass]\nImage=\n");
    glass.FollowSkin();
    EXPECT_EQ(glass.GetSafeHwnd(), nullptr);
    EXPECT_TRUE(layer->destroyed);
    EXPECT_TRUE(rig.host.messages.empty());
    // The owner keeps working.
    owner.SetFade(255, 255, 1);
    owner.Show();
    rig.clock.FireNext();
    EXPECT_TRUE(owner.IsFadingOut());
}

// Unlike an empty Image value, a name that finds no file still creates the window, with zero width
// and a null surface.
TEST_F(GlassTest, MissingFileStillMakesAWindowThatDrawsNothing) {
    WriteSkin("[Glass]\nImage=nothing-here.png\n");
    glass.FollowSkin();
    ASSERT_NE(glass.GetSafeHwnd(), nullptr);
    EXPECT_EQ(glass.ImageWidth(), 0);
    EXPECT_TRUE(glass.Surface().isNull());
    EXPECT_TRUE(rig.host.messages.empty());
}

// Red on the left, blue on the right: after the horizontal flip the first pixel is blue.
TEST_F(GlassTest, FlipComesFromTheGlassSection) {
    QImage halves(2, 1, QImage::Format_ARGB32);
    halves.setPixel(0, 0, 0xFFFF0000);
    halves.setPixel(1, 0, 0xFF0000FF);
    rig.WriteImage("glass.png", halves);
    glass.FollowSkin();
    EXPECT_EQ(glass.Surface().convertToFormat(QImage::Format_ARGB32).pixel(0, 0), 0xFF0000FFu);
}

}  // namespace
}  // namespace brev::test
