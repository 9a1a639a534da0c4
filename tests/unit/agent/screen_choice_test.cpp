// [Settings] Screen asked at every event: the volume popups go to the
// monitor under the pointer (or of the focused window) as it is when the
// volume changes, the overlays with their background.

#include <gtest/gtest.h>

#include "tests/unit/agent/agent_rig.h"

namespace brev::test {
namespace {

constexpr RECT kPrimary{0, 0, 1280, 800};
constexpr RECT kLeft{-1920, 0, 0, 1080};

struct ScreenChoiceAgentTest : ::testing::Test {
    AgentRig rig;
    void StartWith(const std::string& settings) {
        rig.screen.SetScreens({FakeScreen::Monitor(kPrimary, {{0, 760, 1280, 800}}, true),
                               FakeScreen::Monitor(kLeft, {{-1920, 0, 0, 32}})});
        rig.WriteSkin();
        rig.WriteSettings(settings);
        ASSERT_TRUE(rig.Start());
        rig.Tick(5000);
    }
    AgentPopups& popups() { return rig.app->m_popups; }
    RECT Back() { return popups().soundMonitor.GetWindowRect(); }
    RECT Meter() { return popups().soundMeter.GetWindowRect(); }
};

TEST_F(ScreenChoiceAgentTest, PointerFollowsThePointerAtEachChange) {
    rig.screen.SetPointer(POINT{-500, 500});
    StartWith("[Settings]\nSkinName=Test.ini\nPosition=TopLeft\nScreen=Pointer\n");
    EXPECT_EQ(Back().left, -1920);
    EXPECT_EQ(Back().top, 32) << "below the left monitor's top panel";

    // The pointer goes to the primary monitor; the next change shows there.
    rig.screen.SetPointer(POINT{600, 400});
    rig.DeviceReports(false, 0.5f);
    EXPECT_EQ(Back().left, 0);
    EXPECT_EQ(Back().top, 0);
    EXPECT_EQ(Meter().left, Back().left + 10) << "the meter moves with its background";
    EXPECT_EQ(Meter().top, Back().top + 30);
    rig.Tick(400);
    EXPECT_EQ(popups().soundMonitor.Alpha(), 240) << "and is shown there";

    // Back again, with the mute picture this time.
    rig.screen.SetPointer(POINT{-10, 1000});
    rig.DeviceReports(true, 0.0f);
    EXPECT_EQ(popups().muteDlg.GetWindowRect().left, -1920);
    EXPECT_EQ(popups().muteDlg.GetWindowRect().top, 32);
}

TEST_F(ScreenChoiceAgentTest, ActiveTakesTheFocusedWindowsMonitor) {
    StartWith("[Settings]\nSkinName=Test.ini\nPosition=BottomRight\nScreen=Active\n");
    const int width = Back().right - Back().left;
    const int height = Back().bottom - Back().top;
    EXPECT_EQ(Back().left, 1280 - width) << "no focused window: the primary monitor";
    EXPECT_EQ(Back().top, 760 - height);
    rig.screen.SetActiveWindow(RECT{-1500, 100, -300, 900});
    rig.DeviceReports(false, 0.6f);
    EXPECT_EQ(Back().left, -width);
    EXPECT_EQ(Back().top, 1080 - height);
}

TEST_F(ScreenChoiceAgentTest, PrimaryStaysWhateverThePointerDoes) {
    rig.screen.SetPointer(POINT{-500, 500});
    StartWith("[Settings]\nSkinName=Test.ini\nPosition=TopLeft\n");
    EXPECT_EQ(Back().left, 0);
    // The setting is read at each change, as the Notify keys are.
    rig.DeviceReports(false, 0.5f);
    EXPECT_EQ(Back().left, 0);
    rig.WriteSettings("[Settings]\nSkinName=Test.ini\nPosition=TopLeft\nScreen=Pointer\n");
    rig.DeviceReports(false, 0.6f);
    EXPECT_EQ(Back().left, -1920);
    EXPECT_EQ(Meter().left, -1910);
}

}  // namespace
}  // namespace brev::test
