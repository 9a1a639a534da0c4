// Where the position words put a popup, for every panel edge, on a fake
// screen of 1024 × 768 with a panel 40 pixels thick.

#include <gtest/gtest.h>

#include "tests/unit/skin/skin_rig.h"

namespace brev::test {
namespace {

constexpr RECT kDesk{0, 0, 1024, 768};

enum class Panel { Bottom, Left, Right, Top, None, HiddenBottom, HiddenLeft };

FakeScreen ScreenWith(Panel panel) {
    switch (panel) {
        case Panel::Bottom: return FakeScreen::WithPanel(1024, 768, 0, 40);
        case Panel::Left: return FakeScreen::WithPanel(1024, 768, 1, 40);
        case Panel::Right: return FakeScreen::WithPanel(1024, 768, 2, 40);
        case Panel::Top: return FakeScreen::WithPanel(1024, 768, 3, 40);
        case Panel::None: return FakeScreen(kDesk, kDesk, RECT{});
        // Auto-hidden: the work area is the whole screen, the panel still
        // has its rectangle.
        case Panel::HiddenBottom: return FakeScreen(kDesk, kDesk, RECT{0, 728, 1024, 768});
        case Panel::HiddenLeft: return FakeScreen(kDesk, kDesk, RECT{0, 0, 40, 768});
    }
    return {};
}

class PlacementTest : public ::testing::Test {
protected:
    // A 100 × 50 popup in Meter mode.
    void SetUp() override {
        ASSERT_TRUE(popup.Create());
        popup.LoadSkinImage(rig.WriteImage("p.png", Solid(100, 50, 0xFF808080)));
        popup.RenderImage();
    }
    SkinRig rig;
    TestPopup popup{rig.context};
};

TEST_F(PlacementTest, TaskbarEdgeFromTheWorkArea) {
    const std::vector<std::pair<Panel, TaskbarEdge>> cases = {
        {Panel::Bottom, TaskbarEdge::Bottom}, {Panel::Left, TaskbarEdge::Left},
        {Panel::Right, TaskbarEdge::Right},   {Panel::Top, TaskbarEdge::Top},
        {Panel::None, TaskbarEdge::Bottom},   {Panel::HiddenBottom, TaskbarEdge::Bottom},
        {Panel::HiddenLeft, TaskbarEdge::Bottom},
    };
    for (const auto& [panel, edge] : cases) {
        rig.screen = ScreenWith(panel);
        EXPECT_EQ(popup.GetTaskbarEdge(), edge) << static_cast<int>(panel);
    }
}

TEST_F(PlacementTest, EveryWordOnEveryPanelEdge) {
    struct Case {
        const char* word;
        Panel panel;
        int x;
        int y;
    };
    const std::vector<Case> cases = {
        // Centre: the panel does not matter.
        {"Center", Panel::Bottom, 462, 359},
        {"CENTER", Panel::Top, 462, 359},
        {"center", Panel::Left, 462, 359},
        // Panel at the bottom.
        {"TopLeft", Panel::Bottom, 0, 0},
        {"TopRight", Panel::Bottom, 924, 0},
        {"BottomLeft", Panel::Bottom, 0, 678},
        {"BottomRight", Panel::Bottom, 924, 678},
        // Panel at the top.
        {"TOPLEFT", Panel::Top, 0, 40},
        {"topright", Panel::Top, 924, 40},
        {"bottomleft", Panel::Top, 0, 718},
        {"BottomRight", Panel::Top, 924, 718},
        // No panel at all.
        {"TopLeft", Panel::None, 0, 0},
        {"BottomRight", Panel::None, 924, 718},
        // Auto-hidden at the bottom: the edge is Bottom and the popup sits
        // the panel's height above the screen's bottom.
        {"BottomRight", Panel::HiddenBottom, 924, 678},
        {"TopLeft", Panel::HiddenBottom, 0, 0},
        // The bottom words in capitals are spelt with three T.
        {"BOTTTOMLEFT", Panel::Bottom, 0, 678},
        {"BOTTTOMRIGHT", Panel::Bottom, 924, 678},
        {"bottomright", Panel::Bottom, 924, 678},
        // Anything else is the top-left corner of the screen.
        {"BOTTOMLEFT", Panel::Bottom, 0, 0},
        {"BOTTOMRIGHT", Panel::Bottom, 0, 0},
        {"Bottomright", Panel::Bottom, 0, 0},
        {"centre", Panel::Bottom, 0, 0},
        {"", Panel::Bottom, 0, 0},
    };
    for (const auto& c : cases) {
        rig.screen = ScreenWith(c.panel);
        popup.PlaceAt(c.word, 0, 0);
        EXPECT_EQ(popup.X(), c.x) << c.word << " panel " << static_cast<int>(c.panel);
        EXPECT_EQ(popup.Y(), c.y) << c.word << " panel " << static_cast<int>(c.panel);
    }
}

// A panel on a side: the corners on its side keep clear of it by its width
// and sit at the screen's own top or bottom; the other side is untouched.
TEST_F(PlacementTest, SidePanelCornersStayOnScreenAndClearOfThePanel) {
    struct Case {
        const char* word;
        Panel panel;
        int x;
        int y;
    };
    const std::vector<Case> cases = {
        {"TopLeft", Panel::Left, 40, 0},       {"BottomLeft", Panel::Left, 40, 718},
        {"TopRight", Panel::Left, 924, 0},     {"BottomRight", Panel::Left, 924, 718},
        {"TopRight", Panel::Right, 884, 0},    {"BottomRight", Panel::Right, 884, 718},
        {"TopLeft", Panel::Right, 0, 0},       {"BottomLeft", Panel::Right, 0, 718},
        // Hidden on the left: its full height must not lift the popup off the
        // screen, and the popup keeps clear of it sideways.
        {"BottomLeft", Panel::HiddenLeft, 40, 718},
    };
    for (const auto& c : cases) {
        rig.screen = ScreenWith(c.panel);
        popup.PlaceAt(c.word, 0, 0);
        EXPECT_EQ(popup.X(), c.x) << c.word << " panel " << static_cast<int>(c.panel);
        EXPECT_EQ(popup.Y(), c.y) << c.word << " panel " << static_cast<int>(c.panel);
        const RECT clear = ClearOfPanels(rig.screen.Primary());
        EXPECT_GE(popup.X(), clear.left);
        EXPECT_LE(popup.X() + 100, clear.right);
        EXPECT_GE(popup.Y(), 0);
        EXPECT_LE(popup.Y() + 50, 768);
    }
}

TEST_F(PlacementTest, OffsetsAreAddedAndTheWindowMoves) {
    popup.PlaceAt("BottomRight", -5, 7);
    EXPECT_EQ(popup.X(), 919);
    EXPECT_EQ(popup.Y(), 685);
    popup.PlaceAt("nowhere", 12, 34);
    EXPECT_EQ(popup.X(), 12);
    EXPECT_EQ(popup.Y(), 34);
    const auto& layer = rig.Layer();
    ASSERT_GE(layer.moves.size(), 2u);
    EXPECT_EQ(layer.moves[layer.moves.size() - 2], (POINT{919, 685}));
    EXPECT_EQ(layer.position, (POINT{12, 34}));
    EXPECT_EQ(popup.GetWindowRect(), (RECT{12, 34, 112, 84}));
}

TEST_F(PlacementTest, FramesModeUsesOneFrameForTheHeight) {
    popup.SetFrames(4, AnimMode::Frames);
    popup.LoadSkinImage(rig.WriteImage("strip.png", Strip(100, 30, 4)));
    popup.PlaceAt("BottomLeft", 0, 0);
    EXPECT_EQ(popup.Y(), 768 - 30 - 40);
    popup.PlaceAt("Center", 0, 0);
    EXPECT_EQ(popup.Y(), 384 - 15);
}

TEST_F(PlacementTest, NoImagePlacesAsZeroByZero) {
    popup.LoadSkinImage(rig.dir.file("missing.png"));
    popup.PlaceAt("BottomRight", 0, 0);
    EXPECT_EQ(popup.X(), 1024);
    EXPECT_EQ(popup.Y(), 728);
}

// [Settings] Screen through the host, asked at each placement: the popup
// goes to the monitor it names, and tells its owner when that monitor is no
// longer the one it stands on.
TEST_F(PlacementTest, TheHostsScreenChoiceAndAChangeOfMonitor) {
    rig.screen.SetScreens({FakeScreen::Monitor({0, 0, 1024, 768}, {{0, 728, 1024, 768}}, true),
                           FakeScreen::Monitor({-1280, 0, 0, 1024}, {{-1280, 0, 0, 30}})});
    rig.screen.SetPointer(POINT{-600, 500});
    popup.PlaceAt("TopLeft", 0, 0);
    EXPECT_EQ(popup.X(), 0);
    EXPECT_EQ(popup.Y(), 0);
    EXPECT_FALSE(popup.ScreenChanged());

    rig.host.screenChoice = ScreenChoice::Pointer;
    EXPECT_TRUE(popup.ScreenChanged());
    EXPECT_EQ(popup.GetTaskbarEdge(), TaskbarEdge::Top);
    popup.PlaceAt("TopLeft", 0, 0);
    EXPECT_EQ(popup.X(), -1280);
    EXPECT_EQ(popup.Y(), 30);
    EXPECT_EQ(rig.Layer().position, (POINT{-1280, 30}));
    EXPECT_FALSE(popup.ScreenChanged());

    // The pointer moves to the primary monitor.
    rig.screen.SetPointer(POINT{500, 500});
    EXPECT_TRUE(popup.ScreenChanged());
    popup.PlaceAt("BottomRight", 0, 0);
    EXPECT_EQ(popup.X(), 924);
    EXPECT_EQ(popup.Y(), 678);

    // Placed at exact offsets, the popup belongs to no monitor.
    popup.PlaceAt("None", 10, 20);
    rig.screen.SetPointer(POINT{-600, 500});
    EXPECT_FALSE(popup.ScreenChanged());
}

// Where the desktop alone knows the pointer's or the focused window's
// monitor (Wayland), the agent's popups leave the monitor to it: every
// layer of theirs follows the user when [Settings] Screen is Pointer or
// Active, whether placed by a word or at a point beside one; on the primary
// monitor none does, nor the meters' and the slider's layers, which stand
// where they were put.
TEST_F(PlacementTest, TheAgentsLayersFollowTheUserWhenTheScreenIsThePointersOrTheFocusedOnes) {
    struct Case {
        ScreenChoice choice;
        bool follows;
    };
    const std::shared_ptr<FakeLayerRecord> mine = rig.layers.created.back();
    for (const Case c : {Case{ScreenChoice::Primary, false}, Case{ScreenChoice::Pointer, true},
                         Case{ScreenChoice::Active, true}}) {
        SCOPED_TRACE(static_cast<int>(c.choice));
        rig.host.screenChoice = c.choice;
        popup.PlaceAt("BottomRight", 0, 0);
        EXPECT_EQ(mine->followsUser, c.follows) << "placed by a word";
        popup.PlaceAt("TopLeft", 0, 0);
        popup.MoveWindow(40, 30, 10, 10);
        EXPECT_EQ(mine->followsUser, c.follows) << "placed at a point";
        for (const SkinVariant& v : {SkinVariant::Meters(), SkinVariant::Slider()}) {
            TestPopup other(rig.context, v);
            ASSERT_TRUE(other.Create());
            other.PlaceAt("BottomRight", 0, 0);
            other.MoveWindow(40, 30, 10, 10);
            EXPECT_FALSE(rig.Layer().followsUser) << "the meters or the slider";
        }
    }
    // A layer made anew (the skin reloaded) is told at once.
    rig.host.screenChoice = ScreenChoice::Pointer;
    popup.PlaceAt("BottomRight", 0, 0);
    popup.DestroyWindow();
    ASSERT_TRUE(popup.Create());
    EXPECT_TRUE(rig.Layer().followsUser);
}

TEST(PanelStripTest, StripBetweenDesktopAndWorkArea) {
    const std::vector<std::pair<RECT, RECT>> cases = {
        {{0, 0, 1024, 728}, {0, 728, 1024, 768}},
        {{0, 30, 1024, 768}, {0, 0, 1024, 30}},
        {{48, 0, 1024, 768}, {0, 0, 48, 768}},
        {{0, 0, 990, 768}, {990, 0, 1024, 768}},
        {{0, 0, 1024, 768}, {}},
    };
    for (const auto& [work, strip] : cases) EXPECT_EQ(PanelStripBetween(kDesk, work), strip);
}

}  // namespace
}  // namespace brev::test
