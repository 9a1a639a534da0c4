// Dialog templates as data: dialog units to pixels, the template checks, and
// the notices a user's actions on each kind of control send to the dialog.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "common/dialog/control_widgets.h"
#include "platform/timer/manual_clock.h"
#include "tests/unit/dialog/recording_dialog.h"

namespace brev {
namespace {

using test::Notice;
using test::RecordingDialog;

// One row per control: id, kind, text, rectangle as x, y, width and height in dialog units, and
// optional flags. The ids are distinct and every rectangle lies inside the 200×150 dialog, so
// TemplateProblems finds nothing here. Edit 1006 ends at x 150, where UpDown 1007 starts.
constexpr ControlTemplate kControls[] = {
    {1001, ControlKind::PushButton, "&Apply", {10, 10, 50, 14}},
    {1002, ControlKind::CheckBox, "Check me", {10, 30, 80, 10}},
    {1003, ControlKind::DropDownList, "", {10, 44, 80, 60}},
    {1004, ControlKind::ListBox, "", {100, 10, 80, 60}},
    {1005, ControlKind::Trackbar, "", {10, 80, 100, 15}},
    {1006, ControlKind::Edit, "5", {120, 80, 30, 12}},
    {1007, ControlKind::UpDown, "", {150, 80, 10, 12}},
    {1008, ControlKind::GroupBox, "Group", {5, 100, 190, 40}},
    {1009, ControlKind::RadioButton, "One", {10, 112, 50, 10}},
    {1010, ControlKind::RadioButton, "Two", {70, 112, 50, 10}},
    {1011, ControlKind::Label, "Hidden", {10, 126, 50, 8}, kCtlHidden},
    {1012, ControlKind::Label, "Disabled", {70, 126, 50, 8}, kCtlDisabled},
};
// Id 900, caption "Test", a 200×150 client area in dialog units, and the rows above.
constexpr DialogTemplate kTemplate{900, "Test", {0, 0, 200, 150}, kControls};

// Each test gets a new dialog that is created, shown and exposed before it starts, so QTest's
// clicks and keys go to mapped widgets.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // ASSERT in SetUp ends the test at once if the window cannot be made or never appears.
        ASSERT_TRUE(dlg.Create());
        dlg.Face()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.Face()));
    }
    // The clock is declared before the dialog because members are built in declaration order and
    // the dialog is given the clock when it is built.
    ManualClock clock;
    RecordingDialog dlg{clock, kTemplate};
};

// MapDialogRect turns x, y, width and height in dialog units into left, top, right and bottom in
// pixels: x and width times base x over 4, y and height times base y over 8, with halves rounded
// up.
TEST(DialogUnits, MapToPixelsWithTheFontsBaseUnits) {
    const DialogBaseUnits six{6, 13};
    // Rounded like the platform: 347 × 6 / 4 = 520.5 → 521; 311 × 13 / 8 = 505.375 → 505.
    EXPECT_EQ(MapDialogRect({0, 0, 347, 311}, six), (RECT{0, 0, 521, 505}));
    // 19×6/4 = 28.5 → 29; 276×13/8 = 448.5 → 449; 60×6/4 = 90; 21×13/8 = 34.125 → 34.
    EXPECT_EQ(MapDialogRect({19, 276, 60, 21}, six), (RECT{29, 449, 29 + 90, 449 + 34}));
    // With units 8×16: 4×8/4 = 8 and 8×16/8 = 16, so the width and height here are 8 and 16.
    EXPECT_EQ(MapDialogRect({4, 8, 4, 8}, DialogBaseUnits{8, 16}), (RECT{8, 16, 16, 32}));
    // The dialog font's base units are the ones the artwork was drawn for.
    const DialogBaseUnits units = CTemplateDialog::BaseUnitsOf(CTemplateDialog::DialogFont());
    EXPECT_EQ(units.x, 6);
    EXPECT_EQ(units.y, 13);
}

