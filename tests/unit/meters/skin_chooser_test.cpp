// The skin chooser on the meters' fakes: its list, what browsing shows, OK
// and Cancel, a stale or missing selection, a skin without [About], its
// links, its glass frame, and the meters reloading with what it chose.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/glass/glass_frame.h"
#include "common/settings/settings.h"
#include "meters/chooser/skin_dlg.h"
#include "meters/chooser/skin_dlg_template.h"
#include "meters/meters_texts.h"
#include "meters/skin/meter_skin.h"
#include "platform/compositor/compositor.h"
#include "platform/shell/url_opener.h"
#include "tests/support/images/test_images.h"
#include "tests/unit/meters/meters_rig.h"

namespace brev::meters::test {
namespace {

// The donate address handed to every chooser this fixture builds; the links test expects it as the
// third address opened, after the skin's website and mail link.
constexpr char kDonate[] = "https://donate.example.org/meters";

// A meter skin with an [About] section, or none when `name` is empty.
std::string SkinWithAbout(const std::string& name, const std::string& website, const std::string& email) {
    // The rig's test skin is cut just before its [About] header, so the result never holds two
    // [About] sections; with no header, find gives npos and substr keeps the whole text.
    std::string text = MetersRig::TestSkin();
    text = text.substr(0, text.find("[About]"));
    // An empty name returns the skin with no [About] at all, which is how Plain.ini ends up with
    // no description, preview or links.
    if (name.empty()) return text;
    // Every field comes from the name: "Classic" gives Author=Classic Author, Comment=The Classic
    // look and Preview=Classic\preview.png, the exact strings the description and preview tests
    // expect.
    text += "[About]\nName=" + name + "\nAuthor=" + name + " Author\nComment=The " + name + " look\nPreview=" + name +
            "\\preview.png\n";
    // Website and Email lines are written only when given, so an empty argument leaves that key
    // out of the section.
    if (!website.empty()) text += "Website=" + website + "\n";
    if (!email.empty()) text += "Email=" + email + "\n";
    return text;
}

// Each test gets a fresh rig holding Classic.ini, with a full [About], links and a preview, and
// Plain.ini, with none, beside the rig's Test.ini, plus three entries that the list must skip.
class SkinChooser : public ::testing::Test {
protected:
    SkinChooser() {
        rig.WriteSkin("Classic.ini", SkinWithAbout("Classic", "https://classic.example.org/", "classic@example.org"));
        rig.WriteSkin("Plain.ini", SkinWithAbout("", "", ""));
        // Only Classic gets a preview picture; its solid 200,40,40 is the colour the browsing test
        // reads back from the middle of the preview frame.
        SavePreview("Classic", QColor(200, 40, 40));
        // A folder whose name ends in .ini, a file of another kind, and a file that only contains
        // .ini in its name: the list test expects none of the three among the skins.
        std::filesystem::create_directories(MeterSkinFilePath(rig.install.path(), "Folder.ini"));  // not a skin
        brev::test::WriteFile(MeterSkinFilePath(rig.install.path(), "notes.txt"), "not a skin");
        brev::test::WriteFile(MeterSkinFilePath(rig.install.path(), "Alpha.ini.bak"), "not a skin either");
    }

    void SavePreview(const std::string& name, const QColor& colour) const {
        // The picture goes in a folder named after the skin inside the skins folder, the place the
        // [About] Preview line and the expected PreviewPath point to.
        const std::string path = MeterSkinsFolder(rig.install.path()) + "/" + name + "/preview.png";
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        brev::test::Solid(60, 40, colour.rgba()).save(QString::fromStdString(path));
    }

