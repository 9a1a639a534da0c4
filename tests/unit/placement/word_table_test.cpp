// Every position word on every panel layout, with the primary monitor at
// four origins beside a second monitor: the popup lies inside its monitor
// and clear of every panel; where one panel (or none) and the origin (0, 0)
// apply, it stands exactly where the classic formulas put it; elsewhere it
// stands where it would at the origin, moved with the monitor.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "common/placement/placement.h"

namespace brev {
namespace {

constexpr LONG kW = 1280;
constexpr LONG kH = 800;
constexpr PopupSize kPopup{100, 50};

// Panel thicknesses, all different so a wrong edge shows.
constexpr LONG kBottom = 40;
constexpr LONG kTop = 32;
constexpr LONG kLeft = 64;
constexpr LONG kRight = 48;

enum Edge : unsigned { B = 1, T = 2, L = 4, R = 8 };

struct Layout {
    const char* name;
    unsigned edges;
};
const std::vector<Layout> kLayouts = {
    {"no panel", 0}, {"bottom", B},         {"top", T},           {"left", L},
    {"right", R},    {"top+left", T | L},   {"top+right", T | R}, {"bottom+left", B | L},
};

const std::vector<POINT> kOrigins = {{0, 0}, {1920, 0}, {0, 1080}, {-1280, 0}};

// Full-length strips, as a panel's strut reserves them, on a monitor at `o`.
std::vector<RECT> PanelsAt(POINT o, unsigned edges) {
    std::vector<RECT> p;
    if (edges & B) p.push_back({o.x, o.y + kH - kBottom, o.x + kW, o.y + kH});
    if (edges & T) p.push_back({o.x, o.y, o.x + kW, o.y + kTop});
    if (edges & L) p.push_back({o.x, o.y, o.x + kLeft, o.y + kH});
    if (edges & R) p.push_back({o.x + kW - kRight, o.y, o.x + kW, o.y + kH});
    return p;
}

// The primary monitor at `origin`, and a 1920 × 1080 monitor with a panel of
// its own beside it (at the origin when the primary is not).
FakeScreen DesktopWith(POINT origin, unsigned edges) {
    std::vector<ScreenArea> screens = {FakeScreen::Monitor({origin.x, origin.y, origin.x + kW, origin.y + kH},
                                                           PanelsAt(origin, edges), true)};
    const RECT other = origin == POINT{0, 0} ? RECT{kW, 0, kW + 1920, 1080} : RECT{0, 0, 1920, 1080};
    screens.push_back(FakeScreen::Monitor(other, {{other.left, other.bottom - 30, other.right, other.bottom}}));
    return FakeScreen(screens);
}

const std::vector<std::string> kWords = {
    "Center",     "CENTER",      "center",     "TopLeft",     "TOPLEFT",      "topleft",     "TopRight",    "TOPRIGHT",
    "topright",   "BottomLeft",  "BOTTTOMLEFT", "bottomleft", "BottomRight", "BOTTTOMRIGHT", "bottomright",
};

// The classic rule on a primary monitor at (0, 0) with at most one panel:
// the taskbar's height comes off the top or bottom corners on its edge; a
// side panel moves the corners on its side clear by its width.
POINT ClassicPosition(const std::string& word, unsigned edges) {
    const LONG w = kPopup.width;
    const LONG h = kPopup.height;
    const LONG hT = edges == B ? kBottom : edges == T ? kTop : 0;
    const LONG shiftLeft = edges == L ? kLeft : 0;
    const LONG shiftRight = edges == R ? kRight : 0;
    const std::string lower = [&] {
        std::string s;
        for (char c : word) s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }();
    if (lower == "center") return {kW / 2 - w / 2, kH / 2 - h / 2};
    if (lower == "topleft") return {shiftLeft, edges == T ? hT : 0};
    if (lower == "topright") return {kW - w - shiftRight, edges == T ? hT : 0};
    if (lower == "bottomleft" || lower == "botttomleft") return {shiftLeft, kH - h - (edges == B ? hT : 0)};
    return {kW - w - shiftRight, kH - h - (edges == B ? hT : 0)};
}

bool Overlaps(const RECT& a, const RECT& b) { return !IsRectEmpty(IntersectRects(a, b)); }

TEST(WordTableTest, EveryWordEveryLayoutEveryOrigin) {
    for (const POINT origin : kOrigins) {
        for (const Layout& layout : kLayouts) {
            const FakeScreen desk = DesktopWith(origin, layout.edges);
            const FakeScreen atZero = DesktopWith({0, 0}, layout.edges);
            const RECT monitor{origin.x, origin.y, origin.x + kW, origin.y + kH};
            for (const std::string& word : kWords) {
                SCOPED_TRACE(word + " / " + layout.name + " / origin " + std::to_string(origin.x) + "," +
                             std::to_string(origin.y));
                const POINT p = PlaceByWord(desk, ScreenChoice::Primary, word, kPopup, 0, 0);
                const RECT popup{p.x, p.y, p.x + kPopup.width, p.y + kPopup.height};
                EXPECT_EQ(IntersectRects(popup, monitor), popup) << "not inside its monitor";
                for (const RECT& panel : PanelsAt(origin, layout.edges)) {
                    EXPECT_FALSE(Overlaps(popup, panel)) << "over a panel";
                }
                const POINT zero = PlaceByWord(atZero, ScreenChoice::Primary, word, kPopup, 0, 0);
                EXPECT_EQ(p, (POINT{zero.x + origin.x, zero.y + origin.y})) << "not moved with its monitor";
                const bool onePanel = layout.edges == 0 || layout.edges == B || layout.edges == T ||
                                      layout.edges == L || layout.edges == R;
                if (onePanel && origin == POINT{0, 0}) {
                    EXPECT_EQ(p, ClassicPosition(word, layout.edges)) << "not the classic place";
                }
            }
        }
    }
}

// The layouts the classic rule got wrong, by number.
TEST(WordTableTest, SeveralPanelsKeepTheCornersClearOfEachOne) {
    struct Case {
        const char* word;
        unsigned edges;
        POINT expected;
    };
    const std::vector<Case> cases = {
        // A top bar and a left dock: the corner of the work area.
        {"TopLeft", T | L, {kLeft, kTop}},
        {"BottomLeft", T | L, {kLeft, kH - 50}},
        {"TopRight", T | L, {kW - 100, kTop}},
        // A top bar and a right dock.
        {"TopRight", T | R, {kW - kRight - 100, kTop}},
        {"BottomRight", T | R, {kW - kRight - 100, kH - 50}},
        {"BottomLeft", B | L, {kLeft, kH - kBottom - 50}},
        {"Center", T | L, {kW / 2 - 50, kH / 2 - 25}},
    };
    for (const Case& c : cases) {
        const FakeScreen desk = DesktopWith({0, 0}, c.edges);
        EXPECT_EQ(PlaceByWord(desk, ScreenChoice::Primary, c.word, kPopup, 0, 0), c.expected) << c.word;
    }
}

TEST(WordTableTest, EmptyWordIsTheMonitorsCornerAndOtherWordsAreExactPoints) {
    const FakeScreen desk = DesktopWith({1920, 0}, T);
    // No position chosen: the chosen monitor's own top-left corner.
    EXPECT_EQ(PlaceByWord(desk, ScreenChoice::Primary, "", kPopup, 0, 0), (POINT{1920, 0}));
    EXPECT_EQ(PlaceByWord(desk, ScreenChoice::Primary, "", kPopup, 5, 7), (POINT{1925, 7}));
    // A word naming no place: the offsets are desktop coordinates.
    for (const char* word : {"None", "BOTTOMLEFT", "BOTTOMRIGHT", "Bottomright", "centre"}) {
        EXPECT_EQ(PlaceByWord(desk, ScreenChoice::Primary, word, kPopup, 12, 34), (POINT{12, 34})) << word;
        EXPECT_FALSE(PlacesOnScreen(word)) << word;
    }
    EXPECT_TRUE(PlacesOnScreen(""));
    EXPECT_TRUE(PlacesOnScreen("BOTTTOMRIGHT"));
    // Offsets move a named place too.
    EXPECT_EQ(PlaceByWord(desk, ScreenChoice::Primary, "BottomRight", kPopup, -5, 7),
              (POINT{1920 + kW - 100 - 5, kH - 50 + 7}));
}

TEST(WordTableTest, APopupLargerThanItsMonitorIsPinnedToItsTopLeft) {
    const FakeScreen desk = DesktopWith({-1280, 0}, B);
    for (const char* word : {"BottomRight", "Center", "TopRight"}) {
        EXPECT_EQ(PlaceByWord(desk, ScreenChoice::Primary, word, {2000, 900}, 0, 0), (POINT{-1280, 0})) << word;
    }
    // As wide as the room the panels leave, but not as tall as the monitor:
    // the corner stays put.
    EXPECT_EQ(PlaceByWord(desk, ScreenChoice::Primary, "BottomRight", {kW, 100}, 0, 0),
              (POINT{-1280, kH - kBottom - 100}));
}

// An auto-hidden panel reserves no room but still has its rectangle: the
// classic rule keeps the popup its height above the bottom; on a side the
// popup keeps clear of it sideways.
TEST(WordTableTest, HiddenPanels) {
    const RECT monitor{0, 0, kW, kH};
    auto hidden = [&](RECT panel) {
        ScreenArea a;
        a.rect = monitor;
        a.workArea = monitor;
        a.panels = {panel};
        a.primary = true;
        return FakeScreen({a});
    };
    const FakeScreen bottom = hidden({0, kH - 40, kW, kH});
    EXPECT_EQ(PlaceByWord(bottom, ScreenChoice::Primary, "BottomRight", kPopup, 0, 0), (POINT{kW - 100, kH - 90}));
    EXPECT_EQ(PlaceByWord(bottom, ScreenChoice::Primary, "TopLeft", kPopup, 0, 0), (POINT{0, 0}));
    const FakeScreen left = hidden({0, 0, 40, kH});
    EXPECT_EQ(PlaceByWord(left, ScreenChoice::Primary, "BottomLeft", kPopup, 0, 0), (POINT{40, kH - 50}));
    EXPECT_EQ(PlaceByWord(left, ScreenChoice::Primary, "BottomRight", kPopup, 0, 0), (POINT{kW - 100, kH - 50}));
}

TEST(WordTableTest, NoScreenLeavesTheOffsets) {
    const FakeScreen none(std::vector<ScreenArea>{});
    EXPECT_EQ(PlaceByWord(none, ScreenChoice::Pointer, "BottomRight", kPopup, 3, 4), (POINT{3, 4}));
}

}  // namespace
}  // namespace brev