// In the bad rows, id 7 appears twice and is reported once. Id 8 starts at x 95 and is 10 wide,
// which reaches 105 and passes the 100-unit edge. Edit 9 has a width of 0. Both rows with id -1
// pass, so -1 may repeat. The problems come back in row order.
TEST(DialogUnits, TemplateProblemsNameDuplicatesAndStrayControls) {
    EXPECT_TRUE(TemplateProblems(kTemplate).empty());
    constexpr ControlTemplate bad[] = {
        {7, ControlKind::Label, "a", {0, 0, 10, 10}},
        {7, ControlKind::Label, "b", {10, 0, 10, 10}},
        {8, ControlKind::Label, "c", {95, 0, 10, 10}},
        {-1, ControlKind::Label, "d", {0, 20, 10, 10}},
        {-1, ControlKind::Label, "e", {0, 30, 10, 10}},
        {9, ControlKind::Edit, "f", {0, 40, 0, 10}},
    };
    // The template is built in place: id 1, an empty caption, 100×100 units.
    const auto problems = TemplateProblems({1, "", {0, 0, 100, 100}, bad});
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_NE(problems[0].find("control 7"), std::string::npos);
    EXPECT_NE(problems[0].find("twice"), std::string::npos);
    EXPECT_NE(problems[1].find("control 8"), std::string::npos);
    EXPECT_NE(problems[1].find("outside"), std::string::npos);
    EXPECT_NE(problems[2].find("no size"), std::string::npos);
}

TEST_F(DialogTest, ControlsStandAtTheirPixelPlacesWithTheirTemplateState) {
    const DialogBaseUnits u = dlg.BaseUnits();
    EXPECT_EQ(dlg.GetClientRect(), MapDialogRect({0, 0, 200, 150}, u));
    for (const ControlTemplate& row : kControls) {
        // The arrows are placed against their edit, not at their own template rectangle, so the
        // test checks them further down.
        if (row.kind == ControlKind::UpDown) continue;  // joins its edit
        SCOPED_TRACE(row.id);
        RECT expected = MapDialogRect(row.rect, u);
        // A closed drop-down list is one line high.
        if (row.kind == ControlKind::DropDownList) expected.bottom = dlg.GetDlgItemRect(row.id).bottom;
        EXPECT_EQ(dlg.GetDlgItemRect(row.id), expected);
    }
    EXPECT_EQ(dlg.GetDlgItemText(1001), "&Apply");
    EXPECT_FALSE(dlg.GetDlgItem(1011)->isVisible());
    EXPECT_TRUE(dlg.GetDlgItem(1012)->isVisible());
    EXPECT_FALSE(dlg.IsDlgItemEnabled(1012));
    // The arrows sit flush against their edit.
    EXPECT_EQ(dlg.GetDlgItemRect(1007).left, dlg.GetDlgItemRect(1006).right);
    // An id that is not in the template gives nullptr.
    EXPECT_EQ(dlg.GetDlgItem(999), nullptr);
}

TEST_F(DialogTest, UserActionsArriveAsCommandAndNotifyCodes) {
    QTest::mouseClick(dlg.GetDlgItem(1001), Qt::LeftButton);
    QTest::mouseClick(dlg.GetDlgItem(1002), Qt::LeftButton);
    EXPECT_EQ(dlg.IsDlgButtonChecked(1002), BST_CHECKED);
    QTest::mouseClick(dlg.GetDlgItem(1010), Qt::LeftButton);
    // The button, the check box and radio 1010 give one BN_CLICKED each, in the order they were
    // clicked.
    const auto clicks = dlg.Of(WM_COMMAND, BN_CLICKED);
    ASSERT_EQ(clicks.size(), 3u);
    EXPECT_EQ(clicks[0].id, 1001);
    EXPECT_EQ(clicks[1].id, 1002);
    EXPECT_EQ(clicks[2].id, 1010);

    CComboBox combo = dlg.GetComboBox(1003);
    combo.AddString("Slow");
    combo.AddString("Fast");
    auto* box = static_cast<QComboBox*>(dlg.GetDlgItem(1003));
    box->setFocus();
    // Down on the focused combo moves the selection to index 1, "Fast", as if the user chose it.
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(combo.GetCurSel(), 1);
    ASSERT_EQ(dlg.Of(WM_COMMAND, CBN_SELCHANGE).size(), 1u);
    EXPECT_EQ(dlg.Of(WM_COMMAND, CBN_SELCHANGE)[0].id, 1003);

    CListBox list = dlg.GetListBox(1004);
    list.AddString("Nocturne");
    list.AddString("Daybreak");
    auto* view = static_cast<QListWidget*>(dlg.GetDlgItem(1004));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(view->item(1)).center());
    EXPECT_EQ(list.GetCurSel(), 1);
    const auto selections = dlg.Of(WM_COMMAND, LBN_SELCHANGE);  // the same code as CBN_SELCHANGE
    // The combo's notice from earlier in this test has the same code, so it is the first entry and
    // the list box's is the second.
    ASSERT_EQ(selections.size(), 2u);
    EXPECT_EQ(selections[1].id, 1004);
}

