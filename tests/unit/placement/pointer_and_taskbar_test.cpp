// The volume slider at the pointer and the meters against the taskbar, on
// monitors at and away from the origin.

#include <gtest/gtest.h>

#include <vector>

#include "common/placement/placement.h"

namespace brev {
namespace {

constexpr PopupSize kSlider{60, 200};

TEST(PlaceAtPointerTest, CornerAtThePointerByThirdOfItsMonitor) {
    struct Case {
        RECT monitor;
        POINT pointer;
        POINT expected;
    };
    const std::vector<Case> cases = {
        // Classic: bottom-right corner at the pointer, top-right in the top third.
        {{0, 0, 1024, 768}, {1000, 750}, {940, 550}},
        {{0, 0, 1024, 768}, {1000, 256}, {940, 256}},
        {{0, 0, 1024, 768}, {1000, 257}, {940, 57}},
        // A monitor left of the origin and one below it: thirds of its own height.
        {{-1280, 0, 0, 1024}, {-20, 1000}, {-80, 800}},
        {{-1280, 0, 0, 1024}, {-20, 10}, {-80, 10}},
        {{0, 1080, 1920, 2160}, {1900, 1400}, {1840, 1400}},
        {{0, 1080, 1920, 2160}, {1900, 2150}, {1840, 1950}},
        // Near the left edge or the top: kept on the monitor.
        {{0, 0, 1024, 768}, {10, 700}, {0, 500}},
        {{0, 1080, 1920, 2160}, {10, 1100}, {0, 1100}},
        {{0, 0, 1024, 768}, {500, 100}, {440, 100}},
    };
    for (const Case& c : cases) {
        const FakeScreen desk({FakeScreen::Monitor(c.monitor, {}, true), FakeScreen::Monitor({5000, 0, 6000, 800})});
        EXPECT_EQ(PlaceAtPointer(desk, kSlider, c.pointer), c.expected) << c.pointer.x << "," << c.pointer.y;
    }
}

TEST(PlaceAtPointerTest, NeverAcrossTwoMonitors) {
    // Just inside the right monitor's left edge, the classic rule would put
    // the slider across the border: it stays on the pointer's monitor.
    const FakeScreen desk({FakeScreen::Monitor({0, 0, 1920, 1080}, {}, true), FakeScreen::Monitor({1920, 0, 3200, 1024})});
    EXPECT_EQ(PlaceAtPointer(desk, kSlider, {1930, 900}), (POINT{1920, 700}));
}

TEST(StickToTaskbarTest, AgainstTheTaskbarOnEachEdge) {
    constexpr PopupSize kMeters{120, 40};
    struct Case {
        RECT monitor;
        std::vector<RECT> panels;
        POINT wanted;
        POINT expected;
    };
    const std::vector<Case> cases = {
        // At the origin: the classic rule.
        {{0, 0, 1024, 768}, {{0, 728, 1024, 768}}, {300, 100}, {300, 688}},
        {{0, 0, 1024, 768}, {{0, 0, 1024, 30}}, {300, 500}, {300, 30}},
        {{0, 0, 1024, 768}, {{0, 0, 48, 768}}, {300, 500}, {48, 500}},
        {{0, 0, 1024, 768}, {{990, 0, 1024, 768}}, {300, 500}, {870, 500}},
        // No panel: on the monitor's bottom edge.
        {{0, 0, 1024, 768}, {}, {300, 100}, {300, 728}},
        // Away from the origin.
        {{1920, 0, 3200, 1024}, {{1920, 0, 3200, 30}}, {2000, 500}, {2000, 30}},
        {{-1280, 0, 0, 1024}, {{-48, 0, 0, 1024}}, {-900, 500}, {-168, 500}},
        {{0, 1080, 1920, 2160}, {{0, 1080, 60, 2160}}, {300, 1500}, {60, 1500}},
        {{0, 1080, 1920, 2160}, {{0, 2120, 1920, 2160}}, {300, 1500}, {300, 2080}},
        // Slid past the end of the taskbar: held on the monitor.
        {{0, 0, 1024, 768}, {{0, 728, 1024, 768}}, {1000, 100}, {904, 688}},
    };
    for (const Case& c : cases) {
        const FakeScreen desk({FakeScreen::Monitor(c.monitor, c.panels, true)});
        EXPECT_EQ(StickToTaskbar(desk, kMeters, c.wanted), c.expected) << c.wanted.x << "," << c.wanted.y;
    }
}

TEST(StickToTaskbarTest, TheMonitorTheWindowIsOn) {
    constexpr PopupSize kMeters{120, 40};
    const FakeScreen desk({FakeScreen::Monitor({0, 0, 1920, 1080}, {{0, 1040, 1920, 1080}}, true),
                           FakeScreen::Monitor({1920, 0, 3200, 1024}, {{1920, 0, 3200, 30}})});
    EXPECT_EQ(StickToTaskbar(desk, kMeters, {500, 300}), (POINT{500, 1000}));
    EXPECT_EQ(StickToTaskbar(desk, kMeters, {2500, 300}), (POINT{2500, 30}));
}

}  // namespace
}  // namespace brev
