// The tray icon from the volume, the tray's clicks and menu, launching the
// companions, and the exit command.

#include <gtest/gtest.h>

#include <cstdlib>

#include "agent/agent_texts.h"
#include "agent/tray_icons.h"
#include "common/audio/volume_api.h"
#include "common/messages/program_messages.h"
#include "common/volume_slider/brev_volume_dlg.h"
#include "common/volume_slider/standing_slider.h"
#include "tests/unit/agent/agent_rig.h"
#include "tests/support/process/scoped_env.h"

namespace brev::test {
namespace {

TEST(TrayIconIndexTest, VolumeMapsOntoTheSkinsIcons) {
    struct Case {
        int volume, total, index;
    };
    // Each case is volume, icon count and expected index: 55/10 gives 4, 100/10 gives 9, 99/10
    // gives 8, 0/10 gives 0, 100/1 gives 0, and with no icons the index is -1.
    for (const Case& c : {Case{55, 10, 4}, Case{100, 10, 9}, Case{0, 10, 0}, Case{100, 0, -1}, Case{99, 10, 8},
                          Case{100, 1, 0}}) {
        EXPECT_EQ(agent::TrayIconIndex(c.volume, c.total), c.index) << c.volume << "/" << c.total;
    }
    // TrayIconFile appends the index and .ico to the folder as given, so -1 becomes -1.ico.
    EXPECT_EQ(agent::TrayIconFile("/s/Tray/", -1), "/s/Tray/-1.ico");
}

struct TrayTest : ::testing::Test {
    AgentRig rig;
    HWND h = nullptr;
    void Start(const std::string& settings) {
        rig.WriteSkin();
        // Every test here has a slider in the skin, since clicks open it.
        rig.AddSliderToSkin();
        rig.WriteSettings(settings);
        ASSERT_TRUE(rig.Start());
        h = rig.dlg->GetSafeHwnd();
    }
    std::string IconFile() { return rig.tray.Icon(h, 0)->icon.file; }
};

TEST_F(TrayTest, TheIconFollowsTheVolume) {
    Start("[Settings]\nSkinName=Test.ini\n");
    // 0.55 is volume 55, which maps to 4.ico and 100 to 9.ico, as with 10 icons in the index test;
    // each 50 ms tick lets the icon be swapped.
    rig.DeviceReports(false, 0.55f);
    rig.Tick(50);
    EXPECT_EQ(IconFile(), rig.SkinFolder() + "/Tray/4.ico");
    rig.DeviceReports(false, 1.0f);
    rig.Tick(50);
    EXPECT_EQ(IconFile(), rig.SkinFolder() + "/Tray/9.ico");
    // The rewritten skin keeps only [Icons] Path, so TotalIcons is gone and the index falls to -1.
    WriteFile(rig.dir.file("Skins/Test.ini"), "[Icons]\nPath=Test/Tray/\n");
    rig.dlg->PostMessage(WM_AGENT_RELOAD);
    PumpPostedMessages();
    EXPECT_EQ(IconFile(), rig.SkinFolder() + "/Tray/-1.ico") << "no TotalIcons at full volume";
}

// A click shows the agent's own slider, standing since the start: no
// program starts. Where the desktop said the icon was clicked (a
// StatusNotifierItem host's Activate), the slider opens there on a desktop
// where the pointer cannot be read.
TEST_F(TrayTest, AClickShowsTheStandingSliderWhereTheDesktopSaidTheIconWasClicked) {
    // No pointer position can be read, so only the click point the tray reports fixes where the
    // slider opens.
    rig.screen.SetPointer(std::nullopt);
    Start("[Settings]\nSkinName=Test.ini\n");
    // Pumping lets the posted work after the start build the standing slider once.
    PumpPostedMessages();
    CStandingSlider& slider = rig.dlg->Slider();
    ASSERT_NE(slider.Window(), nullptr) << "built after the start";
    EXPECT_EQ(slider.Builds(), 1);
    EXPECT_NE(rig.sliderEndpoint, nullptr);
    EXPECT_FALSE(slider.IsOpen());

    rig.tray.clickPoint = POINT{700, 12};
    rig.tray.Click(h, 0);
    PumpPostedMessages();
    EXPECT_TRUE(rig.launcher.started.empty());
    ASSERT_TRUE(slider.IsOpen());
    // Its top-right corner at the point, in a top panel.
    EXPECT_EQ(slider.Window()->GetWindowRect().left, 700 - 240);
    EXPECT_EQ(slider.Window()->GetWindowRect().top, 12);
    EXPECT_EQ(slider.Window()->Alpha(), 255);
    // Faded out, it stands again; the next click shows it without building.
    rig.Tick(1400);
    EXPECT_FALSE(slider.IsOpen());
    rig.tray.Click(h, 0);
    PumpPostedMessages();
    EXPECT_TRUE(slider.IsOpen());
    EXPECT_EQ(slider.Builds(), 1);
}

// Each reload has the slider of the skin then in force standing.
TEST_F(TrayTest, AReloadBuildsTheSliderOfTheNewSkin) {
    Start("[Settings]\nSkinName=Test.ini\n");
    PumpPostedMessages();
    CStandingSlider& slider = rig.dlg->Slider();
    ASSERT_EQ(slider.Builds(), 1);
    // A reload with the skin file unchanged keeps the slider already built.
    rig.dlg->PostMessage(WM_AGENT_RELOAD);
    PumpPostedMessages();
    EXPECT_EQ(slider.Builds(), 1) << "the same skin: what stands stays";
    // Appending a section changes the file, so the next reload builds a fresh slider, closed.
    WriteFile(rig.dir.file("Skins/Test.ini"),
              ReadFile(rig.dir.file("Skins/Test.ini")) + "[Extra]\nNote=the skin file changed\n");
    rig.dlg->PostMessage(WM_AGENT_RELOAD);
    PumpPostedMessages();
    EXPECT_EQ(slider.Builds(), 2);
    EXPECT_FALSE(slider.IsOpen());
}

TEST_F(TrayTest, ClicksShowTheSliderAndStartTheMixer) {
    // The custom mixer's command line, arguments included, is launched verbatim on a double click.
    Start("[Settings]\nSkinName=Test.ini\nUse Custom Mixer=1\nMixer Name=pavucontrol --tab=3\n");
    PumpPostedMessages();
    // A single click only opens the slider and launches nothing.
    rig.tray.Click(h, 0);
    PumpPostedMessages();
    EXPECT_TRUE(rig.dlg->Slider().IsOpen());
    EXPECT_TRUE(rig.launcher.started.empty());
    rig.tray.DoubleClick(h, 0);
    PumpPostedMessages();
    ASSERT_EQ(rig.launcher.started.size(), 1u);
    EXPECT_EQ(rig.launcher.started.back().cmdLine, "pavucontrol --tab=3");
    EXPECT_EQ(rig.launcher.started.back().showMode, SW_SHOWNORMAL);
    EXPECT_TRUE(rig.boxes.shown.empty());
}

// The stored default names the other platform's mixer: unless a custom one
// is chosen, the double click starts the first desktop mixer installed, and
// with none it says what to install.
TEST_F(TrayTest, TheDoubleClickStartsTheCustomMixerOrTheFirstDesktopMixerInstalled) {
    struct Case {
        const char* settings;
        // The programs found on the system in this case.
        std::set<std::string> installed;
        const char* started;  // nullptr: nothing starts, the box tells what to install
    };
    // Preference as the cases show it: pavucontrol, pavucontrol-qt, gnome-control-center with its
    // sound page, kmix, then alsamixer inside x-terminal-emulator or else xterm; alsamixer without
    // a terminal, or a terminal alone, counts as no mixer. A custom name wins only with Use Custom
    // Mixer=1 and a name that is neither empty nor sndvol.exe or sndvol32.exe, and then even with
    // nothing installed.
    const Case cases[] = {
        {"", {"pavucontrol", "pavucontrol-qt", "kmix"}, "pavucontrol"},
        {"", {"pavucontrol-qt", "kmix"}, "pavucontrol-qt"},
        {"", {"gnome-control-center", "kmix"}, "gnome-control-center sound"},
        {"", {"kmix", "alsamixer", "xterm"}, "kmix"},
        {"", {"alsamixer", "x-terminal-emulator", "xterm"}, "x-terminal-emulator -e alsamixer"},
        {"", {"alsamixer", "xterm"}, "xterm -e alsamixer"},
        {"", {"alsamixer"}, nullptr},
        {"", {"xterm"}, nullptr},
        {"", {}, nullptr},
        {"Use Custom Mixer=1\nMixer Name=sndvol.exe\n", {"kmix"}, "kmix"},
        {"Use Custom Mixer=1\nMixer Name=sndvol32.exe\n", {"kmix"}, "kmix"},
        {"Use Custom Mixer=0\nMixer Name=/opt/mix/mixer\n", {"kmix"}, "kmix"},
        {"Use Custom Mixer=1\nMixer Name=\n", {"kmix"}, "kmix"},
        {"Use Custom Mixer=1\nMixer Name=/opt/mix/mixer\n", {}, "/opt/mix/mixer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.settings) + " installed: " + std::to_string(c.installed.size()));
        // Each case starts a fresh agent with its own installed set and cleared launch and box
        // records.
        rig.Stop();
        rig.installed = c.installed;
        rig.launcher.started.clear();
        rig.boxes.shown.clear();
        Start(std::string("[Settings]\nSkinName=Test.ini\n") + c.settings);
        rig.tray.DoubleClick(h, 0);
        PumpPostedMessages();
        // The double click's first press shows the slider, as any click;
        // only the mixer starts.
        std::vector<std::string> mixers;
        for (const auto& call : rig.launcher.started) mixers.push_back(call.cmdLine);
        if (c.started) {
            EXPECT_EQ(mixers, std::vector<std::string>{c.started});
            EXPECT_TRUE(rig.boxes.shown.empty());
        } else {
            EXPECT_TRUE(mixers.empty());
            ASSERT_EQ(rig.boxes.shown.size(), 1u);
            EXPECT_EQ(rig.boxes.shown[0].text, kNoDesktopMixerText);
            // The no-mixer text names pavucontrol as the thing to install.
            EXPECT_NE(rig.boxes.shown[0].text.find("install pavucontrol"), std::string::npos);
        }
    }
}

// The wheel steps the volume as the volume hotkeys do, Volume Increment
// points a whole notch; the middle button toggles mute as the mute hotkey
// does. The popups and the icon then follow through the device's change
// notice.
TEST_F(TrayTest, TheWheelStepsTheVolumeAndTheMiddleButtonMutes) {
    Start("[Settings]\nSkinName=Test.ini\nVolume Increment=4\n");
    const auto points = [this] { return CVolumeAPI::VolumePoints(rig.endpoint->scalar); };
    ASSERT_EQ(points(), 30);
    // One notch of WHEEL_DELTA steps up by Volume Increment: 30 to 34.
    rig.tray.Wheel(h, 0, WHEEL_DELTA);
    PumpPostedMessages();
    EXPECT_EQ(points(), 34);
    // A high-resolution wheel: quarters of a notch, three of them do nothing.
    for (int i = 0; i < 3; ++i) rig.tray.Wheel(h, 0, -30);
    PumpPostedMessages();
    EXPECT_EQ(points(), 34);
    rig.tray.Wheel(h, 0, -30);
    PumpPostedMessages();
    EXPECT_EQ(points(), 30);
    rig.tray.Wheel(h, 0, 3 * WHEEL_DELTA);
    PumpPostedMessages();
    EXPECT_EQ(points(), 42);
    EXPECT_EQ(rig.endpoint->stepUpCalls + rig.endpoint->stepDownCalls, 0) << "not the device's own 2 % step";

    rig.tray.MiddleClick(h, 0);
    PumpPostedMessages();
    // Each middle click sets mute to the opposite of its state: TRUE, then FALSE.
    EXPECT_EQ(rig.endpoint->setMuteCalls, std::vector<BOOL>{TRUE});
    rig.tray.MiddleClick(h, 0);
    PumpPostedMessages();
    EXPECT_EQ(rig.endpoint->setMuteCalls, (std::vector<BOOL>{TRUE, FALSE}));

    // The clicks of before keep their meanings, and the wheel starts nothing.
    EXPECT_TRUE(rig.launcher.started.empty());
    // No menu is open until a context request arrives.
    EXPECT_FALSE(rig.tray.OpenMenu().has_value());
    rig.tray.ContextRequest(h, 0);
    PumpPostedMessages();
    EXPECT_TRUE(rig.tray.OpenMenu().has_value());
}

TEST_F(TrayTest, CompanionsThatCannotStartAreReportedWithTheirMessages) {
    Start("[Settings]\nSkinName=Test.ini\n");
    // Every launch now fails with file not found, so each of the three commands shows its own box,
    // in the order sent.
    rig.launcher.result = kExecFileNotFound;
    rig.dlg->SendMessage(WM_COMMAND, agent::ID_SHOW_MIXER);
    rig.dlg->SendMessage(WM_COMMAND, agent::ID_CONFIGURE);
    rig.dlg->SendMessage(WM_COMMAND, agent::ID_SHOW_METERS);
    std::vector<std::string> texts;
    for (const auto& b : rig.boxes.shown) texts.push_back(b.text);
    EXPECT_EQ(texts, (std::vector<std::string>{agent::kNoMixerText, agent::kNoSettingsText, agent::kNoMetersText}));
}

TEST_F(TrayTest, TheMenuHasItsItemsAndEnablesTheMetersOnNewerSystems) {
    Start("[Settings]\nSkinName=Test.ini\nRunMeters=1\n");
    rig.tray.ContextRequest(h, 0);
    PumpPostedMessages();
    ASSERT_TRUE(rig.tray.OpenMenu().has_value());
    const TrayMenu& menu = *rig.tray.OpenMenu();
    std::vector<UINT> ids;
    // Separators are recorded as 0 so the whole layout compares as one list.
    for (const auto& item : menu.items) ids.push_back(item.separator ? 0u : item.id);
    EXPECT_EQ(ids, (std::vector<UINT>{32782, 32775, 0, 32783, 0, 32779, 32780, 0, 32774}));
    EXPECT_EQ(menu.defaultItem, 32782u);
    EXPECT_EQ(menu.items[8].text, "E&xit Brevilune.");
    // Index 5 is 32779, the meters item, which RunMeters=1 checks.
    EXPECT_TRUE(menu.items[5].enabled);
    EXPECT_TRUE(menu.items[5].checked);
    // Opening the menu trims the working set at least once.
    EXPECT_GE(rig.workingSet.trims, 1);
}

TEST_F(TrayTest, OnAnOlderSystemTheMetersItemIsDisabledAndTheToggleDoesNothing) {
    // With version 5.1 the agent treats the system as older, so the meters item is disabled and
    // unchecked.
    const ScopedEnv ver("BREVILUNE_WINVER", "5.1");
    Start("[Settings]\nSkinName=Test.ini\n");
    rig.tray.ContextRequest(h, 0);
    PumpPostedMessages();
    ASSERT_TRUE(rig.tray.OpenMenu().has_value());
    EXPECT_FALSE(rig.tray.OpenMenu()->items[5].enabled);
    EXPECT_FALSE(rig.tray.OpenMenu()->items[5].checked);
    rig.dlg->PostMessage(WM_AGENT_TOGGLE_METERS);
    PumpPostedMessages();
    EXPECT_TRUE(rig.launcher.started.empty());
    // -1 is the fallback, so the toggle never wrote RunMeters.
    EXPECT_EQ(rig.app->m_settings.ReadInt("Settings", "RunMeters", -1), -1);
}

TEST_F(TrayTest, SettingsPagesAreRequestedOnceTheSettingsWindowHadItsMoment) {
    Start("[Settings]\nSkinName=Test.ini\n");
    // The settings window exists before the command, so the first look 100 ms after the launch
    // finds it.
    rig.peers.AddWindow("Brevilune Settings");
    const std::pair<UINT, UINT> cases[] = {{agent::ID_CHANGE_SKIN, WM_SETTINGS_SHOW_APPEARANCE},
                                           {agent::ID_CONFIGURE, WM_SETTINGS_SHOW_HOME},
                                           {agent::ID_ABOUT, WM_SETTINGS_SHOW_ABOUT}};
    for (const auto& [command, page] : cases) {
        rig.peers.posts.clear();
        rig.tray.ContextRequest(h, 0);
        PumpPostedMessages();
        ASSERT_TRUE(rig.tray.ChooseMenuItem(command));
        PumpPostedMessages();
        ASSERT_FALSE(rig.launcher.started.empty());
        // The settings program is launched from the rig folder, its path in quotes.
        EXPECT_EQ(rig.launcher.started.back().cmdLine, "\"" + rig.dir.path() + "/BrevSettings\"");
        // 99 ms after the command no page has been asked for; at 100 ms exactly one post goes to
        // the window titled Brevilune Settings.
        rig.Tick(99);
        EXPECT_TRUE(rig.peers.posts.empty());
        rig.Tick(1);
        ASSERT_EQ(rig.peers.posts.size(), 1u);
        EXPECT_EQ(rig.peers.posts[0].title, "Brevilune Settings");
        EXPECT_EQ(rig.peers.posts[0].message, page);
    }
}

TEST_F(TrayTest, ASettingsWindowSlowToStartStillGetsItsPageUntilTheAgentGivesUp) {
    Start("[Settings]\nSkinName=Test.ini\n");
    rig.dlg->SendMessage(WM_COMMAND, agent::ID_CHANGE_SKIN);
    // Seven looks 100 ms apart find no window; once it appears, the eighth look posts the page.
    rig.Tick(100 * 7);
    EXPECT_TRUE(rig.peers.posts.empty());
    rig.peers.AddWindow("Brevilune Settings");
    rig.Tick(100);
    ASSERT_EQ(rig.peers.posts.size(), 1u);
    EXPECT_EQ(rig.peers.posts[0].message, WM_SETTINGS_SHOW_APPEARANCE);
    // After the post the looking stops, so another second brings no second post.
    rig.Tick(1000);
    EXPECT_EQ(rig.peers.posts.size(), 1u) << "the request went more than once";

    // A window that never comes: the agent stops looking after five seconds.
    rig.peers.RemoveWindow("Brevilune Settings");
    rig.peers.posts.clear();
    rig.dlg->SendMessage(WM_COMMAND, agent::ID_ABOUT);
    // After kSettingsPageLooks looks of 100 ms each the looking has ended, so a window that
    // appears later gets no page.
    rig.Tick(100 * kSettingsPageLooks);
    rig.peers.AddWindow("Brevilune Settings");
    rig.Tick(1000);
    EXPECT_TRUE(rig.peers.posts.empty());
}

TEST_F(TrayTest, TheMetersToggleStartsAndClosesTheMetersAndRemembersIt) {
    Start("[Settings]\nSkinName=Test.ini\n");
    rig.dlg->SendMessage(WM_COMMAND, agent::ID_SHOW_METERS);
    // The meters start with SW_SHOW, and RunMeters becomes 1.
    EXPECT_EQ(rig.launcher.started.back().cmdLine, "BrevMeters");
    EXPECT_EQ(rig.launcher.started.back().showMode, SW_SHOW);
    EXPECT_EQ(rig.app->m_settings.ReadInt("Settings", "RunMeters", -1), 1);
    rig.peers.AddWindow("Brev Meters 1.0");
    // With the meters window present the toggle posts it WM_METERS_CLOSE and writes RunMeters=0.
    rig.dlg->PostMessage(WM_AGENT_TOGGLE_METERS);
    PumpPostedMessages();
    ASSERT_EQ(rig.peers.posts.size(), 1u);
    EXPECT_EQ(rig.peers.posts[0].message, WM_METERS_CLOSE);
    EXPECT_EQ(rig.app->m_settings.ReadInt("Settings", "RunMeters", -1), 0);
}

TEST_F(TrayTest, ExitRemovesTheIconWritesTheBrightnessAndClosesSyncedMeters) {
    // SyncMeters=1 makes the exit close the meters; RecentBrightness 140 is the value that must be
    // written back.
    Start("[Settings]\nSkinName=Test.ini\nSyncMeters=1\nRecentBrightness=140\n");
    rig.peers.AddWindow("Brev Meters 1.0");
    rig.tray.ContextRequest(h, 0);
    PumpPostedMessages();
    // Exit from the menu removes the icon, writes the brightness, posts a close to the meters
    // window and releases every hotkey.
    ASSERT_TRUE(rig.tray.ChooseMenuItem(agent::ID_EXIT));
    PumpPostedMessages();
    EXPECT_EQ(rig.tray.IconCount(), 0u);
    EXPECT_EQ(rig.app->m_settings.ReadInt("Settings", "RecentBrightness", -1), 140);
    ASSERT_EQ(rig.peers.posts.size(), 1u);
    EXPECT_EQ(rig.peers.posts[0].message, WM_METERS_CLOSE);
    EXPECT_EQ(rig.hotkeys.Count(), 0u);
}

}  // namespace
}  // namespace brev::test
