// CHyperLink and CHistoryEdit on a template dialog: what the user sees of a
// link in each state, what a click opens and what a failure says, and the
// history box's lines, scrolling and focus.

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "common/controls/history_edit.h"
#include "common/controls/hyperlink.h"
#include "platform/msgbox/message_box.h"
#include "platform/shell/url_opener.h"
#include "platform/timer/manual_clock.h"
#include "tests/unit/dialog/recording_dialog.h"

namespace brev {
namespace {

using test::RecordingDialog;

// Two auto-sized link statics with zero-size rectangles (one has empty text), a plain centred
// label, a history edit and an ordinary edit; the last three check which controls each wrapper
// refuses.
constexpr ControlTemplate kLinkControls[] = {
    {1056, ControlKind::Link, "Donate Brevilune", {18, 20, 0, 0}, kCtlAutoSize},
    {1057, ControlKind::Link, "", {18, 40, 0, 0}, kCtlAutoSize},
    {1058, ControlKind::CenterLabel, "Plain", {18, 60, 60, 10}},
    {1047, ControlKind::HistoryEdit, "", {10, 80, 120, 30}},
    {1048, ControlKind::Edit, "", {10, 115, 120, 12}},
};
constexpr DialogTemplate kLinkTemplate{901, "Links", {0, 0, 200, 140}, kLinkControls};

// Packs the label's WindowText palette colour into a COLORREF, so the tests compare it directly
// with RGB values.
COLORREF LabelColour(QWidget* w) {
    const QColor c = w->palette().color(QPalette::WindowText);
    return RGB(static_cast<BYTE>(c.red()), static_cast<BYTE>(c.green()), static_cast<BYTE>(c.blue()));
}

class LinkTest : public ::testing::Test {
protected:
    // Each test starts with the dialog shown and exposed, and with 1056 already a link to an http
    // address. Members are built in declaration order, so clock exists before dlg, and opener and
    // boxes exist before link, which is given them.
    void SetUp() override {
        ASSERT_TRUE(dlg.Create());
        dlg.Face()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.Face()));
        ASSERT_TRUE(link.SubclassDlgItem(1056, dlg));
        link.SetLinkAddress("https://example.org/donate");
    }
    QLabel* Label() { return static_cast<QLabel*>(dlg.GetDlgItem(1056)); }

    ManualClock clock;
    RecordingDialog dlg{clock, kLinkTemplate};
    FakeUrlOpener opener;
    RecordingMessageBox boxes;
    CHyperLink link{{opener, boxes, "BrevSettings"}};
};

TEST_F(LinkTest, ColoursUnderlineAndCursorFollowThePointerAndTheVisit) {
    // An unvisited link is blue, has no underline until hovered, shows a pointing-hand cursor and
    // has its address as tooltip.
    EXPECT_EQ(LabelColour(Label()), RGB(0, 0, 238));
    EXPECT_FALSE(Label()->font().underline());
    EXPECT_EQ(Label()->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(link.GetToolTip(), "https://example.org/donate");

    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(Label(), &enter);
    EXPECT_TRUE(link.IsOver());
    // Hovering turns the link red and underlined; leaving removes the underline again.
    EXPECT_EQ(LabelColour(Label()), RGB(255, 0, 0));
    EXPECT_TRUE(Label()->font().underline());

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(Label(), &leave);
    EXPECT_FALSE(link.IsOver());
    EXPECT_FALSE(Label()->font().underline());

    // kUnderlineAlways keeps the underline without hover.
    link.SetUnderline(CHyperLink::kUnderlineAlways);
    EXPECT_TRUE(Label()->font().underline());

    QTest::mouseClick(Label(), Qt::LeftButton);
    EXPECT_EQ(opener.opened, std::vector<std::string>{"https://example.org/donate"});
    EXPECT_TRUE(link.GetVisited());
    // A successful click hands the address to the opener and switches the link to the visited
    // purple.
    EXPECT_EQ(LabelColour(Label()), RGB(85, 26, 139));
    EXPECT_TRUE(boxes.shown.empty());
    // The click is the link's own: the dialog is not asked.
    EXPECT_TRUE(dlg.Of(WM_COMMAND, STN_CLICKED).empty());
}

TEST_F(LinkTest, SizedToItsTextAndAnEmptyTextTakesTheAddress) {
    // As wide as its text, with at most a pixel or two to spare.
    const int text = QFontMetrics(Label()->font()).horizontalAdvance(QStringLiteral("Donate Brevilune"));
    // The zero-size rectangle is widened to the advance width of the text.
    EXPECT_GE(Label()->width(), text);
    EXPECT_LE(Label()->width(), text + 4);
    CHyperLink mail({opener, boxes, "BrevSettings"});
    mail.SetLinkAddress("mailto:author@example.org");
    ASSERT_TRUE(mail.SubclassDlgItem(1057, dlg));
    // An empty caption is replaced by the address when the control is subclassed.
    EXPECT_EQ(dlg.GetDlgItemText(1057), "mailto:author@example.org");
    // Only link statics, and only once.
    EXPECT_FALSE(mail.SubclassDlgItem(1057, dlg));
    CHyperLink plain({opener, boxes, "BrevSettings"});
    // A second subclass of the same item, or a subclass of a non-link control, is refused.
    EXPECT_FALSE(plain.SubclassDlgItem(1058, dlg));
}

TEST_F(LinkTest, OtherSchemesAreRefusedWithAWarning) {
    // Each refused address shows the same access-denied warning box and is neither opened nor
    // marked visited.
    for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.org/", "/usr/bin/xterm", ""}) {
        SCOPED_TRACE(address);
        boxes.shown.clear();
        link.SetLinkAddress(address);
        link.OnClicked();
        EXPECT_TRUE(opener.opened.empty());
        EXPECT_FALSE(link.GetVisited());
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text,
                  "Unable to open hyperlink:\n\nThe operating system denied\naccess to the specified file.");
        EXPECT_EQ(boxes.shown[0].caption, "BrevSettings");
        EXPECT_EQ(boxes.shown[0].type, MB_OK | MB_ICONWARNING);
    }
    // Scheme matching ignores letter case. A scheme with nothing after it, a mailto without its
    // colon, and file or smb addresses are not openable.
    for (const char* address : {"http://example.org", "HTTPS://example.org", "mailto:a@b.c"}) EXPECT_TRUE(IsOpenableAddress(address));
    for (const char* address : {"https:", "mailto", "file:/x", "smb://host/share"}) EXPECT_FALSE(IsOpenableAddress(address));
}

