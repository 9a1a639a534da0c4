// A layer's place on a desktop that places it against a monitor's edges
// (Wayland's layer shell): the monitor that shows it, the nearer edge on
// each axis at its distance, the middle where it stands in the middle; and
// which windows the popups are made of on which desktop.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/layer/layer_anchor.h"
#include "platform/layer/layer_backend.h"

namespace brev {
namespace {

// Primary 1024 × 768 at (0, 0), a second 1280 × 800 right of it, a third
// 800 × 600 left of it, above the origin's row.
const std::vector<RECT> kOutputs = {{0, 0, 1024, 768}, {1024, 0, 2304, 800}, {-800, -100, 0, 500}};

LayerAnchor Anchor(int output, bool left, bool right, bool top, bool bottom, int ml, int mr, int mt, int mb) {
    LayerAnchor a;
    a.output = output;
    a.left = left;
    a.right = right;
    a.top = top;
    a.bottom = bottom;
    a.marginLeft = ml;
    a.marginRight = mr;
    a.marginTop = mt;
    a.marginBottom = mb;
    return a;
}

TEST(LayerAnchorTest, EachPlaceKeepsItsDistanceToTheNearerEdges) {
    struct Case {
        const char* what;
        RECT layer;
        LayerAnchor expected;
    };
    const std::vector<Case> cases = {
        {"bottom-right corner", {724, 676, 1024, 768}, Anchor(0, false, true, false, true, 0, 0, 0, 0)},
        {"top-left corner", {0, 0, 300, 92}, Anchor(0, true, false, true, false, 0, 0, 0, 0)},
        {"near the top right", {700, 20, 1000, 112}, Anchor(0, false, true, true, false, 0, 24, 20, 0)},
        {"the middle", {362, 338, 662, 430}, Anchor(0, false, false, false, false, 0, 0, 0, 0)},
        {"the middle within a pixel", {363, 338, 662, 430}, Anchor(0, false, false, false, false, 0, 0, 0, 0)},
        {"left of the middle", {300, 338, 600, 430}, Anchor(0, true, false, false, false, 300, 0, 0, 0)},
        {"on the second output", {2004, 708, 2304, 800}, Anchor(1, false, true, false, true, 0, 0, 0, 0)},
        {"on the third, left of the origin", {-790, -90, -490, 2}, Anchor(2, true, false, true, false, 10, 0, 10, 0)},
        {"mostly on the second", {1000, 100, 1300, 192}, Anchor(1, true, false, true, false, -24, 0, 100, 0)},
        {"on none: the nearest", {3000, 100, 3100, 150}, Anchor(1, false, true, true, false, 0, -796, 100, 0)},
    };
    for (const Case& c : cases) EXPECT_EQ(AnchorOnOutputs(c.layer, kOutputs), c.expected) << c.what;
}

TEST(LayerAnchorTest, WithoutOutputsTheCoordinatesAreTheTopLeftMargins) {
    EXPECT_EQ(AnchorOnOutputs({40, 30, 140, 80}, {}), Anchor(-1, true, false, true, false, 40, 0, 30, 0));
}

// The choice of windows, desktop by desktop: whether the compositor was
// asked, what was chosen and which platform Qt is given.
TEST(LayerChoiceTest, EachDesktopGetsItsWindows) {
    using Kind = LayerBackendChoice::Kind;
    struct Case {
        const char* what;
        LayerDesktop desktop;
        bool layerShell;  // what the compositor answers
        Kind kind;
        const char* qtPlatform;
        bool asked;
    };
    const std::vector<Case> cases = {
        {"X11", {"", false, true}, true, Kind::QtWindows, "", false},
        {"no desktop", {"", false, false}, true, Kind::QtWindows, "", false},
        {"sway, XWayland too", {"", true, true}, true, Kind::Wayland, "wayland", true},
        {"sway without XWayland", {"", true, false}, true, Kind::Wayland, "wayland", true},
        {"GNOME: XWayland, no layer shell", {"", true, true}, false, Kind::QtWindows, "xcb", true},
        {"neither", {"", true, false}, false, Kind::None, "wayland", true},
        {"the user's xcb", {"xcb", true, true}, true, Kind::QtWindows, "", false},
        {"the user's wayland", {"wayland", true, true}, true, Kind::Wayland, "", true},
        {"the user's wayland, no layer shell", {"wayland", true, true}, false, Kind::None, "", true},
        {"the user's wayland without a compositor", {"wayland", false, true}, true, Kind::None, "", false},
        {"offscreen", {"offscreen", true, true}, true, Kind::QtWindows, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int asked = 0;
        const LayerBackendChoice choice = LayerBackendChoice::Decide(c.desktop, [&] {
            ++asked;
            return c.layerShell;
        });
        EXPECT_EQ(choice.kind(), c.kind);
        EXPECT_EQ(choice.qtPlatform(), c.qtPlatform);
        EXPECT_EQ(asked, c.asked ? 1 : 0);
        EXPECT_EQ(choice.problem().empty(), c.kind != Kind::None);
        if (c.kind == Kind::None) {
            EXPECT_NE(choice.problem().find("layer shell"), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace brev