    // The program up to its main window, then the chooser created and shown.
    CSkinDlg& Open() {
        // The app is made once per test and kept in the rig, so a second Open builds a new chooser
        // on the same app.
        if (!rig.app) {
            rig.app = std::make_unique<CBrevMetersApp>(rig.services);
            // A skin that is gone ends the program at its start; the chooser
            // still meets one that goes while the meters run.
            rig.app->PrepareStart();
        }
        // Assigning to dlg destroys any earlier chooser; the services give it the fake URL opener,
        // the fake compositor and the donate address, so links and glass are seen through these
        // fakes.
        dlg = std::make_unique<CSkinDlg>(*rig.app, SkinDlgServices{urls, compositor, kDonate});
        EXPECT_TRUE(dlg->Create());
        // The face is shown so that isVisible checks and grab() see the controls as laid out on
        // screen.
        dlg->Face()->show();
        return *dlg;
    }

    // Runs the chooser modally until `action` ends it (or a safety stop
    // returns -7).
    std::intptr_t RunUntil(const std::function<void(CSkinDlg&)>& action) {
        if (!rig.app) {
            rig.app = std::make_unique<CBrevMetersApp>(rig.services);
            // Unlike Open, a failed PrepareStart here fails the test.
            EXPECT_TRUE(rig.app->PrepareStart());
        }
        dlg = std::make_unique<CSkinDlg>(*rig.app, SkinDlgServices{urls, compositor, kDonate});
        CSkinDlg& d = *dlg;
        // The action is queued rather than called, so it runs only once DoModal has entered its
        // own event loop; called directly it would act before the dialog runs, and the run would
        // last until the safety stop.
        QMetaObject::invokeMethod(qApp, [&d, &action] { action(d); }, Qt::QueuedConnection);
        // If the action never closes the dialog, this 10 second timer ends it with -7, so a broken
        // test fails on its result instead of hanging.
        QTimer::singleShot(10000, qApp, [&d] { d.EndDialog(-7); });
        return d.DoModal();
    }

    // Tests find entries by file name rather than by fixed numbers, so the list's name order
    // decides the index; a missing file gives -1.
    static int IndexOf(const CSkinDlg& d, const std::string& file) {
        const auto& files = d.SkinFiles();
        const auto it = std::find(files.begin(), files.end(), file);
        return it == files.end() ? -1 : static_cast<int>(it - files.begin());
    }

    // The user picks entry `index` with the keyboard.
    static void Choose(CSkinDlg& d, int index) {
        // Keys go to the combo box itself: Home moves to the first entry, then one Down per step,
        // so the chooser's own change handling runs as it would for a user. An index of 0 or -1
        // presses Home only.
        auto* box = static_cast<QComboBox*>(d.GetDlgItem(IDC_SKIN_LIST));
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Home);
        for (int i = 0; i < index; ++i) QTest::keyClick(box, Qt::Key_Down);
    }

    [[nodiscard]] std::string SettingsText() const {
        // The settings file is read raw, so a test can compare the whole text before and after and
        // catch any write at all.
        return brev::test::ReadFile(brev::settings::SettingsFilePath(rig.install.path()));
    }
    [[nodiscard]] std::string Description() const {
        // Read from the control on screen, not from the skin, so it shows what the chooser
        // actually displays.
        return static_cast<QPlainTextEdit*>(dlg->GetDlgItem(IDC_SKIN_DESCRIPTION))->toPlainText().toStdString();
    }

