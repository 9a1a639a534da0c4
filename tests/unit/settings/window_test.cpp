// The settings window: tabs and pages, the header picture per page, the
// agent's page requests, Apply, dragging and the footer, the links, one
// window per user and the version gate, and the templates themselves.

#include <QSlider>
#include <QTabBar>
#include <QTimer>

#include <filesystem>
#include <functional>

#include "common/dialog/control_widgets.h"
#include "common/glass/glass_frame.h"
#include "common/messages/program_messages.h"
#include "common/version/suite_version.h"
#include "settings/dialog_templates.h"
#include "settings/settings_page.h"
#include "settings/settings_texts.h"
#include "tests/support/process/scoped_env.h"
#include "tests/unit/settings/settings_rig.h"

namespace brev {
namespace {

using namespace settings_ui;
using test::SettingsRig;

QTabBar* Bar(CBrevSettingsDlg& dlg) {
    return static_cast<detail::TabControlWidget*>(dlg.GetDlgItem(IDC_TAB))->Bar();
}

void ClickTab(CBrevSettingsDlg& dlg, int index) {
    QTabBar* bar = Bar(dlg);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

// The page shown, told by what is visible.
int VisiblePage(SettingsRig& rig) {
    int shown = -1;
    for (int i = 0; i < CMyTabCtrl::kPageCount; ++i) {
        if (!rig.Page(i).IsWindowVisible()) continue;
        if (shown >= 0) return -2;  // two at once
        shown = i;
    }
    return shown;
}

// Runs the window modally until `action` ends it (or, should it not, a
// safety stop that returns -7), and returns DoModal's result.
std::intptr_t RunUntil(CBrevSettingsDlg& dlg, const std::function<void()>& action) {
    QMetaObject::invokeMethod(qApp, action, Qt::QueuedConnection);
    // The stop goes with this call: it must never reach a later test.
    QTimer safetyStop;
    safetyStop.setSingleShot(true);
    QObject::connect(&safetyStop, &QTimer::timeout, [&dlg] { dlg.EndDialog(-7); });
    safetyStop.start(10000);
    return dlg.DoModal();
}

LPARAM ScreenParam(QWidget* face, QPoint local) {
    const QPoint p = face->mapToGlobal(local);
    return MAKELPARAM(static_cast<WORD>(p.x()), static_cast<WORD>(p.y()));
}

TEST(SettingsTemplates, IdsAreUniqueAndEveryControlIsInsideItsDialog) {
    for (const DialogTemplate* t : {&kSettingsWindow, &kHomePage, &kAppearancePage, &kAboutPage, &kBrightnessPage,
                                    &kPowerModePage, &kUsbPage, &kCdDvdPage, &kSoundPage}) {
        SCOPED_TRACE(t->id);
        EXPECT_EQ(TemplateProblems(*t), std::vector<std::string>{});
    }
}

TEST(SettingsWindow, TabsPagesAndTheHeaderOfEachPage) {
    SettingsRig rig;
    CBrevSettingsDlg& dlg = rig.Open();
    QTabBar* bar = Bar(dlg);
    ASSERT_EQ(bar->count(), 8);
    const char* texts[] = {"Home", "Appearance", "Brightness", "Power Mode", "USB Detection", "CD/DVD", "Sound", "About"};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(bar->tabText(i).toStdString(), texts[i]);
    EXPECT_EQ(VisiblePage(rig), 0);
    EXPECT_EQ(dlg.HeaderPage(), 0);
    EXPECT_EQ(dlg.HeaderImage().pixelColor(5, 5), SettingsRig::HeaderColour(0));
    EXPECT_FALSE(dlg.FooterImage().isNull());

    // Pages fill the tab control below the tabs.
    const RECT tab = dlg.GetDlgItemRect(IDC_TAB);
    const QRect page = rig.Page(0).Face()->geometry();
    EXPECT_EQ(page.top(), bar->tabRect(0).bottom() + 2);
    EXPECT_EQ(page.left(), bar->tabRect(0).left() + bar->x());
    EXPECT_EQ(page.right(), tab.right - tab.left - 2);

    for (const int index : {2, 7, 1, 0}) {
        SCOPED_TRACE(index);
        ClickTab(dlg, index);
        EXPECT_EQ(VisiblePage(rig), index);
        PumpPostedMessages();  // the window serves the header request from its queue
        EXPECT_EQ(dlg.HeaderPage(), index);
        EXPECT_EQ(dlg.HeaderImage().pixelColor(5, 5), SettingsRig::HeaderColour(index));
    }
    // Clicking the tab shown changes no page but loads its header again.
    const int loads = dlg.HeaderLoads();
    ClickTab(dlg, 0);
    PumpPostedMessages();
    EXPECT_EQ(VisiblePage(rig), 0);
    EXPECT_EQ(dlg.HeaderLoads(), loads + 1);
    // The header is drawn where the window shows it.
    const QImage shown = dlg.Face()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(kHeaderX + 10, kHeaderY + 10), SettingsRig::HeaderColour(0));
}

TEST(SettingsWindow, TheAboutPageNamesTheSuitesOwnVersion) {
    SettingsRig rig;
    rig.Open();
    const CSettingsPage& about = rig.ShowPage(7);
    const std::string title = about.GetDlgItemText(IDC_ABOUT_TITLE);
    EXPECT_EQ(title, std::string("Brevilune v") + SuiteVersion() + " Alpha Build for Linux");
    EXPECT_NE(std::string(SuiteVersion()), "") << "the build gave the programs no version";
}

TEST(SettingsWindow, TheAgentsPageRequestsOpenTheirPage) {
    SettingsRig rig;
    CBrevSettingsDlg& dlg = rig.Open();
    const std::pair<UINT, int> requests[] = {
        {WM_SETTINGS_SHOW_APPEARANCE, 1}, {WM_SETTINGS_SHOW_ABOUT, 7}, {WM_SETTINGS_SHOW_HOME, 0}};
    for (const auto& [message, page] : requests) {
        SCOPED_TRACE(page);
        dlg.PostMessage(message);
        PumpPostedMessages();
        EXPECT_EQ(VisiblePage(rig), page);
        EXPECT_EQ(Bar(dlg)->currentIndex(), page);
        EXPECT_EQ(dlg.HeaderPage(), page);
    }
}

TEST(SettingsWindow, ApplyAsksTheAgentToReloadAndCloses) {
    SettingsRig rig;
    rig.peers.AddWindow("Brev3.0");
    CBrevSettingsDlg& dlg = rig.Open();
    EXPECT_EQ(RunUntil(dlg, [&dlg] { QTest::mouseClick(dlg.GetDlgItem(IDC_APPLY), Qt::LeftButton); }), IDCANCEL);
    ASSERT_EQ(rig.peers.posts.size(), 1u);
    EXPECT_EQ(rig.peers.posts[0].title, "Brev3.0");
    EXPECT_EQ(rig.peers.posts[0].message, WM_AGENT_RELOAD);
    EXPECT_EQ(rig.peers.posts[0].wParam, 0u);
    EXPECT_EQ(rig.peers.posts[0].lParam, 0);
    EXPECT_EQ(dlg.Face(), nullptr);  // the window is gone
}

TEST(SettingsWindow, ApplyWithoutTheAgentPostsNothingAndStillCloses) {
    SettingsRig rig;
    CBrevSettingsDlg& dlg = rig.Open();
    EXPECT_EQ(RunUntil(dlg, [&dlg] { QTest::mouseClick(dlg.GetDlgItem(IDC_APPLY), Qt::LeftButton); }), IDCANCEL);
    EXPECT_TRUE(rig.peers.posts.empty());
    // Escape is Cancel: the window closes without a word to the agent.
    SettingsRig again;
    again.peers.AddWindow("Brev3.0");
    CBrevSettingsDlg& second = again.Open();
    EXPECT_EQ(RunUntil(second, [&second] { QTest::keyClick(second.Face(), Qt::Key_Escape); }), IDCANCEL);
    EXPECT_TRUE(again.peers.posts.empty());
}

// The user changed nothing: opening the window, looking at every page (each
// drawn) and closing it leaves Settings.ini and the agent's profile as they
// were, byte for byte, or absent where they were absent.
TEST(SettingsWindow, OpeningEveryPageAndClosingWritesNothing) {
    const char* files[] = {
        nullptr,
        "[Settings]\nSkinName=Nocturne.ini\n",
        "[Settings]\nSkinName=Gone.ini\nSkinCurSel=1\nAlpha=225\nShowTime=30\nFadeSelect=2\nFadeSpeed=7\n"
        "Position=Nowhere\nPos Center=1\nAction=restart\nActionSel=4\n[HotKeys]\nVolup hotkey=577\nVolup WIN=1\n",
    };
    for (const char* file : files) {
        SCOPED_TRACE(file ? file : "no Settings.ini");
        SettingsRig rig;
        if (file) rig.WriteSettings(file);
        rig.WriteProfile("[CD_Drives]\nCD Drive 0=/dev/sr0\n");
        const std::string profile = test::ReadFile(rig.ProfilePath());
        CBrevSettingsDlg& dlg = rig.Open();
        for (int page = 0; page < CMyTabCtrl::kPageCount; ++page) rig.ShowPage(page).Face()->repaint();
        EXPECT_EQ(RunUntil(dlg, [&dlg] { QTest::keyClick(dlg.Face(), Qt::Key_Escape); }), IDCANCEL);
        if (file) EXPECT_EQ(test::ReadFile(rig.install.file("Settings.ini")), file);
        else EXPECT_FALSE(std::filesystem::exists(rig.install.file("Settings.ini")));
        EXPECT_EQ(test::ReadFile(rig.ProfilePath()), profile);
    }
}

// Another program (the meters, the agent, an editor) writes keys while the
// window is open; the user then changes other things, hotkeys among them.
// Only what the user changed is written: the other program's values stay.
TEST(SettingsWindow, WhatAnotherProgramWroteMeanwhileIsNotPutBack) {
    SettingsRig rig;
    rig.WriteSettings("[Settings]\nSkinName=Nocturne.ini\nAlpha=200\n[HotKeys]\nMute hotkey=120\nMute modifier=2\n");
    rig.Open();
    test::WriteFile(rig.install.file("Settings.ini"),
                    "[Settings]\nSkinName=Daybreak.ini\nAlpha=100\nNotifyDVD=0\n[HotKeys]\nMute hotkey=121\n"
                    "Mute modifier=3\n");
    // Home: a notice box, and the show time moved by a key.
    CSettingsPage& home = rig.ShowPage(0);
    QWidget* box = home.GetDlgItem(IDC_NOTIFY_VOLUME);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    auto* showTime = static_cast<QSlider*>(home.GetDlgItem(IDC_SHOW_TIME));
    showTime->setFocus();
    QTest::keyClick(showTime, Qt::Key_Left);
    // Sound: Update HotKeys with the rows as they were shown.
    CSettingsPage& sound = rig.ShowPage(6);
    QTest::mouseClick(sound.GetDlgItem(IDC_UPDATE_HOTKEYS), Qt::LeftButton);
    const CIni ini(rig.install.file("Settings.ini").c_str());
    EXPECT_EQ(ini.ReadString("Settings", "NotifyVolume"), "0");
    EXPECT_EQ(ini.ReadString("Settings", "ShowTime"), "17");
    EXPECT_EQ(ini.ReadString("Settings", "SkinName"), "Daybreak.ini");
    EXPECT_EQ(ini.ReadString("Settings", "Alpha"), "100");
    EXPECT_EQ(ini.ReadString("Settings", "NotifyDVD"), "0");
    EXPECT_EQ(ini.ReadString("HotKeys", "Mute hotkey"), "121");
    EXPECT_EQ(ini.ReadString("HotKeys", "Mute modifier"), "3");
}

TEST(SettingsWindow, DraggedByAnyPointAndTheFooterOpensTheDonationPage) {
    SettingsRig rig;
    CBrevSettingsDlg& dlg = rig.Open();
    QWidget* face = dlg.Face();
    EXPECT_EQ(dlg.SendMessage(WM_NCHITTEST, 0, ScreenParam(face, {5, 5})), HTCAPTION);
    const RECT area = dlg.GetDlgItemRect(IDC_FOOTER_AREA);
    // Outside the footer: a drag, nothing opened.
    QTest::mouseClick(face, Qt::LeftButton, {}, QPoint(area.right + 20, area.top + 5));
    EXPECT_TRUE(rig.urls.opened.empty());
    QTest::mouseMove(face, QPoint(area.left + 10, area.top + 10));
    EXPECT_EQ(face->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(face, Qt::LeftButton, {}, QPoint(area.left + 10, area.top + 10));
    EXPECT_EQ(rig.urls.opened, std::vector<std::string>{kDonateAddress});
    // The edge itself is outside.
    QTest::mouseClick(face, Qt::LeftButton, {}, QPoint(area.left, area.top + 10));
    EXPECT_EQ(rig.urls.opened.size(), 1u);
    QTest::mouseMove(face, QPoint(area.right + 20, area.top + 5));
    EXPECT_EQ(face->cursor().shape(), Qt::ArrowCursor);
}

TEST(SettingsWindow, TheThreeLinksOpenTheirAddresses) {
    SettingsRig rig;
    CBrevSettingsDlg& dlg = rig.Open();
    for (const int id : {IDC_HOMEPAGE_LINK, IDC_EMAIL_LINK, IDC_DONATE_LINK})
        QTest::mouseClick(dlg.GetDlgItem(id), Qt::LeftButton);
    EXPECT_EQ(rig.urls.opened, (std::vector<std::string>{kHomepageAddress, kEmailAddress, kDonateAddress}));
    EXPECT_TRUE(dlg.Link(IDC_EMAIL_LINK).GetVisited());
    EXPECT_EQ(dlg.GetDlgItemText(IDC_EMAIL_LINK), "Send a email to Author");
}

TEST(SettingsWindow, GlassOnlyWhenTheDesktopIsComposited) {
    SettingsRig plain;
    EXPECT_FALSE(GlassActive(plain.Open()));
    SettingsRig glass;
    glass.compositor.enabled = true;
    CBrevSettingsDlg& dlg = glass.Open();
    EXPECT_TRUE(GlassActive(dlg));
    // The margin shows the desktop through; the page area stays opaque.
    const QImage shown = dlg.Face()->grab().toImage();
    EXPECT_LT(shown.pixelColor(3, 200).alpha(), 255);
    const RECT inner = dlg.GetDlgItemRect(IDC_GLASS_MARKER);
    EXPECT_EQ(shown.pixelColor(inner.left + 2, inner.bottom - 3).alpha(), 255);
}

TEST(SettingsStartup, ASecondStartSendsTheFirstWindowForward) {
    SettingsRig rig;
    rig.peers.AddWindow("Brevilune Settings");
    EXPECT_FALSE(rig.app.InitInstance());
    ASSERT_EQ(rig.peers.posts.size(), 1u);
    EXPECT_EQ(rig.peers.posts[0].message, WM_SETTINGS_COME_FORWARD);
    EXPECT_TRUE(rig.boxes.shown.empty());
}

TEST(SettingsStartup, OutsideTheNtFamilyItSaysSoAndEnds) {
    SettingsRig rig;
    const test::ScopedEnv older("BREVILUNE_WINVER", "1:4.10");
    EXPECT_FALSE(rig.app.InitInstance());
    ASSERT_EQ(rig.boxes.shown.size(), 1u);
    EXPECT_EQ(rig.boxes.shown[0].text,
              "This version of Brevilune is only for Windows XP/Vista and above.\n\nNow Exiting.");
    EXPECT_EQ(rig.boxes.shown[0].caption, "BrevSettings");
}

}  // namespace
}  // namespace brev
