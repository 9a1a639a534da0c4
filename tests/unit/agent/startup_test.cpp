// Start-up, single instance, the version gate, and reload.

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "agent/agent_texts.h"
#include "agent/hotkey_table.h"
#include "common/messages/program_messages.h"
#include "platform/ipc/window_listener.h"
#include "tests/unit/agent/agent_rig.h"
#include "tests/support/process/scoped_env.h"

namespace brev::test {
namespace {

// VOLUP and MUTE are written in upper case, Voldn in mixed case; no other action has a key.
constexpr char kSettings[] =
    "[Settings]\nSkinName=Test.ini\nPlaySounds=1\n"
    "[HotKeys]\nVOLUP HOTKEY=175\nVOLUP MODIFIER=0\nVoldn hotkey=174\nVoldn modifier=2\nMUTE HOTKEY=173\n";

TEST(AgentStartTest, StartsWithTrayIconHotkeysPopupsAndTimers) {
    AgentRig rig;
    rig.WriteSkin();
    rig.WriteSettings(kSettings);
    ASSERT_TRUE(rig.Start());
    const HWND h = rig.dlg->GetSafeHwnd();
    EXPECT_EQ(rig.dlg->GetWindowText(), "Brev3.0");

    // Icon 0 on the dialog's window; its callback message and tip are compared exactly.
    const auto icon = rig.tray.Icon(h, 0);
    ASSERT_TRUE(icon.has_value());
    EXPECT_EQ(icon->callbackMessage, 0x510u);
    EXPECT_EQ(icon->tip, "     Brevilune v3.0\n[Double Click for Mixer]");

    // Keys written in either spelling are found; an action without a key
    // registers nothing.
    EXPECT_EQ(rig.hotkeys.Registered(h, HOTKEY_VOLUP), (FakeHotKeys::Combination{0, 175}));
    EXPECT_EQ(rig.hotkeys.Registered(h, HOTKEY_VOLDN), (FakeHotKeys::Combination{2, 174}));
    EXPECT_EQ(rig.hotkeys.Registered(h, HOTKEY_MUTE), (FakeHotKeys::Combination{0, 173}));
    // HOTKEY_CD1 has no key in kSettings, so nothing is registered for it.
    EXPECT_FALSE(rig.hotkeys.Registered(h, HOTKEY_CD1).has_value());

    AgentPopups& p = rig.app->m_popups;
    EXPECT_NE(p.soundMonitor.GetSafeHwnd(), nullptr);
    EXPECT_NE(p.soundMeter.GetSafeHwnd(), nullptr);
    EXPECT_NE(p.volumePeak.GetSafeHwnd(), nullptr);
    EXPECT_NE(p.muteDlg.GetSafeHwnd(), nullptr);
    // Of the four popups only the mute popup is checked for a parent, the agent dialog.
    EXPECT_EQ(p.muteDlg.GetParent(), rig.dlg.get());

    EXPECT_TRUE(rig.clock.IsRunning({h, TIMER_PEAK}));
    EXPECT_TRUE(rig.clock.IsRunning({h, TIMER_TRAY}));
    EXPECT_EQ(rig.app->CurrentVolume(), 30);
    // A clean start shows no message box.
    EXPECT_TRUE(rig.boxes.shown.empty());
}

TEST(AgentStartTest, ASecondAgentEndsWithoutAnyIcon) {
    AgentRig rig;
    // A window titled Brev3.0 already exists, so Start fails before any tray icon is made; the
    // single lookup is by dialog class #32770 and that title.
    rig.peers.AddWindow("Brev3.0");
    EXPECT_FALSE(rig.Start());
    EXPECT_EQ(rig.tray.IconCount(), 0u);
    EXPECT_EQ(rig.peers.lookups, std::vector<std::string>{"#32770|Brev3.0"});
}

// The folder where other programs' posts would arrive, spoilt in one way.
struct BadFolder {
    const char* name;
    // Makes the folder bad in this case's way; returns false when the setup itself fails.
    std::function<bool(const std::string& folder)> spoil;
    const char* problem;  // what the message says about it
    // Set where the setup hands the folder to another user, which needs root.
    bool needsRoot;
};

TEST(AgentStartTest, AnAgentThatCannotListenSaysWhyAndFails) {
    // The account named nobody owns the folder in the last case; a null result makes that case's
    // setup fail.
    const passwd* nobody = ::getpwnam("nobody");
    // Modes 0777 and 0750 both count as open to other users, and the expected text quotes the
    // mode.
    const BadFolder cases[] = {
        {"open to others", [](const std::string& f) { return ::mkdir(f.c_str(), 0700) == 0 && ::chmod(f.c_str(), 0777) == 0; },
         "is open to other users (mode 0777)", false},
        {"open to the group", [](const std::string& f) { return ::mkdir(f.c_str(), 0700) == 0 && ::chmod(f.c_str(), 0750) == 0; },
         "is open to other users (mode 0750)", false},
        {"a symbolic link",
         [](const std::string& f) { return ::mkdir((f + "-real").c_str(), 0700) == 0 && ::symlink((f + "-real").c_str(), f.c_str()) == 0; },
         "is a symbolic link", false},
        {"a file", [](const std::string& f) { return WriteFile(f, "x"); }, "is not a folder", false},
        {"another user's",
         [nobody](const std::string& f) { return nobody && ::mkdir(f.c_str(), 0700) == 0 && ::chown(f.c_str(), nobody->pw_uid, nobody->pw_gid) == 0; },
         "belongs to another user (user id ", true},
    };
    for (const BadFolder& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && ::geteuid() != 0) continue;  // only root can hand a folder to another user
        AgentRig rig;
        const std::string folder = rig.dir.file("brevilune");
        // Each rig has its own directory, so the spoilt folder of one case does not carry into the
        // next.
        ASSERT_TRUE(c.spoil(folder));
        rig.Start();  // the dialog ends in its initialisation
        // Exactly one box, which names the folder and its problem and begins with the fixed first
        // sentence.
        ASSERT_EQ(rig.boxes.shown.size(), 1u);
        const std::string& text = rig.boxes.shown[0].text;
        EXPECT_NE(text.find("The folder " + folder + " " + c.problem), std::string::npos) << text;
        // rfind at position 0 matches only when the text starts with the sentence.
        EXPECT_EQ(text.rfind("Brevilune cannot receive messages from its other programs.", 0), 0u) << text;
        // Exit code 1 marks this failure, unlike the silent race below, which ends with 0.
        EXPECT_EQ(rig.app->ExitCode(), 1);
        EXPECT_EQ(rig.tray.IconCount(), 0u);
    }
}

TEST(AgentStartTest, SomethingElseWhereTheSocketBelongsIsNamed) {
    AgentRig rig;
    // The socket path inside the folder joins the class #32770, with # written as %23, and the
    // title; a folder placed there blocks it.
    const std::string socket = rig.dir.file("brevilune/%2332770~Brev3.0");
    ASSERT_EQ(::mkdir(rig.dir.file("brevilune").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(socket.c_str(), 0700), 0);
    rig.Start();  // the dialog ends in its initialisation
    ASSERT_EQ(rig.boxes.shown.size(), 1u);
    EXPECT_NE(rig.boxes.shown[0].text.find(socket + " is taken by a folder"), std::string::npos) << rig.boxes.shown[0].text;
    EXPECT_EQ(rig.app->ExitCode(), 1);
    struct stat st {};
    // The agent reports the folder but leaves it where it is.
    EXPECT_EQ(::stat(socket.c_str(), &st), 0) << "what is there stays";
}

TEST(AgentStartTest, LosingTheRaceForTheTitleStaysSilent) {
    AgentRig rig;
    // Another agent started at the same moment already listens under the
    // title, though the lookup before the dialog missed it.
    const WindowListener first("#32770", "Brev3.0", [](UINT, WPARAM, LPARAM) {});
    // A real listener under the same class and title holds the socket, while the fake peer list
    // has no such window, so the lookup before the dialog misses it.
    ASSERT_TRUE(first.IsListening());
    rig.Start();  // the dialog ends in its initialisation
    EXPECT_TRUE(rig.boxes.shown.empty());
    // Losing this race is not treated as an error: no box, exit code 0, no icon.
    EXPECT_EQ(rig.app->ExitCode(), 0);
    EXPECT_EQ(rig.tray.IconCount(), 0u);
}

TEST(AgentStartTest, SystemsOutsideTheNtFamilyAreRefused) {
    // The environment variable sets the system version the agent sees while ver lives.
    const ScopedEnv ver("BREVILUNE_WINVER", "1:4.10");
    AgentRig rig;
    EXPECT_FALSE(rig.Start());
    ASSERT_EQ(rig.boxes.shown.size(), 1u);
    EXPECT_EQ(rig.boxes.shown[0].text, "This version of Brevilune is only for Windows XP/Vista and above.\n\nNow Exiting.");
    // Start returns false with one box, whose text and caption are compared verbatim.
    EXPECT_EQ(rig.boxes.shown[0].caption, "Brev");
}

TEST(AgentStartTest, WithoutSettingsOrSkinItRunsOnDefaultsWithTheApplicationIcon) {
    AgentRig rig;
    ASSERT_TRUE(rig.Start());
    // With neither file present both paths are empty and no volume popup window is made.
    EXPECT_EQ(rig.app->m_settings.GetFilePath(), "");
    EXPECT_EQ(rig.app->m_skin.GetFilePath(), "");
    EXPECT_EQ(rig.app->m_popups.soundMonitor.GetSafeHwnd(), nullptr);
    const auto icon = rig.tray.Icon(rig.dlg->GetSafeHwnd(), 0);
    ASSERT_TRUE(icon.has_value());
    EXPECT_TRUE(icon->icon.application);
    // A volume change and a tick would swap in a skin tray icon; without a skin the application
    // icon remains.
    rig.DeviceReports(false, 0.8f);
    rig.Tick(100);
    EXPECT_TRUE(rig.tray.Icon(rig.dlg->GetSafeHwnd(), 0)->icon.application) << "no skin icons: the application icon stays";
}

TEST(AgentStartTest, AudioThatCannotStartEndsTheAgentWithItsMessage) {
    AgentRig rig;
    // FALSE makes the rig's audio start fail, which ends the start with one box, no icon and no
    // registered hotkeys.
    rig.audioStarts = FALSE;
    rig.Start();
    ASSERT_EQ(rig.boxes.shown.size(), 1u);
    EXPECT_EQ(rig.boxes.shown[0].text,
              "Unable to Initialize Systems Audio Control.\nPlease contact system provider.\n\nNow Exiting..");
    EXPECT_EQ(rig.tray.IconCount(), 0u);
    EXPECT_EQ(rig.hotkeys.Count(), 0u);
}

TEST(AgentStartTest, AudioThatCannotStartLeavesTheSettingsFileAsItWas) {
    // The brightness the agent would write is its initial 128, never read
    // from the file on this path: writing it would lose the user's value.
    for (const char* settings : {"[Settings]\nRecentBrightness=200\nSkinName=Test.ini\n", "[Settings]\nSkinName=Test.ini\n"}) {
        SCOPED_TRACE(settings);
        AgentRig rig;
        rig.WriteSkin();
        rig.WriteSettings(settings);
        rig.audioStarts = FALSE;
        rig.Start();
        ASSERT_EQ(rig.boxes.shown.size(), 1u);
        // The file must match byte for byte, both when it holds a RecentBrightness and when it
        // holds none.
        EXPECT_EQ(ReadFile(rig.dir.file("Settings.ini")), settings);
    }
}

TEST(AgentStartTest, AHotkeyTypedWithModifiersIntoTheFieldStillWorks) {
    AgentRig rig;
    // Ctrl+F5 typed into the settings page's field is stored as 628 (0x274);
    // the check boxes add Alt (1).
    rig.WriteSettings("[HotKeys]\nMUTE HOTKEY=628\nMUTE MODIFIER=1\nVOLUP HOTKEY=116\nVOLUP MODIFIER=2\n");
    // 628 is 0x274: the low byte 0x74 is the key and the high byte 2 joins the stored modifier 1,
    // giving 1|2; for VOLUP, 116 is 0x74 with no high byte, so its modifier 2 stays as written.
    ASSERT_TRUE(rig.Start());
    const HWND h = rig.dlg->GetSafeHwnd();
    EXPECT_EQ(rig.hotkeys.Registered(h, HOTKEY_MUTE), (FakeHotKeys::Combination{1 | 2, 0x74}));
    EXPECT_EQ(rig.hotkeys.Registered(h, HOTKEY_VOLUP), (FakeHotKeys::Combination{2, 0x74}));
}

TEST(AgentReloadTest, PopupsFollowTheSkinsPicturesAtEachReload) {
    AgentRig rig;
    rig.WriteSkin();
    rig.WriteSettings(kSettings);
    ASSERT_TRUE(rig.Start());
    AgentPopups& p = rig.app->m_popups;
    // Without meter.png and mute.png the reload leaves the meter and mute popups with no window,
    // while the background popup keeps its own.
    rig.RemoveSkinFile("meter.png");
    rig.RemoveSkinFile("mute.png");
    rig.dlg->PostMessage(WM_AGENT_RELOAD);
    PumpPostedMessages();
    EXPECT_EQ(p.soundMeter.GetSafeHwnd(), nullptr);
    EXPECT_EQ(p.muteDlg.GetSafeHwnd(), nullptr);
    EXPECT_NE(p.soundMonitor.GetSafeHwnd(), nullptr);

    // Writing the skin again restores both pictures, and the next reload makes both windows again.
    rig.WriteSkin();
    rig.dlg->PostMessage(WM_AGENT_RELOAD);
    PumpPostedMessages();
    EXPECT_NE(p.soundMeter.GetSafeHwnd(), nullptr);
    EXPECT_NE(p.muteDlg.GetSafeHwnd(), nullptr);
}

TEST(AgentReloadTest, OnlyAPostedReloadReplacesTheHotkeys) {
    AgentRig rig;
    rig.WriteSkin();
    rig.WriteSettings(kSettings);
    ASSERT_TRUE(rig.Start());
    const HWND h = rig.dlg->GetSafeHwnd();
    // The new file uses a [Hotkeys] section spelt in another case and sets only VOLUP, to key 120
    // with modifier 3.
    rig.WriteSettings("[Settings]\nSkinName=Test.ini\n[Hotkeys]\nVolup hotkey=120\nVolup modifier=3\n");

    // A sent reload is ignored; only a posted one, once pumped, changes the hotkeys.
    rig.dlg->SendMessage(WM_AGENT_RELOAD);
    EXPECT_EQ(rig.hotkeys.Registered(h, HOTKEY_VOLUP), (FakeHotKeys::Combination{0, 175})) << "sent: ignored";

    rig.dlg->PostMessage(WM_AGENT_RELOAD);
    PumpPostedMessages();
    EXPECT_EQ(rig.hotkeys.Registered(h, HOTKEY_VOLUP), (FakeHotKeys::Combination{3, 120}));
    // VOLDN had a key in kSettings and has none now, so its registration goes away.
    EXPECT_FALSE(rig.hotkeys.Registered(h, HOTKEY_VOLDN).has_value()) << "a cleared key is released";
    EXPECT_FALSE(rig.hotkeys.Press(0, 175)) << "the old combination no longer arrives";
}

TEST(AgentReloadTest, ASkinChangeBringsThePopupsOfTheNewSkin) {
    AgentRig rig;
    rig.WriteSkin();
    rig.WriteSettings(kSettings);
    ASSERT_TRUE(rig.Start());
    EXPECT_NE(rig.app->m_popups.soundMonitor.ImagePath().find("Test/back.png"), std::string::npos);
    // A second skin with only a background of its own.
    QDir().mkpath(QString::fromStdString(rig.dir.file("Skins/Other")));
    // A 150x50 opaque image is the only picture of the second skin.
    QImage other(150, 50, QImage::Format_ARGB32);
    other.fill(qRgba(1, 2, 3, 255));
    other.save(QString::fromStdString(rig.dir.file("Skins/Other/bg.png")));
    // Other.ini has only [Volume_Back], so after the reload the background comes from it at width
    // 150 and the meter popup has no window.
    WriteFile(rig.dir.file("Skins/Other.ini"), "[Volume_Back]\nImage=Other/bg.png\n");
    rig.WriteSettings("[Settings]\nSkinName=Other.ini\n");
    rig.dlg->PostMessage(WM_AGENT_RELOAD);
    PumpPostedMessages();
    EXPECT_NE(rig.app->m_popups.soundMonitor.ImagePath().find("Other/bg.png"), std::string::npos);
    EXPECT_EQ(rig.app->m_popups.soundMonitor.ImageWidth(), 150);
    EXPECT_EQ(rig.app->m_popups.soundMeter.GetSafeHwnd(), nullptr);
}

// Where the desktop gives programs no global keys (a Wayland session), the
// keys set cannot work: the agent says so once and names the command to
// bind instead; with nothing set, or with keys it can take, it is quiet.
TEST(AgentStartTest, WithoutGlobalKeysTheAgentSaysOnceToBindThemToTheCommand) {
    // offered says whether global keys can be taken; lines is how often the bind command must
    // appear on stderr.
    struct Case {
        bool offered;
        const char* settings;
        int lines;
    };
    // Only keys set and not offered gives one line; no keys set, or keys that can be taken, gives
    // none.
    const Case cases[] = {
        {false, kSettings, 1},
        {false, "[Settings]\nSkinName=Test.ini\n", 0},
        {true, kSettings, 0},
    };
    for (const Case& c : cases) {
        AgentRig rig;
        rig.WriteSkin();
        rig.WriteSettings(c.settings);
        rig.hotkeys.SetAvailable(c.offered);
        ::testing::internal::CaptureStderr();
        const BOOL started = rig.Start();
        // A second reload runs while stderr is still captured, so a repeated message would be
        // counted.
        if (started) rig.dlg->Reload();
        const std::string said = ::testing::internal::GetCapturedStderr();
        // The assertion comes after GetCapturedStderr, so the capture is always ended, even when
        // Start fails.
        ASSERT_TRUE(started);
        int lines = 0;
        // Counts each occurrence of the command text, starting each search one past the last hit.
        for (std::size_t at = said.find("BrevVolCtrl -KEY NAME"); at != std::string::npos;
             at = said.find("BrevVolCtrl -KEY NAME", at + 1))
            ++lines;
        EXPECT_EQ(lines, c.lines) << "offered " << c.offered << ", settings " << c.settings << ":\n" << said;
    }
}

}  // namespace
}  // namespace brev::test
