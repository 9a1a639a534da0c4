// The Home page: what it shows from the file and its defaults, and exactly
// which keys and values each control writes.

#include <QCheckBox>
#include <QComboBox>
#include <QSlider>

#include <filesystem>
#include <sstream>

#include "settings/dialog_templates.h"
#include "settings/settings_page.h"
#include "tests/unit/settings/settings_rig.h"

namespace brev {
namespace {

using namespace settings_ui;
using test::SettingsRig;

class HomePage : public ::testing::Test {
protected:
    CSettingsPage& Open(const std::string& file = "") {
        if (!file.empty()) rig.WriteSettings(file);
        rig.Open();
        return rig.Page(0);
    }
    // On the box itself: a check box takes clicks on its mark and its text.
    void Click(CSettingsPage& page, int id) {
        QWidget* box = page.GetDlgItem(id);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }
    void Choose(CSettingsPage& page, int id, int index) {
        auto* box = static_cast<QComboBox*>(page.GetDlgItem(id));
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Home);
        for (int i = 0; i < index; ++i) QTest::keyClick(box, Qt::Key_Down);
    }
    SettingsRig rig;
};

// What the agent does with a file naming only the skin: on top, at alpha
// 240 for 1.8 s, fading at the medium speed, every event notified.
TEST_F(HomePage, ShowsWhatTheAgentDoesWhereKeysAreAbsent) {
    CSettingsPage& page = Open("[Settings]\nSkinName=Nocturne.ini\n");
    EXPECT_EQ(page.GetComboBox(IDC_WINDOW_LEVEL).GetCurSel(), 0);
    EXPECT_EQ(page.GetComboBox(IDC_WINDOW_LEVEL).GetLBText(0), "On-Top [Stays On-Top of All other Window]");
    EXPECT_EQ(page.GetSliderCtrl(IDC_OPACITY).GetPos(), 24);
    EXPECT_EQ(page.GetSliderCtrl(IDC_SHOW_TIME).GetPos(), 18);
    EXPECT_EQ(page.GetComboBox(IDC_FADE_SPEED).GetCurSel(), 1);
    for (const int id : {IDC_USE_FADE, IDC_NOTIFY_VOLUME, IDC_NOTIFY_BRIGHT, IDC_NOTIFY_USB, IDC_NOTIFY_BATTERY,
                         IDC_NOTIFY_DVD, IDC_NOTIFY_POWER})
        EXPECT_EQ(page.IsDlgButtonChecked(id), BST_CHECKED) << id;
    for (const int id : {IDC_SYNC_METERS, IDC_AUTO_START}) EXPECT_EQ(page.IsDlgButtonChecked(id), BST_UNCHECKED) << id;
    EXPECT_TRUE(page.IsWindowVisible());
}

// A box is ticked when the agent takes its key as on: only 1 for the
// notices, anything but 0 for the fade. The fade list shows the speed the
// agent uses, whatever FadeSelect says; a speed it does not offer, none.
TEST_F(HomePage, ShowsOnAndOffAsTheAgentReadsThem) {
    CSettingsPage& page = Open(
        "[Settings]\nUseFade=2\nNotifyVolume=2\nNotifyBright=0\nNotifyUSB=\nFadeSelect=0\nFadeSpeed=18\nSetWinPos=7\n");
    EXPECT_EQ(page.IsDlgButtonChecked(IDC_USE_FADE), BST_CHECKED);
    EXPECT_EQ(page.IsDlgButtonChecked(IDC_NOTIFY_VOLUME), BST_UNCHECKED);
    EXPECT_EQ(page.IsDlgButtonChecked(IDC_NOTIFY_BRIGHT), BST_UNCHECKED);
    EXPECT_EQ(page.IsDlgButtonChecked(IDC_NOTIFY_USB), BST_CHECKED) << "empty reads as absent";
    EXPECT_EQ(page.GetComboBox(IDC_FADE_SPEED).GetCurSel(), 2);
    EXPECT_EQ(page.GetComboBox(IDC_WINDOW_LEVEL).GetCurSel(), CB_ERR);
    SettingsRig odd;
    odd.WriteSettings("[Settings]\nFadeSpeed=7\nFadeSelect=2\n");
    odd.Open();
    EXPECT_EQ(odd.Page(0).GetComboBox(IDC_FADE_SPEED).GetCurSel(), CB_ERR);
    // The log-in entry decides, not the key.
    SettingsRig entry;
    entry.WriteSettings("[Settings]\nAutoStart=0\n");
    entry.autoStart.value = entry.install.path() + "/Brev";
    entry.Open();
    EXPECT_EQ(entry.Page(0).IsDlgButtonChecked(IDC_AUTO_START), BST_CHECKED);
}

TEST_F(HomePage, ShowsTheFilesValues) {
    rig.autoStart.value = rig.install.path() + "/Brev";
    CSettingsPage& page = Open(
        "[Settings]\nSetWinPos=2\nAlpha=150\nShowTime=7\nFadeSelect=1\nFadeSpeed=10\nUseFade=1\nNotifyVolume=1\n"
        "NotifyBright=1\nNotifyUSB=1\nNotifyBattery=1\nNotifyDVD=1\nNotifyPower=1\nSyncMeters=1\nAutoStart=1\n");
    EXPECT_EQ(page.GetComboBox(IDC_WINDOW_LEVEL).GetCurSel(), 2);
    EXPECT_EQ(page.GetSliderCtrl(IDC_OPACITY).GetPos(), 15);
    EXPECT_EQ(page.GetSliderCtrl(IDC_SHOW_TIME).GetPos(), 7);
    EXPECT_EQ(page.GetComboBox(IDC_FADE_SPEED).GetCurSel(), 1);
    for (const int id : {IDC_USE_FADE, IDC_NOTIFY_VOLUME, IDC_NOTIFY_BRIGHT, IDC_NOTIFY_USB, IDC_NOTIFY_BATTERY,
                         IDC_NOTIFY_DVD, IDC_NOTIFY_POWER, IDC_SYNC_METERS, IDC_AUTO_START})
        EXPECT_EQ(page.IsDlgButtonChecked(id), BST_CHECKED) << id;
}

TEST_F(HomePage, EachCheckBoxWritesItsOwnKey) {
    CSettingsPage& page = Open(
        "[Settings]\nUseFade=0\nNotifyVolume=0\nNotifyBright=0\nNotifyUSB=0\nNotifyBattery=0\nNotifyDVD=0\n"
        "NotifyPower=0\n");
    const std::pair<int, const char*> table[] = {
        {IDC_USE_FADE, "UseFade"},         {IDC_NOTIFY_VOLUME, "NotifyVolume"}, {IDC_NOTIFY_BRIGHT, "NotifyBright"},
        {IDC_NOTIFY_USB, "NotifyUSB"},     {IDC_NOTIFY_BATTERY, "NotifyBattery"}, {IDC_NOTIFY_DVD, "NotifyDVD"},
        {IDC_NOTIFY_POWER, "NotifyPower"},
    };
    for (const auto& [id, key] : table) {
        SCOPED_TRACE(key);
        Click(page, id);
        EXPECT_EQ(rig.Read(key), "1");
        Click(page, id);
        EXPECT_EQ(rig.Read(key), "0");
    }
    Click(page, IDC_SYNC_METERS);
    EXPECT_EQ(rig.Read("SyncMeters"), "1");
    EXPECT_EQ(rig.Read("RunMeters"), "1");
    Click(page, IDC_SYNC_METERS);
    EXPECT_EQ(rig.Read("SyncMeters"), "0");
    EXPECT_EQ(rig.Read("RunMeters"), "0");
}

TEST_F(HomePage, ListsWriteTheIndexAndTheFadeSpeed) {
    CSettingsPage& page = Open("[Settings]\nSetWinPos=2\n");
    for (int level = 0; level < 3; ++level) {
        Choose(page, IDC_WINDOW_LEVEL, level);
        EXPECT_EQ(rig.Read("SetWinPos"), std::to_string(level));
    }
    const std::pair<const char*, const char*> speeds[] = {{"0", "6"}, {"1", "10"}, {"2", "18"}};
    const char* names[] = {"Slow", "Medium", "Fast"};
    for (int index = 2; index >= 0; --index) {
        SCOPED_TRACE(index);
        Choose(page, IDC_FADE_SPEED, index);
        EXPECT_EQ(page.GetComboBox(IDC_FADE_SPEED).GetLBText(index), names[index]);
        EXPECT_EQ(rig.Read("FadeSelect"), speeds[index].first);
        EXPECT_EQ(rig.Read("FadeSpeed"), speeds[index].second);
    }
}

TEST_F(HomePage, TrackbarsWriteOnlyWhenTheUserMovesThem) {
    // 225 is shown at position 22 and a show time beyond the range at its
    // end, but drawing them writes nothing: the agent goes on with 225 and 30.
    CSettingsPage& page = Open("[Settings]\nAlpha=225\nShowTime=30\n");
    page.GetDlgItem(IDC_OPACITY)->repaint();
    page.GetDlgItem(IDC_SHOW_TIME)->repaint();
    EXPECT_EQ(page.GetSliderCtrl(IDC_OPACITY).GetPos(), 22);
    EXPECT_EQ(page.GetSliderCtrl(IDC_SHOW_TIME).GetPos(), 20);
    EXPECT_EQ(rig.Read("Alpha"), "225");
    EXPECT_EQ(rig.Read("ShowTime"), "30");
    auto* opacity = static_cast<QSlider*>(page.GetDlgItem(IDC_OPACITY));
    opacity->setFocus();
    QTest::keyClick(opacity, Qt::Key_Right);
    opacity->repaint();
    EXPECT_EQ(rig.Read("Alpha"), "230");
    auto* showTime = static_cast<QSlider*>(page.GetDlgItem(IDC_SHOW_TIME));
    showTime->setFocus();
    QTest::keyClick(showTime, Qt::Key_Home);
    showTime->repaint();
    EXPECT_EQ(rig.Read("ShowTime"), "5");
}

TEST_F(HomePage, AutoStartFollowsTheEntryNotTheBox) {
    CSettingsPage& page = Open();
    const std::string agent = rig.install.path() + "/Brev";
    Click(page, IDC_AUTO_START);
    EXPECT_EQ(rig.autoStart.value, agent);
    EXPECT_EQ(rig.Read("AutoStart"), "1");
    EXPECT_EQ(page.IsDlgButtonChecked(IDC_AUTO_START), BST_CHECKED);
    Click(page, IDC_AUTO_START);
    EXPECT_EQ(rig.autoStart.value, "");
    EXPECT_EQ(rig.Read("AutoStart"), "0");
    EXPECT_EQ(page.IsDlgButtonChecked(IDC_AUTO_START), BST_UNCHECKED);
    // An entry for another installation counts as off: a click repairs it.
    rig.autoStart.value = "/opt/old/Brev";
    Click(page, IDC_AUTO_START);
    EXPECT_EQ(rig.autoStart.value, agent);
    EXPECT_EQ(rig.Read("AutoStart"), "1");
    // An entry that cannot be written: the key is written all the same and
    // the box shows the truth.
    rig.autoStart.value.clear();
    rig.autoStart.refuse = true;
    Click(page, IDC_AUTO_START);
    EXPECT_EQ(rig.Read("AutoStart"), "1");
    EXPECT_EQ(page.IsDlgButtonChecked(IDC_AUTO_START), BST_UNCHECKED);
}

TEST(AutoStartEntry, CreatedNamingThisAgentAndRemovedAgain) {
    test::TempDir config;
    XdgAutoStart entry(config.path() + "/autostart");
    EXPECT_EQ(entry.ReadRunValue(), "");
    const std::string agent = "/home/user/My Apps/Brevilune 100%/Brev";
    ASSERT_TRUE(entry.WriteRunValue(agent));
    const std::string text = test::ReadFile(entry.EntryPath());
    EXPECT_NE(text.find("[Desktop Entry]\n"), std::string::npos);
    EXPECT_NE(text.find("Exec=\"/home/user/My Apps/Brevilune 100%%/Brev\"\n"), std::string::npos);
    EXPECT_EQ(entry.ReadRunValue(), agent);
    ASSERT_TRUE(entry.WriteRunValue("/opt/a\"b$c/Brev"));
    EXPECT_EQ(entry.ReadRunValue(), "/opt/a\"b$c/Brev");
    ASSERT_TRUE(entry.WriteRunValue(""));
    EXPECT_FALSE(std::filesystem::exists(entry.EntryPath()));
    EXPECT_EQ(entry.ReadRunValue(), "");
    // Entries written by hand, unquoted.
    test::WriteFile(entry.EntryPath(), "[Desktop Entry]\nName=x\nExec=/usr/bin/Brev --quiet\n");
    EXPECT_EQ(entry.ReadRunValue(), "/usr/bin/Brev");
}

// The entry is the menu's own entry for the agent under the same file name,
// so the desktop shows one program with one icon; only Exec differs.
TEST(AutoStartEntry, IsTheAgentsMenuEntryWithItsFullPath) {
    test::TempDir config;
    XdgAutoStart entry(config.path() + "/autostart");
    ASSERT_TRUE(entry.WriteRunValue("/opt/brevilune/Brev"));
    const std::string menu = test::ReadFile(BREV_MENU_ENTRY);
    ASSERT_NE(menu, "") << BREV_MENU_ENTRY;
    EXPECT_EQ(std::filesystem::path(entry.EntryPath()).filename(), std::filesystem::path(BREV_MENU_ENTRY).filename());
    std::string expected;
    std::istringstream lines(menu);
    for (std::string line; std::getline(lines, line);) {
        expected += (line.rfind("Exec=", 0) == 0 ? std::string("Exec=\"/opt/brevilune/Brev\"") : line) + "\n";
    }
    EXPECT_EQ(test::ReadFile(entry.EntryPath()), expected + "X-GNOME-Autostart-enabled=true\n");
}

// Earlier versions named the entry brevilune.desktop: it still counts, the
// next write replaces it, and turning the option off removes it too.
TEST(AutoStartEntry, AnEntryUnderTheOldNameIsReadAndReplaced) {
    test::TempDir config;
    XdgAutoStart entry(config.path() + "/autostart");
    const std::string old = config.path() + "/autostart/brevilune.desktop";
    ASSERT_EQ(entry.OldEntryPath(), old);
    std::filesystem::create_directories(config.path() + "/autostart");
    test::WriteFile(old, "[Desktop Entry]\nType=Application\nExec=\"/old/place/Brev\"\n");
    EXPECT_EQ(entry.ReadRunValue(), "/old/place/Brev");

    ASSERT_TRUE(entry.WriteRunValue("/new/place/Brev"));
    EXPECT_FALSE(std::filesystem::exists(old));
    EXPECT_EQ(entry.ReadRunValue(), "/new/place/Brev");

    test::WriteFile(old, "[Desktop Entry]\nExec=/old/place/Brev\n");
    ASSERT_TRUE(entry.WriteRunValue(""));
    EXPECT_FALSE(std::filesystem::exists(old));
    EXPECT_FALSE(std::filesystem::exists(entry.EntryPath()));
    EXPECT_EQ(entry.ReadRunValue(), "");
}

}  // namespace
}  // namespace brev
