// The battery picture: the no-battery picture at reload, the picture the
// agent chose, its own fade, and the corner by the notification area.

#include <gtest/gtest.h>

#include "agent/osd/devices/battery_monitor.h"
#include "common/skin/skin_keys.h"
#include "tests/unit/osddevices/device_rig.h"

namespace brev::test {
namespace {

// The five pictures grow one pixel wider and 40 redder each time (ac is 60 wide with red 0, full
// is 64 wide with red 160), so width and red level tell which one is shown.
class BatteryMonitorTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* names[] = {"ac", "online", "offline", "empty", "full"};
        for (int i = 0; i < 5; ++i)
            rig.Picture(std::string("Battery/") + names[i] + ".png", Solid(60 + i, 30, qRgba(40 * i, 0, 0, 255)));
        rig.WriteSkin(
            "[Battery]\nImage_AC=Battery\\ac.png\nImage_Online=Battery\\online.png\n"
            "Image_Offline=Battery\\offline.png\nImage_Empty=Battery\\empty.png\nImage_Full=Battery\\full.png\n");
        // The agent's FadeSpeed 25, Alpha 210 and ShowTime 9; the tests check which of these the
        // battery picture takes.
        rig.osd.fade = {25, 210, 9};
    }

    DeviceRig rig;
    CBatteryMonitor battery{rig.context, rig.osd, rig.state};
};

TEST_F(BatteryMonitorTest, ReloadShowsTheNoBatteryPictureWithItsOwnFade) {
    rig.WriteSettings("[Settings]\nPosition=TopLeft\nSetWinPos=1\n");
    rig.osd.setWinPos = 1;
    ASSERT_TRUE(battery.Create());
    // Width 60 is the ac picture.
    EXPECT_EQ(battery.ImageWidth(), 60);
    // TopLeft with SetWinPos 1 places it at 0,0 on reload.
    EXPECT_EQ(battery.GetWindowRect().left, 0);
    EXPECT_EQ(battery.GetWindowRect().top, 0);
    EXPECT_EQ(battery.FadeStep(), 10) << "not the agent's FadeSpeed";
    EXPECT_EQ(battery.MaxAlpha(), 210) << "the agent's Alpha";
    EXPECT_EQ(battery.StayCount(), 30) << "three seconds, not ShowTime";
    EXPECT_EQ(battery.Alpha(), 0);
}

TEST_F(BatteryMonitorTest, EachKeyShowsItsPicture) {
    ASSERT_TRUE(battery.Create());
    const char* keys[] = {skin::kImageAC, skin::kImageOnline, skin::kImageOffline, skin::kImageEmpty, skin::kImageFull};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(keys[i]);
        battery.SetBatteryImage(keys[i]);
        // Key i gives width 60 + i and red 40 × i at 5,5, e.g. Empty, the fourth key, gives 63 and
        // 120.
        EXPECT_EQ(battery.ImageWidth(), 60 + i);
        EXPECT_EQ(qRed(battery.Surface().pixel(5, 5)), 40 * i);
    }
}

TEST_F(BatteryMonitorTest, TheNoticePutsThePictureInTheCornerNearestTheNotificationArea) {
    // Each expected rect is the 60 by 30 picture against the panel's edge, e.g. a bottom panel
    // ends the work area at 768 − 40 = 728, giving 964..1024 across and 698..728 down.
    const struct {
        int edge;  // of the 40 pixel panel: 0 bottom, 1 left, 2 right, 3 top
        RECT rect;
    } cases[] = {
        {0, {964, 698, 1024, 728}},  // bottom right, above the panel
        {1, {40, 738, 100, 768}},    // bottom left, beside it
        {2, {924, 738, 984, 768}},   // bottom right, beside it
        {3, {964, 40, 1024, 70}},    // top right, below it
    };
    // The TopLeft setting gives way to the corner the notice chooses.
    rig.WriteSettings("[Settings]\nPosition=TopLeft\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edge);
        rig.screen = FakeScreen::WithPanel(1024, 768, c.edge, 40);
        ASSERT_TRUE(battery.Create());
        battery.SendMessage(WM_OSD_NOTIFY);
        EXPECT_EQ(battery.GetWindowRect(), c.rect);
        EXPECT_TRUE(battery.IsFadingIn());
        // Destroyed so that each case creates the window afresh on its new screen.
        battery.DestroyWindow();
    }
}

TEST_F(BatteryMonitorTest, TheNoticeShowsOnlyWhenNotifyBatteryIsOne) {
    ASSERT_TRUE(battery.Create());
    // An empty settings file shows the notice, while 0 and 3 both hide it: only 1 turns it on.
    for (const auto& [settings, shows] : {std::pair{"", true}, std::pair{"[Settings]\nNotifyBattery=0\n", false},
                                          std::pair{"[Settings]\nNotifyBattery=3\n", false}}) {
        SCOPED_TRACE(settings);
        rig.WriteSettings(settings);
        battery.SendMessage(WM_OSD_NOTIFY);
        EXPECT_EQ(battery.IsFadingIn(), shows);
        // Each fade is run to its end so the next case starts from idle.
        rig.RunTimers();
    }
}

TEST_F(BatteryMonitorTest, ItFadesInAndOutInStepsOfTenAndStaysThreeSeconds) {
    // An Alpha of 40 gives exactly four steps of 10.
    rig.osd.fade = {25, 40, 9};
    ASSERT_TRUE(battery.Create());
    ASSERT_FALSE(rig.layers.created.empty());
    FakeLayerRecord& layer = *rig.layers.created.back();
    // The pushes made by Create are cleared, so only those of the notice are compared.
    layer.pushes.clear();
    battery.SendMessage(WM_OSD_NOTIFY);
    rig.RunTimers();
    // Up in steps of 10, held for the 30 stay ticks, down again.
    std::vector<int> expected{0, 10, 20, 30};
    // The 31 pushes at 40 are the step that reaches 40 plus the 30 stay ticks.
    expected.insert(expected.end(), 31, 40);
    for (int a : {30, 20, 10, 0}) expected.push_back(a);
    EXPECT_EQ(layer.Alphas(), expected);


}

}  // namespace
}  // namespace brev::test
