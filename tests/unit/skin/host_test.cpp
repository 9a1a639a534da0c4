// The popup host over the settings file, driving a real popup.

#include <gtest/gtest.h>

#include "common/ini/ini.h"
#include "common/skin/settings_popup_host.h"
#include "tests/unit/skin/skin_rig.h"

namespace brev::test {
namespace {

// Tests SettingsPopupHost against a real Settings.ini and a real CSkinDialog. SetUp writes the
// file with UseFade=1 and points the CIni at it, and the host sits in a SkinContext beside the
// rig's clock, layers and screen, so a popup built from that context asks the host for its
// settings and reports through the counting working set and recording message box. The members are
// declared in the order they depend on one another: the host's arguments come before the host, and
// the host comes before the context.
class SettingsHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(WriteFile(rig.dir.file("Settings.ini"), "[Settings]\nUseFade=1\n"));
        settingsFile.SetFilePath(rig.dir.file("Settings.ini").c_str());
    }
    SkinRig rig;
    CIni settingsFile;
    CountingWorkingSet workingSet;
    RecordingMessageBox boxes;
    SettingsPopupHost host{settingsFile, workingSet, boxes, "Brev"};
    SkinContext context{rig.clock, host, rig.layers, rig.screen};
};

TEST_F(SettingsHostTest, UseFadeIsReadFromTheFileAtTheNextNotice) {
    CSkinDialog popup(context);
    ASSERT_TRUE(popup.Create());
    popup.LoadSkinImage(rig.WriteImage("a.png", Solid(4, 4, 0xFF0000FF)));
    popup.RenderImage();
    popup.SetFade(40, 240, 1);
    popup.Show();  // 0 at once
    rig.clock.FireNext();
    EXPECT_EQ(rig.Layer().Alphas().back(), 40);
    // The settings program turns fading off meanwhile.
    ASSERT_TRUE(settingsFile.WriteInt("Settings", "UseFade", 0));
    // The file now says UseFade=0, yet this tick still steps the running fade-in from 40 to 80.
    rig.clock.FireNext();
    EXPECT_EQ(rig.Layer().Alphas().back(), 80) << "the tick read the settings";
    popup.Show();  // the next notice
    rig.clock.FireNext();
    // This Show reads UseFade=0, so a single tick jumps straight to the top alpha of 240 instead
    // of stepping up by 40.
    EXPECT_EQ(rig.Layer().Alphas().back(), 240);
    EXPECT_TRUE(popup.IsFadingOut());  // handover to the stay
}

TEST_F(SettingsHostTest, UseFadeValues) {
    // Only 0 turns fading off. The values 2 and empty, and a file with no such key, all read as
    // on.
    const std::vector<std::pair<std::string, BOOL>> cases = {
        {"[Settings]\nUseFade=1\n", TRUE}, {"[Settings]\nUseFade=0\n", FALSE}, {"[Settings]\nUseFade=2\n", TRUE},
        {"[Settings]\nUseFade=\n", TRUE},  {"", TRUE},
    };
    for (const auto& [text, on] : cases) {
        // No popup is involved: the host is asked directly after each rewrite, so its answer
        // follows the file's current content.
        ASSERT_TRUE(WriteFile(rig.dir.file("Settings.ini"), text));
        EXPECT_EQ(host.UseFade(), on) << text;
    }
}

TEST_F(SettingsHostTest, TrimMessageAndFlags) {
    CSkinDialog popup(context);
    ASSERT_TRUE(popup.Create());
    // An empty path fails to load, and the host shows exactly one box with the not-found text, its
    // own caption and MB_OK.
    popup.LoadSkinImage("");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, kFileNotFoundText);
    EXPECT_EQ(boxes.shown[0].caption, "Brev");
    EXPECT_EQ(boxes.shown[0].type, MB_OK);

    host.SetVolumeDisplayed();
    popup.SetFade(120, 240, 1);
    popup.Show();
    while (!popup.IsFadingOut() || !rig.clock.IsRunning({popup.GetSafeHwnd(), TIMER_FADE_OUT})) rig.clock.FireNext();
    EXPECT_EQ(host.IsVolumeDisplayed(), TRUE);
    // At most 100 ticks, so a popup that never reaches idle fails the checks below instead of
    // looping forever.
    for (int i = 0; i < 100 && !popup.IsIdle(); ++i) rig.clock.FireNext();
    EXPECT_EQ(host.IsVolumeDisplayed(), FALSE);
    EXPECT_EQ(workingSet.trims, 1);

    host.SetAnchorRect({1, 2, 3, 4});
    EXPECT_EQ(host.GetAnchorRect(), (RECT{1, 2, 3, 4}));
}

}  // namespace
}  // namespace brev::test