TEST_F(LinkTest, AFailedOpenNamesTheClosestReason) {
    // Each result code the opener returns maps to its own sentence, and an unlisted code is named
    // by its number. A failed open never marks the link visited.
    const std::pair<UINT, const char*> cases[] = {
        {0, "The operating system is out\nof memory or resources."},
        {2, "The specified file was not found."},
        {3, "The specified path was not found."},
        {8, "There was not enough memory to complete the operation."},
        {11, "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image)."},
        {26, "A sharing violation occurred. "},
        {27, "The filename association is\nincomplete or invalid."},
        {28, "The DDE transaction could not\nbe completed because the request timed out."},
        {29, "The DDE transaction failed."},
        {30, "The DDE transaction could not\nbe completed because other DDE transactions\nwere being processed."},
        {31, "There is no application associated\nwith the given filename extension."},
        {32, "The specified dynamic-link library was not found."},
        {7, "Unknown Error (7) occurred."},
    };
    for (const auto& [code, reason] : cases) {
        SCOPED_TRACE(code);
        boxes.shown.clear();
        opener.result = code;
        link.OnClicked();
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, std::string("Unable to open hyperlink:\n\n") + reason);
        EXPECT_FALSE(link.GetVisited());
    }
}

TEST_F(LinkTest, HistoryEditAppendsLinesScrollsAndTakesFocusOnlyWhenSelectable) {
    CHistoryEdit history;
    ASSERT_TRUE(history.SubclassDlgItem(1047, dlg));
    // The plain edit at 1048 is refused.
    EXPECT_FALSE(history.SubclassDlgItem(1048, dlg));
    auto* edit = static_cast<QPlainTextEdit*>(dlg.GetDlgItem(1047));
    dlg.Face()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.Face()));
    // Neither a click nor Tab puts the focus there.
    QTest::mouseClick(edit->viewport(), Qt::LeftButton);
    EXPECT_FALSE(edit->hasFocus());
    // Two Tabs, starting from the edit beside it, move through the dialog without landing on the
    // history box.
    dlg.GetDlgItem(1048)->setFocus();
    QTest::keyClick(dlg.GetDlgItem(1048), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_FALSE(edit->hasFocus());
    history.AppendLine("Skin Name: Nocturne");
    history.AppendLine("Author: Brevilune");
    // Lines are joined by a newline, with none at the end.
    EXPECT_EQ(history.GetWindowText(), "Skin Name: Nocturne\nAuthor: Brevilune");
    for (int i = 0; i < 20; ++i) history.AppendLine("Comment: line " + std::to_string(i));
    QApplication::processEvents();
    // Twenty-two lines overflow the 30-unit box, so appending scrolls and the first visible line
    // moves past zero.
    EXPECT_GT(history.GetFirstVisibleLine(), 0);  // the last line shows
    // Once selectable, the box takes focus from a click.
    history.SetSelectable(true);
    QTest::mouseClick(edit->viewport(), Qt::LeftButton);
    EXPECT_TRUE(edit->hasFocus());
    // Clearing the text means the next appended line starts without a leading newline.
    history.SetWindowText("");
    history.AppendLine("only");
    EXPECT_EQ(history.GetWindowText(), "only");
}

}  // namespace
}  // namespace brev
