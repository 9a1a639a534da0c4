// The Appearance page: the skin list and what choosing a skin writes and
// shows, the position buttons, skin sounds, and a stored choice that no
// longer names a skin.

#include <QListWidget>

#include "settings/appearance_dlg.h"
#include "settings/dialog_templates.h"
#include "tests/unit/settings/settings_rig.h"

namespace brev {
namespace {

using namespace settings_ui;
using test::SettingsRig;
using test::TempDir;
using test::WriteFile;

// Each test builds a fresh SettingsRig, so nothing written by one test is seen by another. Open
// writes the given settings text only when it is non-empty, then opens the dialog and takes page
// index 1 as the Appearance page.
class AppearancePage : public ::testing::Test {
protected:
    CApearenceDlg& Open(const std::string& file = "") {
        if (!file.empty()) rig.WriteSettings(file);
        rig.Open();
        return static_cast<CApearenceDlg&>(rig.Page(1));
    }
    // Clicks the centre of the row's visible rectangle inside the viewport. The choice then goes
    // through the list's own mouse handling, as a user's click does, and the write-back code runs;
    // setting the current row directly would not show that.
    void SelectRow(CApearenceDlg& page, int row) {
        auto* list = static_cast<QListWidget*>(page.GetDlgItem(IDC_SKIN_LIST));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }
    SettingsRig rig;
};

TEST_F(AppearancePage, ListsTheSkinFilesByTitle) {
    CApearenceDlg& page = Open();
    CListBox list = page.GetListBox(IDC_SKIN_LIST);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetText(0), "Daybreak");
    EXPECT_EQ(list.GetText(1), "Nocturne");
    // Titles and file names come back in the same order, so row i of the list names file i of
    // SkinFiles.
    EXPECT_EQ(page.SkinFiles(), (std::vector<std::string>{"Daybreak.ini", "Nocturne.ini"}));
}

TEST_F(AppearancePage, ChoosingASkinWritesItAndShowsItsDescriptionPreviewAndLinks) {
    // The file starts on Daybreak at index 0, so selecting row 1 is a real change.
    CApearenceDlg& page = Open("[Settings]\nSkinName=Daybreak.ini\nSkinCurSel=0\n");
    SelectRow(page, 1);
    EXPECT_EQ(rig.Read("SkinName"), "Nocturne.ini");
    // Both the file name and the row index are written on a choice.
    EXPECT_EQ(rig.Read("SkinCurSel"), "1");
    EXPECT_EQ(page.Description().GetWindowText(),
              "Skin Name: Nocturne\nAuthor: Nocturne Author\nComment: The Nocturne look");
    EXPECT_EQ(page.PreviewPath(), rig.install.path() + "/Skins/Nocturne/preview.png");
    ASSERT_FALSE(page.Preview().isNull());
    // The preview fills its frame on screen.
    const QImage shown = page.Face()->grab().toImage();
    const RECT frame = page.GetDlgItemRect(IDC_PREVIEW_FRAME);
    // One pixel at the frame's centre stands for the whole preview. With a frame from left 10 to
    // right 110 and top 20 to bottom 80, the pixel read is (60, 50).
    EXPECT_EQ(shown.pixelColor((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2), QColor(10, 20, 40));
    EXPECT_TRUE(page.WebsiteLink().IsWindowEnabled());
    EXPECT_EQ(page.WebsiteLink().GetLinkAddress(), "https://nocturne.example.org/");
    EXPECT_TRUE(page.EmailLink().IsWindowEnabled());
    EXPECT_EQ(page.EmailLink().GetLinkAddress(), "mailto:night@example.org");

    // A skin without a website or e-mail: both links greyed out.
    SelectRow(page, 0);
    // Going back to row 0 writes both keys again. The preview then changes to Daybreak's colour,
    // read through the same frame rectangle.
    EXPECT_EQ(rig.Read("SkinName"), "Daybreak.ini");
    EXPECT_EQ(rig.Read("SkinCurSel"), "0");
    EXPECT_FALSE(page.WebsiteLink().IsWindowEnabled());
    EXPECT_FALSE(page.EmailLink().IsWindowEnabled());
    EXPECT_EQ(page.Face()->grab().toImage().pixelColor((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2),
              QColor(250, 200, 120));
}

TEST_F(AppearancePage, OpeningSelectsTheSkinInUseAndWritesNothing) {
    // SkinCurSel says 0, but skins came and went since: the name wins and
    // nothing about the skin in use changes, SkinCurSel included.
    CApearenceDlg& page = Open("[Settings]\nSkinName=Nocturne.ini\nSkinCurSel=0\n");
    // SkinCurSel says 0, but the stored name is found at row 1, and the name decides.
    EXPECT_EQ(page.GetListBox(IDC_SKIN_LIST).GetCurSel(), 1);
    EXPECT_EQ(page.Description().GetWindowText(),
              "Skin Name: Nocturne\nAuthor: Nocturne Author\nComment: The Nocturne look");
    EXPECT_EQ(rig.Read("SkinName"), "Nocturne.ini");
    // Selecting the skin on opening writes nothing, so the stale index 0 survives.
    EXPECT_EQ(rig.Read("SkinCurSel"), "0");
}

TEST_F(AppearancePage, AStoredChoiceNamingNoSkinSelectsNothingAndWritesNothing) {
    CApearenceDlg& page = Open("[Settings]\nSkinName=Gone.ini\nSkinCurSel=7\n");
    // LB_ERR means no row is selected.
    EXPECT_EQ(page.GetListBox(IDC_SKIN_LIST).GetCurSel(), LB_ERR);
    EXPECT_EQ(rig.Read("SkinName"), "Gone.ini");
    EXPECT_EQ(rig.Read("SkinCurSel"), "7");
    EXPECT_EQ(page.Description().GetWindowText(), "");
    EXPECT_TRUE(page.Preview().isNull());
    // The first run: no choice stored, the default skin (the first in name
    // order) is the one the agent shows; selected, not written.
    SettingsRig fresh;
    // There is an index but no SkinName, and row 0 is chosen all the same: without a name the
    // index is ignored.
    fresh.WriteSettings("[Settings]\nSkinCurSel=1\n");
    fresh.Open();
    EXPECT_EQ(fresh.Page(1).GetListBox(IDC_SKIN_LIST).GetCurSel(), 0);
    EXPECT_EQ(fresh.Read("SkinName"), "(absent)");
    EXPECT_EQ(fresh.Read("SkinCurSel"), "1");
}

// The agent places its popups by the Position word, in the letter cases it
// knows; the five keys of the buttons are the settings program's own notes.
TEST_F(AppearancePage, TheButtonShownIsThePositionWordInForce) {
    const struct {
        const char* file;
        // Zero matches none of the button ids, so the loop below expects every button unchecked.
        int checked;  // 0: none
    } cases[] = {
        {"[Settings]\nPosition=BottomRight\nPos TopLeft=1\n", IDC_POS_BOTTOM_RIGHT},
        {"[Settings]\nPosition=BOTTTOMLEFT\n", IDC_POS_BOTTOM_LEFT},
        {"[Settings]\nPosition=center\n", IDC_POS_CENTER},
        {"[Settings]\nPos BottomRight=1\n", 0},
        {"[Settings]\nPosition=Somewhere\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Settings are read on Open, so each case needs its own rig and file.
        SettingsRig one;
        one.WriteSettings(c.file);
        one.Open();
        CSettingsPage& page = one.Page(1);
        // All five buttons are checked each time, so exactly the expected one, or none, is on. In
        // the first case the Position word wins over the stale Pos TopLeft key.
        for (const int id : {IDC_POS_TOP_LEFT, IDC_POS_TOP_RIGHT, IDC_POS_BOTTOM_LEFT, IDC_POS_BOTTOM_RIGHT, IDC_POS_CENTER})
            EXPECT_EQ(page.IsDlgButtonChecked(id), id == c.checked ? BST_CHECKED : BST_UNCHECKED) << id;
    }
}

TEST_F(AppearancePage, PositionButtonsWriteAllFiveKeysAndTheWord) {
    // The page opens on BottomRight. The table starts at TopLeft, so the first click is a change.
    CApearenceDlg& page = Open("[Settings]\nPosition=BottomRight\n");
    EXPECT_EQ(page.IsDlgButtonChecked(IDC_POS_BOTTOM_RIGHT), BST_CHECKED);
    const std::tuple<int, const char*, const char*> table[] = {
        {IDC_POS_TOP_LEFT, "Pos TopLeft", "TopLeft"},          {IDC_POS_TOP_RIGHT, "Pos TopRight", "TopRight"},
        {IDC_POS_CENTER, "Pos Center", "Center"},              {IDC_POS_BOTTOM_LEFT, "Pos BottomLeft", "BottomLeft"},
        {IDC_POS_BOTTOM_RIGHT, "Pos BottomRight", "BottomRight"},
    };
    for (const auto& [id, key, word] : table) {
        SCOPED_TRACE(word);
        // The click lands near the left edge at half the button's height, inside the button.
        QTest::mouseClick(page.GetDlgItem(id), Qt::LeftButton, {}, QPoint(6, page.GetDlgItem(id)->height() / 2));
        EXPECT_EQ(page.IsDlgButtonChecked(id), BST_CHECKED);
        // Every click rewrites all five keys: "1" for the clicked button and "0" for the other
        // four.
        for (const auto& [otherId, otherKey, otherWord] : table) EXPECT_EQ(rig.Read(otherKey), otherId == id ? "1" : "0");
        EXPECT_EQ(rig.Read("Position"), word);
    }
}

TEST_F(AppearancePage, SkinSoundsBox) {
    CApearenceDlg& page = Open("[Settings]\nPlaySounds=1\n");
    EXPECT_EQ(page.IsDlgButtonChecked(IDC_PLAY_SOUNDS), BST_CHECKED);
    // Each click flips the box and writes it at once, first "0", then "1".
    QTest::mouseClick(page.GetDlgItem(IDC_PLAY_SOUNDS), Qt::LeftButton, {}, QPoint(6, 8));
    EXPECT_EQ(rig.Read("PlaySounds"), "0");
    QTest::mouseClick(page.GetDlgItem(IDC_PLAY_SOUNDS), Qt::LeftButton, {}, QPoint(6, 8));
    EXPECT_EQ(rig.Read("PlaySounds"), "1");
}

TEST(AppearancePageInstalled, ListsTheUsersSkinsAmongTheShippedOnesAndWritesToTheUsersFile) {
    SettingsRig rig;  // its folder stands for the installed, shipped one
    TempDir home;
    SettingsServices services{rig.services};
    // Settings go under the temporary home's config folder and user skins under its data side. The
    // rig's folder plays the installed one.
    services.paths = SuitePaths(rig.install.path(), home.file("config/brevilune"), home.file("data/brevilune"));
    const std::string userSkins = services.paths.UserSkinFolder(SkinKind::Agent);
    std::filesystem::create_directories(userSkins);
    WriteFile(userSkins + "/Aurora.ini", test::SkinIni("Aurora", "", ""));
    // The user's own Nocturne takes the shipped one's place in the list.
    WriteFile(userSkins + "/Nocturne.ini", test::SkinIni("Mine", "", ""));
    test::WritePicture(userSkins + "/Mine/preview.png", QColor(0, 160, 90));

    CBrevSettingsApp app{services};
    app.OpenSettings();
    CBrevSettingsDlg dlg(app);
    // The app keeps the dialog as its main window. It is cleared at the end because dlg, declared
    // after app, is destroyed first.
    app.SetMainWnd(&dlg);
    ASSERT_TRUE(dlg.Create());
    dlg.Face()->show();
    // The window must be exposed before grab() can render the preview.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.Face()));
    auto& page = static_cast<CApearenceDlg&>(dlg.TabCtrl().Page(1));
    CListBox list = page.GetListBox(IDC_SKIN_LIST);
    // There are three entries, not four: Aurora is the user's, Daybreak is shipped, and the user's
    // Nocturne replaces the shipped one. The list is in name order.
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetText(0), "Aurora");
    EXPECT_EQ(list.GetText(1), "Daybreak");
    EXPECT_EQ(list.GetText(2), "Nocturne");

    auto* widget = static_cast<QListWidget*>(page.GetDlgItem(IDC_SKIN_LIST));
    QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, widget->visualItemRect(widget->item(2)).center());
    EXPECT_EQ(page.Description().GetWindowText(), "Skin Name: Mine\nAuthor: Mine Author\nComment: The Mine look");
    // The preview comes from the user's folder, in a subfolder named by the skin's title, Mine,
    // not by its file name.
    EXPECT_EQ(page.PreviewPath(), userSkins + "/Mine/preview.png");
    const RECT frame = page.GetDlgItemRect(IDC_PREVIEW_FRAME);
    EXPECT_EQ(page.Face()->grab().toImage().pixelColor((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2),
              QColor(0, 160, 90));
    // The choice lands in the user's settings file, not beside the programs.
    EXPECT_EQ(CIni(home.file("config/brevilune/Settings.ini").c_str()).ReadString("Settings", "SkinName"),
              "Nocturne.ini");
    // The install folder gets no Settings.ini at all.
    EXPECT_FALSE(std::filesystem::exists(rig.install.file("Settings.ini")));
    app.SetMainWnd(nullptr);
}

}  // namespace
}  // namespace brev
