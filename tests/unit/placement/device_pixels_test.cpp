// What X11 says in device pixels, brought to Qt's logical coordinates on
// monitors a device pixel ratio apart: struts, work areas, windows.

#include <vector>

#include <gtest/gtest.h>

#include "platform/screen/screen.h"

namespace brev::test {
namespace {

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(DevicePixelsTest, MonitorAsTheRootWindowCountsIt) {
    // Qt keeps a monitor's corner and divides its extent.
    EXPECT_TRUE(SameRect(MonitorInDevicePixels({0, 0, 1280, 800}, 2.0), {0, 0, 2560, 1600}));
    EXPECT_TRUE(SameRect(MonitorInDevicePixels({1280, 0, 2240, 540}, 2.0), {1280, 0, 3200, 1080}));
    EXPECT_TRUE(SameRect(MonitorInDevicePixels({0, 0, 1707, 1067}, 1.5), {0, 0, 2561, 1601}));
    EXPECT_TRUE(SameRect(MonitorInDevicePixels({0, 0, 1024, 768}, 1.0), {0, 0, 1024, 768}));
}

TEST(DevicePixelsTest, StrutsAndWindowsAtRatioTwo) {
    struct Case {
        RECT monitor;  // logical
        double ratio;
        RECT device;
        RECT logical;
    };
    const std::vector<Case> cases = {
        // A 64-pixel panel along the bottom of a 2560 × 1600 screen at 2.
        {{0, 0, 1280, 800}, 2.0, {0, 1536, 2560, 1600}, {0, 768, 1280, 800}},
        // A 48-pixel panel on the left.
        {{0, 0, 1280, 800}, 2.0, {0, 0, 48, 1600}, {0, 0, 24, 800}},
        // An odd strut is rounded outward: the panel keeps all of its room.
        {{0, 0, 1280, 800}, 2.0, {0, 1565, 2560, 1600}, {0, 782, 1280, 800}},
        // A window on a second monitor at (1280, 0): from its own corner.
        {{1280, 0, 2240, 540}, 2.0, {1380, 100, 1780, 300}, {1330, 50, 1530, 150}},
        // At 1 nothing changes.
        {{0, 0, 1024, 768}, 1.0, {0, 728, 1024, 768}, {0, 728, 1024, 768}},
    };
    for (const Case& c : cases) {
        const RECT got = DeviceToLogical(c.device, c.monitor, c.ratio);
        EXPECT_TRUE(SameRect(got, c.logical)) << got.left << "," << got.top << "," << got.right << "," << got.bottom;
    }
}

TEST(DevicePixelsTest, TheWorkAreaLeftByAConvertedStrut) {
    // The bottom panel of 64 device pixels takes 32 logical ones from a
    // 1280 × 800 monitor.
    const RECT monitor{0, 0, 1280, 800};
    const RECT strut = DeviceToLogical({0, 1536, 2560, 1600}, monitor, 2.0);
    ScreenArea area = FakeScreen::Monitor(monitor, {strut}, true);
    EXPECT_TRUE(SameRect(area.workArea, {0, 0, 1280, 768}));
    EXPECT_TRUE(SameRect(ClearOfPanels(area), {0, 0, 1280, 768}));
}

}  // namespace
}  // namespace brev::test
