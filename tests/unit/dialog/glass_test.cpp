// The glass frame: which dialogs and controls take part, and the picture it
// paints: a see-through veil in the margins only, glow behind glass text,
// nothing at all without composition.

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include "common/glass/glass_frame.h"
#include "platform/compositor/compositor.h"
#include "platform/timer/manual_clock.h"
#include "tests/unit/dialog/recording_dialog.h"

namespace brev {
namespace {

using test::RecordingDialog;

constexpr ControlTemplate kGlassControls[] = {
    {1000, ControlKind::GroupBox, "", {20, 20, 160, 80}, kCtlHidden},
    {1001, ControlKind::PushButton, "&Apply", {130, 110, 50, 14}},
    {1056, ControlKind::Link, "Donate Brevilune", {10, 108, 0, 0}, kCtlAutoSize},
    {1003, ControlKind::ListBox, "", {30, 30, 60, 40}},
    {1004, ControlKind::Label, "Inside", {100, 30, 60, 10}},
};
constexpr DialogTemplate kGlassTemplate{902, "Glass", {0, 0, 200, 130}, kGlassControls};

QRect ToQRect(const RECT& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }

TEST(Glass, OnlyOnceAndOnlyForChosenControlClasses) {
    ManualClock clock;
    FakeCompositor compositor(true);
    RecordingDialog dlg(clock, kGlassTemplate);
    EXPECT_FALSE(EnableDialogGlass(dlg, compositor));  // no window yet
    ASSERT_TRUE(dlg.Create());
    EXPECT_FALSE(SubclassForGlass(dlg, 1001, kGlassAllClasses));  // not a glass dialog
    ASSERT_TRUE(EnableDialogGlass(dlg, compositor));
    EXPECT_FALSE(EnableDialogGlass(dlg, compositor));
    EXPECT_TRUE(IsGlassDialog(dlg));
    EXPECT_TRUE(GlassActive(dlg));
    EXPECT_TRUE(SubclassForGlass(dlg, 1001, kGlassAllClasses));
    EXPECT_FALSE(SubclassForGlass(dlg, 1001, kGlassAllClasses));  // taken already
    EXPECT_FALSE(SubclassForGlass(dlg, 1003, kGlassStatic));      // a list box is not selected
    EXPECT_TRUE(SubclassForGlass(dlg, 1003, kGlassListBox));
    EXPECT_FALSE(SubclassForGlass(dlg, 4242, kGlassAllClasses));
    EXPECT_TRUE(SubclassForGlass(dlg, 1056, kGlassStatic));
    // Composition going away is seen at the next paint.
    compositor.enabled = false;
    EXPECT_FALSE(GlassActive(dlg));
}

TEST(Glass, WithoutCompositionTheDialogStaysOpaque) {
    ManualClock clock;
    FakeCompositor compositor(false);
    RecordingDialog dlg(clock, kGlassTemplate);
    ASSERT_TRUE(dlg.Create());
    ASSERT_TRUE(EnableDialogGlass(dlg, compositor));
    EXPECT_FALSE(GlassActive(dlg));
    EXPECT_FALSE(dlg.Face()->testAttribute(Qt::WA_TranslucentBackground));
}

TEST(Glass, MarginsShowTheDesktopThroughAVeilAndGlassTextGlows) {
    ManualClock clock;
    FakeCompositor compositor(true);
    RecordingDialog dlg(clock, kGlassTemplate);
    ASSERT_TRUE(dlg.Create());
    ASSERT_TRUE(EnableDialogGlass(dlg, compositor));
    ASSERT_TRUE(SubclassForGlass(dlg, 1056, kGlassStatic));
    const QRect client = ToQRect(dlg.GetClientRect());
    const QRect inner = ToQRect(dlg.GetDlgItemRect(1000));
    QImage picture(client.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(10, 200, 10));  // what the window held before: must not show in the margins
    {
        QPainter p(&picture);
        PaintGlassFrame(dlg, p, client, inner);
    }
    const QColor margin = picture.pixelColor(3, 3);
    EXPECT_GT(margin.alpha(), 60);
    EXPECT_LT(margin.alpha(), 200);
    EXPECT_LT(margin.green() - margin.red(), 40);  // replaced, not blended over the old green
    EXPECT_EQ(picture.pixelColor(inner.center()), QColor(10, 200, 10));
    // Beside the link's text the glow is brighter and more opaque than bare glass.
    const QRect text = ToQRect(dlg.GetDlgItemRect(1056));
    const QColor glow = picture.pixelColor(text.left() + 2, text.center().y());
    EXPECT_GT(glow.alpha(), margin.alpha() + 40);

    // A label standing on the window's own area gets nothing.
    QImage plain(64, 32, QImage::Format_ARGB32_Premultiplied);
    plain.fill(Qt::transparent);
    {
        QPainter p(&plain);
        DrawGlowText(p, QRect(12, 8, 40, 16), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Hi"),
                     CTemplateDialog::DialogFont(), Qt::black);
    }
    EXPECT_EQ(plain.pixelColor(0, 0).alpha(), 0);     // far from the text: clear
    EXPECT_GT(plain.pixelColor(10, 16).alpha(), 0);   // just left of it: glow
}

// On a scaled screen the glow is drawn at the screen's resolution, as the
// text over it is, not as a 1x picture with every pixel doubled.
TEST(Glass, GlowIsDrawnAtTheResolutionOfWhatItIsDrawnOn) {
    QImage fine(128, 64, QImage::Format_ARGB32_Premultiplied);
    fine.setDevicePixelRatio(2);
    fine.fill(Qt::transparent);
    {
        QPainter p(&fine);
        // Clear ink: the glow alone.
        DrawGlowText(p, QRect(12, 8, 40, 16), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Hi"),
                     CTemplateDialog::DialogFont(), Qt::transparent);
    }
    int mixed = 0;
    for (int y = 0; y < fine.height(); y += 2)
        for (int x = 0; x < fine.width(); x += 2) {
            const QRgb a = fine.pixel(x, y);
            mixed += a != fine.pixel(x + 1, y) || a != fine.pixel(x, y + 1) || a != fine.pixel(x + 1, y + 1) ? 1 : 0;
        }
    EXPECT_GT(mixed, 50);
    // At the same logical places as at 1x.
    EXPECT_EQ(fine.pixelColor(0, 0).alpha(), 0);
    EXPECT_GT(fine.pixelColor(20, 32).alpha(), 0);
}

}  // namespace
}  // namespace brev
