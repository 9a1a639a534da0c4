// The real agent on a desktop whose X server keeps gamma ramps: a brightness
// key pressed on the keyboard changes the ramp of every screen, as the test
// reads it back through RandR itself, and the skin's brightness popup shows
// the new brightness where the settings place it; a skin change brings the
// other skin's popup.

#include <gtest/gtest.h>

#include <string>

#include "common/messages/program_messages.h"
#include "tests/integration/brightness/brightness_desk.h"

namespace brev::test {
namespace {

struct BrightnessIntegrationTest : ::testing::Test, BrightnessDesk {
    BrightnessIntegrationTest() : BrightnessDesk(XServerKind::DummyXorg) {}

    void SetUp() override {
        ASSERT_TRUE(s.Ready()) << "Xorg with the dummy driver or the sound server did not start";
        ASSERT_TRUE(ResetCrtcGammas(s.x.display()));
        ASSERT_TRUE(TakeEmptyScreen());
    }
};

// The two skins' popups as these tests name them.
constexpr const BrightnessLook& kNocturne = kNocturneBrightness;
constexpr const BrightnessLook& kDaybreak = kDaybreakBrightness;

TEST_F(BrightnessIntegrationTest, TheDownKeyDimsEveryScreenAndThePopupShowsTheNewBrightness) {
    s.WriteSettings(Settings("Nocturne.ini", 128));
    ASSERT_TRUE(s.StartAgent()) << ReadFile(s.install.file("brev.log"));
    ASSERT_TRUE(GreetingPassed("Nocturne/volume_back.png"));
    std::string seen;
    ASSERT_TRUE(ScreensHold(RampOf(128), &seen)) << "the agent set a ramp at start: " << seen;

    Press("ctrl+shift+F6");
    EXPECT_TRUE(WaitFor([&] { return ScreensHold(RampOf(123), &seen); })) << seen;
    EXPECT_TRUE(WaitFor([&] { return Shows(kNocturne); }, std::chrono::seconds(5)))
        << "the brightness popup never stood at the bottom-right corner";
    EXPECT_TRUE(Reads(kNocturne, "Brightness 48%", &seen)) << "the popup read" << seen;
    s.x.Screenshot(std::string(BREV_TEST_OUTPUT_FOLDER) + "/brightness_nocturne.png");

    // Two more steps down, then the default: the ramp follows each press.
    Press("ctrl+shift+F6");
    Press("ctrl+shift+F6");
    EXPECT_TRUE(WaitFor([&] { return ScreensHold(RampOf(113), &seen); })) << seen;
    EXPECT_TRUE(Reads(kNocturne, "Brightness 44%", &seen)) << "the popup read" << seen;
    Press("ctrl+shift+F7");
    EXPECT_TRUE(WaitFor([&] { return ScreensHold(RampOf(128), &seen); })) << seen;
    EXPECT_TRUE(Reads(kNocturne, "Brightness 50%", &seen)) << "the popup read" << seen;
}

// What a desktop shortcut bound to BrevVolCtrl -KEY does, with no key set
// on the settings pages: the same ramps and popup as the keys above.
TEST_F(BrightnessIntegrationTest, VolCtrlKeyStepsTheBrightnessAsTheKeyDoes) {
    s.WriteSettings(Settings("Nocturne.ini", 128, false));
    ASSERT_TRUE(s.StartAgent()) << ReadFile(s.install.file("brev.log"));
    ASSERT_TRUE(GreetingPassed("Nocturne/volume_back.png"));
    std::string seen;
    ASSERT_TRUE(ScreensHold(RampOf(128), &seen)) << seen;
    ASSERT_EQ(s.VolCtrl({"-KEY", "brightdn"}), 0);
    EXPECT_TRUE(WaitFor([&] { return ScreensHold(RampOf(123), &seen); })) << seen;
    EXPECT_TRUE(Reads(kNocturne, "Brightness 48%", &seen)) << "the popup read" << seen;
    ASSERT_EQ(s.VolCtrl({"-KEY", "BrightUp"}), 0);
    ASSERT_EQ(s.VolCtrl({"-KEY", "BRIGHTUP"}), 0);
    EXPECT_TRUE(WaitFor([&] { return ScreensHold(RampOf(133), &seen); })) << seen;
    EXPECT_TRUE(Reads(kNocturne, "Brightness 52%", &seen)) << "the popup read" << seen;
    ASSERT_EQ(s.VolCtrl({"-KEY", "brightdef"}), 0);
    EXPECT_TRUE(WaitFor([&] { return ScreensHold(RampOf(128), &seen); })) << seen;
}

TEST_F(BrightnessIntegrationTest, ASkinChangeAndReloadBringTheOtherSkinsBrightnessPopup) {
    s.WriteSettings(Settings("Nocturne.ini", 250));
    ASSERT_TRUE(s.StartAgent()) << ReadFile(s.install.file("brev.log"));
    ASSERT_TRUE(GreetingPassed("Nocturne/volume_back.png"));
    Press("ctrl+shift+F5");
    std::string seen;
    EXPECT_TRUE(WaitFor([&] { return ScreensHold(RampOf(255), &seen); })) << seen;
    EXPECT_TRUE(WaitFor([&] { return Shows(kNocturne); }, std::chrono::seconds(5)));
    s.x.Screenshot(std::string(BREV_TEST_OUTPUT_FOLDER) + "/brightness_nocturne_full.png");
    EXPECT_TRUE(Reads(kNocturne, "Brightness 100%", &seen)) << "the popup read" << seen;

    s.WriteSettings(Settings("Daybreak.ini", 60));
    ASSERT_TRUE(s.PostToAgent(WM_AGENT_RELOAD));
    ASSERT_TRUE(GreetingPassed("Daybreak/volume_back.png"));
    EXPECT_TRUE(CornerEmpty(kDaybreak));
    // The reload took the stored brightness and applied nothing.
    EXPECT_TRUE(ScreensHold(RampOf(255), &seen)) << seen;
    Press("ctrl+shift+F5");
    EXPECT_TRUE(WaitFor([&] { return ScreensHold(RampOf(65), &seen); })) << seen;
    const bool daybreakShown = WaitFor([&] { return Shows(kDaybreak); }, std::chrono::seconds(5));
    s.x.Screenshot(std::string(BREV_TEST_OUTPUT_FOLDER) + "/brightness_daybreak.png");
    EXPECT_TRUE(daybreakShown) << "the Daybreak brightness popup never stood at the corner";
    EXPECT_TRUE(Reads(kDaybreak, "Brightness 25%", &seen)) << "the popup read" << seen;
}

}  // namespace
}  // namespace brev::test