    // Members are destroyed in reverse order, so dlg goes first, then the fakes it was given, then
    // the rig that owns the app it refers to.
    MetersRig rig;
    FakeUrlOpener urls;
    FakeCompositor compositor;
    std::unique_ptr<CSkinDlg> dlg;
};

TEST_F(SkinChooser, TheTemplateIsSoundAndHoldsEveryControl) {
    // The static template must pass TemplateProblems before any control is built; the remaining
    // checks read texts from the created controls, with ids 1 and 2 as OK and Cancel.
    EXPECT_TRUE(TemplateProblems(kSkinDlg).empty());
    EXPECT_STREQ(kSkinDlg.caption, "Change Skin");
    CSkinDlg& d = Open();
    EXPECT_EQ(d.GetDlgItemText(1), "OK");
    EXPECT_EQ(d.GetDlgItemText(2), "Cancel");
    EXPECT_EQ(d.GetDlgItemText(IDC_SELECT_LABEL), "Select Theme");
    EXPECT_EQ(d.GetDlgItemText(IDC_ABOUT_LABEL), "About Theme");
    EXPECT_EQ(d.GetDlgItemText(IDC_PREVIEW_LABEL), "Preview");
    EXPECT_EQ(d.GetDlgItemText(IDC_DONATE_LINK), "Donate Brevilune");
    EXPECT_EQ(d.GetDlgItemText(IDC_SKIN_WEBSITE), "Skin Author Website");
    EXPECT_EQ(d.GetDlgItemText(IDC_SKIN_EMAIL), "Skin Author Email");
    // The glass marker and preview frame stay hidden; they only give rectangles, which the glass
    // and browsing tests read.
    EXPECT_FALSE(d.GetDlgItem(IDC_GLASS_MARKER)->isVisible());
    EXPECT_FALSE(d.GetDlgItem(IDC_PREVIEW_FRAME)->isVisible());
    EXPECT_TRUE(d.GetDlgItem(IDC_SELECT_LABEL)->font().bold());
    // Dragged by any point that is not a control.
    EXPECT_EQ(d.SendMessage(WM_NCHITTEST, 0, 0), HTCAPTION);
}

TEST_F(SkinChooser, ListsTheSkinFilesByTitleAndOpensOnTheSkinInUse) {
    CSkinDlg& d = Open();
    // In name order; folders and other files are no skins.
    EXPECT_EQ(d.SkinFiles(), (std::vector<std::string>{"Classic.ini", "Plain.ini", "Test.ini"}));
    // Each entry is the file name without .ini at the same index as SkinFiles, e.g. entry 0
    // "Classic" against "Classic.ini".
    const CComboBox list = d.GetComboBox(IDC_SKIN_LIST);
    ASSERT_EQ(list.GetCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(list.GetLBText(i) + ".ini", d.SkinFiles()[static_cast<std::size_t>(i)]) << "the title, in the same place";
    // On opening, the selection follows the skin in use, Test.ini in a fresh rig.
    EXPECT_EQ(list.GetCurSel(), IndexOf(d, "Test.ini"));
    EXPECT_EQ(d.SelectedFile(), "Test.ini");
}

TEST_F(SkinChooser, BrowsingShowsEachSkinsDescriptionPreviewAndLinksAndWritesNothing) {
    // Captured before the chooser opens, so the last check proves that browsing wrote nothing.
    const std::string before = SettingsText();
    CSkinDlg& d = Open();
    Choose(d, IndexOf(d, "Classic.ini"));
    EXPECT_EQ(d.SelectedFile(), "Classic.ini");
    // Three labelled lines from Name, Author and Comment, with no trailing newline.
    EXPECT_EQ(Description(), "Skin Name: Classic\nAuthor: Classic Author\nComment: The Classic look");
    EXPECT_EQ(d.PreviewPath(), MeterSkinsFolder(rig.install.path()) + "/Classic/preview.png");
    ASSERT_FALSE(d.Preview().isNull());
    // The preview fills its frame on screen.
    const QImage shown = d.Face()->grab().toImage();
    // The sampled point is the centre of the frame's rectangle in face coordinates, e.g. a frame
    // from 10 to 70 across is read at 40.
    const RECT frame = d.GetDlgItemRect(IDC_PREVIEW_FRAME);
    EXPECT_EQ(shown.pixelColor((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2), QColor(200, 40, 40));
    EXPECT_TRUE(d.WebsiteLink().IsWindowEnabled());
    EXPECT_EQ(d.WebsiteLink().GetLinkAddress(), "https://classic.example.org/");
    EXPECT_TRUE(d.EmailLink().IsWindowEnabled());
    // The mail link is the Email value with mailto: put before it, while the website is kept as
    // written.
    EXPECT_EQ(d.EmailLink().GetLinkAddress(), "mailto:classic@example.org");

    // Only the chooser's own store followed; nothing else moved.
    EXPECT_EQ(d.ShownSkin().GetFilePath(), MeterSkinFilePath(rig.install.path(), "Classic.ini"));
    // The app's skin is still Test.ini: browsing loads each skin only into the chooser's
    // ShownSkin.
    EXPECT_EQ(rig.app->m_meterSkin.GetFilePath(), MeterSkinFilePath(rig.install.path(), "Test.ini"));
    EXPECT_EQ(SettingsText(), before);
}

TEST_F(SkinChooser, ASkinWithoutAboutShowsBareLabelsNoPreviewAndNoLinks) {
    CSkinDlg& d = Open();
    // Classic is chosen first, so Plain's empty fields have to clear what Classic filled in, not
    // merely start empty.
    Choose(d, IndexOf(d, "Classic.ini"));
    Choose(d, IndexOf(d, "Plain.ini"));
    // The labels stay, each followed by an empty value.
    EXPECT_EQ(Description(), "Skin Name: \nAuthor: \nComment: ");
    EXPECT_TRUE(d.Preview().isNull());
    EXPECT_FALSE(d.WebsiteLink().IsWindowEnabled());
    EXPECT_FALSE(d.EmailLink().IsWindowEnabled());
}

TEST_F(SkinChooser, OkWritesTheChoiceAndPointsTheMetersAtIt) {
    const std::intptr_t result = RunUntil([](CSkinDlg& d) {
        Choose(d, IndexOf(d, "Classic.ini"));
        // Clicking OK inside the queued action ends the modal loop, so RunUntil returns IDOK
        // rather than the -7 of the safety stop.
        QTest::mouseClick(d.GetDlgItem(1), Qt::LeftButton);
    });
    EXPECT_EQ(result, IDOK);
    // dlg still holds the ended chooser after DoModal, so its list can be read here.
    const int index = IndexOf(*dlg, "Classic.ini");
    const CIni stored(settings::SettingsFilePath(rig.install.path()).c_str());
    // Both the file name and its list position are stored, and by the time the chooser returns the
    // meters' skin is already the chosen file.
    EXPECT_EQ(stored.ReadString(settings::kSectionMeterSettings, "SkinName", ""), "Classic.ini");
    EXPECT_EQ(rig.ReadMeterSetting("SkinCurSel"), index);
    EXPECT_EQ(rig.app->m_meterSkin.GetFilePath(), MeterSkinFilePath(rig.install.path(), "Classic.ini"));
}

TEST_F(SkinChooser, CancelWritesNothingWhateverWasBrowsed) {
    const std::string before = SettingsText();
    const std::intptr_t result = RunUntil([](CSkinDlg& d) {
        Choose(d, IndexOf(d, "Classic.ini"));
        // Cancel comes after browsing to another skin, so any write made while browsing would show
        // up below.
        QTest::mouseClick(d.GetDlgItem(2), Qt::LeftButton);
    });
    EXPECT_EQ(result, IDCANCEL);
    // The settings text is unchanged byte for byte, and the meters keep Test.ini.
    EXPECT_EQ(SettingsText(), before);
    EXPECT_EQ(rig.app->m_meterSkin.GetFilePath(), MeterSkinFilePath(rig.install.path(), "Test.ini"));
}

TEST_F(SkinChooser, ASelectionThatNamesNoEntryShowsNothingAndOkWritesNothing) {
    // The skin in use is gone and the stored position is past the list.
    rig.WriteMeterSettings("SkinName=Gone.ini\nSkinCurSel=7\n");
    const std::string before = SettingsText();
    CSkinDlg& d = Open();
    // Neither Gone.ini nor position 7 names one of the three entries, so the box has no selection
    // (CB_ERR), SelectedIndex reports -1, and the description, preview and links stay blank.
    EXPECT_EQ(d.GetComboBox(IDC_SKIN_LIST).GetCurSel(), CB_ERR);
    EXPECT_EQ(d.SelectedIndex(), -1);
    EXPECT_EQ(Description(), "");
    EXPECT_TRUE(d.Preview().isNull());
    EXPECT_FALSE(d.WebsiteLink().IsWindowEnabled());
    EXPECT_FALSE(d.EmailLink().IsWindowEnabled());
    // Destroyed here, ahead of RunUntil, which builds its own chooser on the same app.
    dlg.reset();

    // With no selection, OK ends the dialog as IDCANCEL and writes nothing.
    EXPECT_EQ(RunUntil([](CSkinDlg& c) { QTest::mouseClick(c.GetDlgItem(1), Qt::LeftButton); }), IDCANCEL);
    EXPECT_EQ(SettingsText(), before) << "no empty or foreign name written";
}

TEST_F(SkinChooser, TheSkinInUseWinsOverAStalePosition) {
    // The position was written before skins came and went.
    rig.WriteMeterSettings("SkinName=Plain.ini\nSkinCurSel=99\n");
    // Plain.ini is in the list, so the chooser opens on it and position 99 plays no part.
    CSkinDlg& d = Open();
    EXPECT_EQ(d.SelectedFile(), "Plain.ini");
    dlg.reset();
    // With no name the meters show the default skin, the first in name
    // order: that is the one in use, whatever the stored position says.
    rig.WriteMeterSettings("SkinCurSel=1\n");
    CSkinDlg& again = Open();
    // Position 1 would be Plain.ini; the chooser still picks index 0, Classic.ini here.
    EXPECT_EQ(again.SelectedIndex(), 0);
    EXPECT_EQ(again.SelectedFile(), again.SkinFiles().front());
}

TEST_F(SkinChooser, AnEmptyFolderListsNothing) {
    // Removing the whole skins folder, Test.ini included, leaves nothing to list; the chooser
    // still opens, with an empty box, no selection and blank fields.
    std::filesystem::remove_all(MeterSkinsFolder(rig.install.path()));
    CSkinDlg& d = Open();
    EXPECT_EQ(d.GetComboBox(IDC_SKIN_LIST).GetCount(), 0);
    EXPECT_EQ(d.SelectedIndex(), -1);
    EXPECT_EQ(Description(), "");
    EXPECT_FALSE(d.WebsiteLink().IsWindowEnabled());
}

TEST_F(SkinChooser, TheLinksOpenTheirAddresses) {
    CSkinDlg& d = Open();
    Choose(d, IndexOf(d, "Classic.ini"));
    // The fake opener records addresses in call order, so the expected list shows that the
    // website, mail and donate links each opened their own address once.
    for (const int id : {IDC_SKIN_WEBSITE, IDC_SKIN_EMAIL, IDC_DONATE_LINK})
        QTest::mouseClick(d.GetDlgItem(id), Qt::LeftButton);
    EXPECT_EQ(urls.opened,
              (std::vector<std::string>{"https://classic.example.org/", "mailto:classic@example.org", kDonate}));
}

TEST_F(SkinChooser, ALinkToAnythingButTheWebOrMailIsRefused) {
    // Classic.ini is rewritten over the fixture's copy with a file: address as its website and no
    // email.
    rig.WriteSkin("Classic.ini", SkinWithAbout("Classic", "file:///etc/passwd", ""));
    CSkinDlg& d = Open();
    Choose(d, IndexOf(d, "Classic.ini"));
    QTest::mouseClick(d.GetDlgItem(IDC_SKIN_WEBSITE), Qt::LeftButton);
    EXPECT_TRUE(urls.opened.empty());
    ASSERT_EQ(rig.boxes.shown.size(), 1u);
    // Nothing reached the opener; one message box was shown instead, and rfind at position 0
    // checks that its text begins with the hyperlink's warning prefix.
    EXPECT_EQ(rig.boxes.shown[0].text.rfind(CHyperLink::kWarningPrefix, 0), 0u);
}

TEST_F(SkinChooser, GlassOnlyWhenTheDesktopIsComposited) {
    // Open is called twice with the compositor off, each call replacing the chooser; the corner
    // pixel at 3,3 is fully opaque.
    EXPECT_FALSE(GlassActive(Open()));
    EXPECT_EQ(Open().Face()->grab().toImage().pixelColor(3, 3).alpha(), 255);
    // The fake compositor is switched on before the third Open, so only that chooser takes glass.
    compositor.enabled = true;
    CSkinDlg& d = Open();
    EXPECT_TRUE(GlassActive(d));
    const QImage shown = d.Face()->grab().toImage();
    // Saved to the test output folder to be looked at by eye; no check reads it back.
    shown.save(QString::fromStdString(std::string(BREV_TEST_OUTPUT_DIR) + "/meters-skin-chooser-glass.png"));
    EXPECT_LT(shown.pixelColor(3, 3).alpha(), 255) << "the margin shows the desktop through";
    const RECT inner = d.GetDlgItemRect(IDC_GLASS_MARKER);
    // Near the bottom-left corner inside the marker's rectangle the face stays opaque, so only the
    // margin outside it lets the desktop through.
    EXPECT_EQ(shown.pixelColor(inner.left + 3, inner.bottom - 4).alpha(), 255);
}

TEST_F(SkinChooser, ChangeSkinInTheMenuRunsTheChooserAndTheMetersTakeItsChoice) {
    // Wide.ini has only a back picture, Test\wide.png, a 200 by 30 green solid written just below,
    // and no channel sections.
    rig.WriteSkin("Wide.ini", "[Channels_Back]\nImage=Test\\wide.png\n");
    brev::test::Solid(200, 30, qRgba(90, 200, 90, 255))
        .save(QString::fromStdString(MeterSkinsFolder(rig.install.path()) + "/Test/wide.png"));
    // rig.chooser is what the menu command runs; this one runs a real CSkinDlg modally, picks
    // Wide.ini and clicks OK, with the same queued action and 10 second stop as RunUntil.
    rig.chooser = [this](CBrevMetersApp& app) {
        // The chooser lives on the stack for this one call only.
        CSkinDlg chooser(app, {urls, compositor, kDonate});
        QMetaObject::invokeMethod(
            qApp,
            [&chooser] {
                Choose(chooser, IndexOf(chooser, "Wide.ini"));
                QTest::mouseClick(chooser.GetDlgItem(1), Qt::LeftButton);
            },
            Qt::QueuedConnection);
        QTimer::singleShot(10000, qApp, [&chooser] { chooser.EndDialog(-7); });
        return static_cast<int>(chooser.DoModal());
    };
    ASSERT_TRUE(rig.Start());
    // Under Test.ini the left meter window exists before the change.
    ASSERT_TRUE(rig.dlg->LeftMeter().GetSafeHwnd());
    ASSERT_TRUE(rig.ChooseFromMenu(ID_CHANGE_SKIN));
    EXPECT_EQ(rig.chooserRuns, 1);
    // The main window's last drawing is 200 wide and green at 5,5: the Wide.ini back picture was
    // applied once the chooser returned.
    EXPECT_EQ(rig.Main()->Last()->width, 200);
    EXPECT_EQ(rig.Main()->Last()->surface.pixelColor(5, 5), QColor(90, 200, 90));
    EXPECT_FALSE(rig.dlg->LeftMeter().GetSafeHwnd()) << "the new skin has no channel sections";
    EXPECT_TRUE(rig.dlg->IsSampling());
}

}  // namespace
}  // namespace brev::meters::test
