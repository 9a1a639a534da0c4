// [Settings] Screen: the primary monitor, the one under the pointer, the one
// showing the focused window; and which panel is the taskbar when a monitor
// has several.

#include <gtest/gtest.h>

#include <vector>

#include "common/placement/placement.h"

namespace brev {
namespace {

// Left monitor 1280 × 1024 at (-1280, 0), primary 1920 × 1080 at (0, 0) with
// a bottom panel, right monitor 1600 × 900 at (1920, 100) with a top panel.
FakeScreen ThreeMonitors() {
    return FakeScreen({FakeScreen::Monitor({-1280, 0, 0, 1024}),
                       FakeScreen::Monitor({0, 0, 1920, 1080}, {{0, 1040, 1920, 1080}}, true),
                       FakeScreen::Monitor({1920, 100, 3520, 1000}, {{1920, 100, 3520, 130}})});
}

TEST(ScreenChoiceTest, WordsOfTheSetting) {
    EXPECT_EQ(ParseScreenChoice("Primary"), ScreenChoice::Primary);
    EXPECT_EQ(ParseScreenChoice("Pointer"), ScreenChoice::Pointer);
    EXPECT_EQ(ParseScreenChoice("POINTER"), ScreenChoice::Pointer);
    EXPECT_EQ(ParseScreenChoice("active"), ScreenChoice::Active);
    EXPECT_EQ(ParseScreenChoice(""), ScreenChoice::Primary);
    EXPECT_EQ(ParseScreenChoice("Mouse"), ScreenChoice::Primary);
}

TEST(ScreenChoiceTest, EachChoiceNamesItsMonitor) {
    FakeScreen desk = ThreeMonitors();
    struct Case {
        ScreenChoice choice;
        std::optional<POINT> pointer;
        std::optional<RECT> active;
        RECT expected;
    };
    const RECT left{-1280, 0, 0, 1024};
    const RECT primary{0, 0, 1920, 1080};
    const RECT right{1920, 100, 3520, 1000};
    const std::vector<Case> cases = {
        {ScreenChoice::Primary, POINT{-100, 10}, RECT{2000, 200, 2400, 600}, primary},
        {ScreenChoice::Pointer, POINT{-100, 10}, std::nullopt, left},
        {ScreenChoice::Pointer, POINT{3000, 999}, std::nullopt, right},
        {ScreenChoice::Pointer, POINT{0, 0}, std::nullopt, primary},
        // Below the right monitor, in no monitor: the nearest one.
        {ScreenChoice::Pointer, POINT{2500, 1050}, std::nullopt, right},
        {ScreenChoice::Pointer, std::nullopt, std::nullopt, primary},
        // The focused window counts where most of it is.
        {ScreenChoice::Active, POINT{-100, 10}, RECT{1800, 200, 2400, 600}, right},
        {ScreenChoice::Active, std::nullopt, RECT{-1300, 0, -200, 500}, left},
        {ScreenChoice::Active, POINT{-100, 10}, std::nullopt, primary},
    };
    for (const Case& c : cases) {
        desk.SetPointer(c.pointer);
        desk.SetActiveWindow(c.active);
        EXPECT_EQ(ChooseScreen(desk, c.choice).rect, c.expected) << static_cast<int>(c.choice);
    }
}

TEST(ScreenChoiceTest, PopupsFollowTheChosenMonitor) {
    FakeScreen desk = ThreeMonitors();
    desk.SetPointer(POINT{3000, 500});
    // Its top panel keeps the corner 30 pixels down.
    EXPECT_EQ(PlaceByWord(desk, ScreenChoice::Pointer, "TopRight", {100, 50}, 0, 0), (POINT{3420, 130}));
    EXPECT_EQ(PlaceByWord(desk, ScreenChoice::Pointer, "BottomLeft", {100, 50}, 0, 0), (POINT{1920, 950}));
    EXPECT_EQ(PlaceByWord(desk, ScreenChoice::Pointer, "", {100, 50}, 0, 0), (POINT{1920, 100}));
    desk.SetActiveWindow(RECT{-1000, 100, -500, 400});
    EXPECT_EQ(PlaceByWord(desk, ScreenChoice::Active, "BottomRight", {100, 50}, 0, 0), (POINT{-100, 974}));
    EXPECT_EQ(PlaceByWord(desk, ScreenChoice::Primary, "BottomRight", {100, 50}, 0, 0), (POINT{1820, 990}));
}

TEST(TaskbarEdgeTest, OnePanelGivesItsEdge) {
    struct Case {
        std::vector<RECT> panels;
        TaskbarEdge edge;
    };
    const std::vector<Case> cases = {
        {{{0, 760, 1024, 768}}, TaskbarEdge::Bottom},
        {{{0, 0, 1024, 30}}, TaskbarEdge::Top},
        {{{0, 0, 48, 768}}, TaskbarEdge::Left},
        {{{990, 0, 1024, 768}}, TaskbarEdge::Right},
        {{}, TaskbarEdge::Bottom},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetTaskbarEdge(FakeScreen::Monitor({0, 0, 1024, 768}, c.panels, true), std::nullopt), c.edge);
        // The same panel on a monitor away from the origin.
        std::vector<RECT> moved;
        for (const RECT& p : c.panels) moved.push_back({p.left + 100, p.top + 200, p.right + 100, p.bottom + 200});
        EXPECT_EQ(GetTaskbarEdge(FakeScreen::Monitor({100, 200, 1124, 968}, moved), std::nullopt), c.edge);
    }
}

TEST(TaskbarEdgeTest, SeveralPanelsTheOneWithTheTrayElseTheLargest) {
    // A 32-pixel top bar and a 64-pixel dock on the left of 1280 × 800.
    const ScreenArea gnome = FakeScreen::Monitor({0, 0, 1280, 800}, {{0, 0, 1280, 32}, {0, 32, 64, 800}});
    // The tray sits in the top bar.
    EXPECT_EQ(GetTaskbarEdge(gnome, RECT{1200, 4, 1240, 28}), TaskbarEdge::Top);
    EXPECT_EQ(TaskbarPanel(gnome, RECT{1200, 4, 1240, 28}), (RECT{0, 0, 1280, 32}));
    // Unknown tray: the dock is the larger strip.
    EXPECT_EQ(GetTaskbarEdge(gnome, std::nullopt), TaskbarEdge::Left);
    // A tray somewhere else altogether does not count.
    EXPECT_EQ(GetTaskbarEdge(gnome, RECT{600, 400, 620, 420}), TaskbarEdge::Left);
    // An auto-hidden panel leaves the edge at Bottom, as with no panel.
    ScreenArea hidden = FakeScreen::Monitor({0, 0, 1280, 800});
    hidden.panels = {{0, 0, 40, 800}};
    EXPECT_EQ(GetTaskbarEdge(hidden, std::nullopt), TaskbarEdge::Bottom);
}

// The work area alone, as _NET_WORKAREA gives it: one strip per short edge.
TEST(TaskbarEdgeTest, StripsFromTheWorkArea) {
    ScreenArea a;
    a.rect = {0, 0, 1280, 800};
    a.workArea = {64, 32, 1280, 800};
    EXPECT_EQ(PanelsOf(a), (std::vector<RECT>{{0, 0, 1280, 32}, {0, 0, 64, 800}}));
    EXPECT_EQ(ClearOfPanels(a), a.workArea);
    EXPECT_EQ(PlaceByWord(FakeScreen({a}), ScreenChoice::Primary, "TopLeft", {100, 50}, 0, 0), (POINT{64, 32}));
    a.workArea = {0, 32, 1216, 800};
    EXPECT_EQ(PlaceByWord(FakeScreen({a}), ScreenChoice::Primary, "TopRight", {100, 50}, 0, 0), (POINT{1116, 32}));
}

}  // namespace
}  // namespace brev