// The same kinds of change made through the API must leave the notice list without any of the
// codes checked at the end.
TEST_F(DialogTest, ChangesMadeByTheProgramSendNoNotice) {
    CComboBox combo = dlg.GetComboBox(1003);
    combo.AddString("a");
    EXPECT_EQ(combo.SetCurSel(0), 0);
    // An index past the items returns CB_ERR and also clears the selection that was there.
    EXPECT_EQ(combo.SetCurSel(5), CB_ERR);  // outside the items: no selection
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    CListBox list = dlg.GetListBox(1004);
    list.AddString("a");
    EXPECT_EQ(list.SetCurSel(0), 0);
    EXPECT_EQ(list.SetCurSel(3), LB_ERR);
    EXPECT_EQ(list.GetCurSel(), LB_ERR);
    dlg.CheckDlgButton(1002, BST_CHECKED);
    // Checking and then unchecking radio 1009 shows that CheckDlgButton can clear a radio as well
    // as set it.
    dlg.CheckDlgButton(1009, BST_CHECKED);
    dlg.CheckDlgButton(1009, BST_UNCHECKED);
    EXPECT_EQ(dlg.IsDlgButtonChecked(1009), BST_UNCHECKED);
    dlg.GetSliderCtrl(1005).SetRange(1, 25);
    // 30 is above the range 1–25, so the slider keeps 25.
    dlg.GetSliderCtrl(1005).SetPos(30);
    EXPECT_EQ(dlg.GetSliderCtrl(1005).GetPos(), 25);
    dlg.SetDlgItemText(1006, "7");
    EXPECT_TRUE(dlg.Of(WM_COMMAND, BN_CLICKED).empty());
    EXPECT_TRUE(dlg.Of(WM_COMMAND, CBN_SELCHANGE).empty());
    EXPECT_TRUE(dlg.Of(WM_COMMAND, LBN_SELCHANGE).empty());
    EXPECT_TRUE(dlg.Of(WM_COMMAND, EN_CHANGE).empty());
    EXPECT_TRUE(dlg.Of(WM_HSCROLL, TB_ENDTRACK).empty());
}

TEST_F(DialogTest, TrackbarReportsEveryPaintAndTheUsersMoves) {
    CSliderCtrl slider = dlg.GetSliderCtrl(1005);
    slider.SetRange(1, 25);
    slider.SetPos(10);
    // Clearing drops whatever the range and position calls may have recorded, so the count below
    // sees only the repaint.
    dlg.notices.clear();
    // repaint() paints at once rather than queueing, so its NM_CUSTOMDRAW is already recorded on
    // the next line.
    dlg.GetDlgItem(1005)->repaint();
    EXPECT_EQ(dlg.Of(WM_NOTIFY, NM_CUSTOMDRAW).size(), 1u);
    auto* qslider = static_cast<QSlider*>(dlg.GetDlgItem(1005));
    qslider->setFocus();
    QTest::keyClick(qslider, Qt::Key_Right);
    const auto moves = dlg.Of(WM_HSCROLL, TB_ENDTRACK);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].id, 1005);
    // 10 plus one step to the right. RecordingDialog reads the position from the high word of
    // wParam.
    EXPECT_EQ(moves[0].position, 11);
    // Letting go of the thumb.
    qslider->setSliderDown(true);
    qslider->setSliderDown(false);
    EXPECT_EQ(dlg.Of(WM_NOTIFY, NM_RELEASEDCAPTURE).size(), 1u);
}

TEST_F(DialogTest, UpDownAsksBeforeEachStepAndItsEditShowsThePosition) {
    CSpinButtonCtrl spin = dlg.GetSpinButtonCtrl(1007);
    spin.SetRange32(1, 20);
    spin.SetPos32(5);
    // SetPos32 also writes the position into the edit that goes with the arrows.
    EXPECT_EQ(dlg.GetDlgItemText(1006), "5");
    auto* arrows = dynamic_cast<detail::UpDownWidget*>(dlg.GetDlgItem(1007));
    ASSERT_NE(arrows, nullptr);
    const auto buttons = arrows->findChildren<QToolButton*>();
    ASSERT_EQ(buttons.size(), 2);
    // The arrows are told apart by their arrow type, not by their order among the children.
    QToolButton* up = buttons[0]->arrowType() == Qt::UpArrow ? buttons[0] : buttons[1];
    QToolButton* down = up == buttons[0] ? buttons[1] : buttons[0];
    QTest::mouseClick(up, Qt::LeftButton);
    EXPECT_EQ(spin.GetPos32(), 6);
    EXPECT_EQ(dlg.GetDlgItemText(1006), "6");
    QTest::mouseClick(down, Qt::LeftButton);
    // From now on the dialog answers UDN_DELTAPOS with 1, which refuses the step. The notice is
    // still recorded.
    dlg.refuseSteps = true;
    QTest::mouseClick(down, Qt::LeftButton);
    EXPECT_EQ(spin.GetPos32(), 5);
    const auto steps = dlg.Of(WM_NOTIFY, UDN_DELTAPOS);
    // Each notice holds the position before the step: 5 +1 → 6, 6 −1 → 5, then 5 −1 is refused and
    // the position stays 5.
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0], (Notice{WM_NOTIFY, 1007, UDN_DELTAPOS, 5, +1}));
    EXPECT_EQ(steps[1], (Notice{WM_NOTIFY, 1007, UDN_DELTAPOS, 6, -1}));
    EXPECT_EQ(steps[2], (Notice{WM_NOTIFY, 1007, UDN_DELTAPOS, 5, -1}));
    // At the ends the position stays inside the range.
    dlg.refuseSteps = false;
    // At the top of the range 1–20, one click up leaves both the position and the edit at 20.
    spin.SetPos32(20);
    QTest::mouseClick(up, Qt::LeftButton);
    EXPECT_EQ(spin.GetPos32(), 20);
    EXPECT_EQ(dlg.GetDlgItemText(1006), "20");
}

// Escape and closing the window each send BN_CLICKED with IDCANCEL to the dialog.
TEST_F(DialogTest, EscapeAndClosingTheWindowAreCancel) {
    QTest::keyClick(dlg.Face(), Qt::Key_Escape);
    dlg.Face()->close();
    const auto cancels = dlg.Of(WM_COMMAND, BN_CLICKED);
    ASSERT_EQ(cancels.size(), 2u);
    EXPECT_EQ(cancels[0].id, IDCANCEL);
    EXPECT_EQ(cancels[1].id, IDCANCEL);
    EXPECT_TRUE(dlg.Face() != nullptr);  // the dialog decides; nothing ran its loop here
}

// A page is a second dialog made from the same template with dlg as its parent. It has its own
// clock and is placed inside group box 1008.
TEST_F(DialogTest, APageLivesInsideItsContainerAndGoesWithItsWindow) {
    ManualClock clock2;
    RecordingDialog page(clock2, kTemplate, &dlg);
    QWidget* container = dlg.GetDlgItem(1008);
    ASSERT_TRUE(page.CreateIn(container));
    // A page that already has a window refuses a second CreateIn.
    EXPECT_FALSE(page.CreateIn(container));
    EXPECT_EQ(page.Face()->parentWidget(), container);
    EXPECT_FALSE(page.IsWindowVisible());
    page.DestroyWindow();
    EXPECT_EQ(page.Face(), nullptr);
    // The page's template includes check box 1002, so finding no check box in the container shows
    // that the page's controls left with its window.
    EXPECT_TRUE(container->findChildren<QCheckBox*>().isEmpty());
}

}  // namespace
}  // namespace brev
