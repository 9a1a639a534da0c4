/*
 * Marks a template dialog for glass and paints it. EnableDialogGlass attaches a named GlassRecord
 * as a child of the face, and every later call finds the record by that name, so the record and
 * its list of chosen controls last exactly as long as the face. SubclassForGlass adds controls
 * whose class matches a mask. PaintDialogBackground and PaintGlassFrame fill the inner area
 * opaquely, lay a translucent veil around it, and draw a soft white glow behind the text of each
 * recorded control. Glass counts as active only while the face is translucent and the compositor
 * reports that composition is on.
 */
#include "common/glass/glass_frame.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyleOptionButton>

#include "common/dialog/template_dialog.h"
#include "platform/compositor/compositor.h"

namespace brev {

namespace {

// The record is found by this name among the face's direct children.
constexpr char kRecordName[] = "AeroAutoSubclass";
// A dynamic property set on each recorded control, so that no control is recorded twice.
constexpr char kControlMark[] = "brevGlassControl";

// The glass state of one dialog, a child of its face: it goes with the window.
class GlassRecord final : public QObject {
public:
    GlassRecord(QObject* parent, const ICompositor& source) : QObject(parent), compositor(source) {
        setObjectName(QString::fromLatin1(kRecordName));
    }
    const ICompositor& compositor;
    std::vector<QPointer<QWidget>> controls;
};

GlassRecord* RecordOf(const CTemplateDialog& dialog) {
    QWidget* face = dialog.Face();
    if (!face) return nullptr;
    // Looks only at direct children, and returns the object only when it really is a GlassRecord.
    return dynamic_cast<GlassRecord*>(
        face->findChild<QObject*>(QString::fromLatin1(kRecordName), Qt::FindDirectChildrenOnly));
}

UINT ClassBit(const QWidget* w) {
    // Check boxes, radios and push buttons are all QAbstractButton, and group boxes count as
    // buttons too. Widgets of any other class give 0, which no mask can match.
    if (qobject_cast<const QLabel*>(w)) return kGlassStatic;
    if (qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QGroupBox*>(w)) return kGlassButton;
    if (qobject_cast<const QLineEdit*>(w)) return kGlassEdit;
    if (qobject_cast<const QComboBox*>(w)) return kGlassComboBox;
    if (qobject_cast<const QListWidget*>(w)) return kGlassListBox;
    if (qobject_cast<const QSlider*>(w)) return kGlassTrackbar;
    return 0;
}

// Box blur of the alpha channel, in place, horizontally then vertically.
void BlurAlpha(QImage& image, int radius) {
    // Each pass moves a window of 2r + 1 alpha values along one line, and at the edges it repeats
    // the end pixel. With radius 1 and alphas 0, 0, 255, 0, index 2 becomes (0 + 255 + 0) / 3 =
    // 85, and every pixel turns white at the averaged alpha.
    if (radius < 1) return;
    const int w = image.width();
    const int h = image.height();
    // The buffer is sized for the longer side, so it serves both passes. Copying each line first
    // keeps the sum reading unblurred values while the pixels are overwritten.
    std::vector<int> line(static_cast<std::size_t>(std::max(w, h)));
    auto pass = [&](bool horizontal) {
        const int outer = horizontal ? h : w;
        const int inner = horizontal ? w : h;
        for (int o = 0; o < outer; ++o) {
            auto px = [&](int i) -> QRgb* {
                const int x = horizontal ? i : o;
                const int y = horizontal ? o : i;
                return reinterpret_cast<QRgb*>(image.scanLine(y)) + x;
            };
            for (int i = 0; i < inner; ++i) line[static_cast<std::size_t>(i)] = qAlpha(*px(i));
            int sum = 0;
            for (int i = -radius; i <= radius; ++i) sum += line[static_cast<std::size_t>(std::clamp(i, 0, inner - 1))];
            for (int i = 0; i < inner; ++i) {
                const int a = sum / (2 * radius + 1);
                *px(i) = qPremultiply(qRgba(255, 255, 255, a));
                sum += line[static_cast<std::size_t>(std::clamp(i + radius + 1, 0, inner - 1))];
                sum -= line[static_cast<std::size_t>(std::clamp(i - radius, 0, inner - 1))];
            }
        }
    };
    pass(true);
    pass(false);
}

// The glow alone: the text's shape widened and softened, in light; drawn at
// `ratio` device pixels to a pixel of `size` (the painter's device's), so on
// a scaled screen it is as fine as the text over it.
QImage GlowImage(const QSize& size, int flags, const QString& text, const QFont& font, int glowSize, qreal ratio) {
    // The padding leaves room on every side for the glow to spread past the text box. The caller
    // draws the image back shifted by the same amount.
    const int pad = glowSize;
    // The device ratio is rounded to a whole number, at least 1, so a ratio of 1.5 gives 2.
    const int scale = std::max(1, static_cast<int>(std::lround(ratio)));
    QImage image((size + QSize(2 * pad, 2 * pad)) * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setFont(font);
        p.setPen(Qt::white);
        // A heavier stroke first, so the glow keeps some body after blurring.
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) p.drawText(QRect(QPoint(pad + dx, pad + dy), size), flags, text);
    }
    // Two box passes give a tent-shaped falloff instead of a hard-edged box. Each radius is a
    // third of glowSize, so 12 gives 4, multiplied by scale because the image has scale times as
    // many pixels.
    BlurAlpha(image, std::max(1, glowSize / 3) * scale);
    BlurAlpha(image, std::max(1, glowSize / 3) * scale);
    // Blurring thins the light out; bring the core back to near white.
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Alpha is tripled and capped at 235. A blurred alpha of 50 becomes 150, and anything
            // from 79 up becomes 235.
            const int a = std::min(235, qAlpha(row[x]) * 3);
            row[x] = qPremultiply(qRgba(255, 255, 255, a));
        }
    }
    return image;
}

// Text to glow behind: the rectangle in the control's own pixels, QPainter::drawText flags, and
// the text.
struct TextPlace {
    QRect rect;
    int flags = 0;
    QString text;
};

// Where a control draws its text, in its own pixels.
std::optional<TextPlace> TextOf(const QWidget* w) {
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        int flags = static_cast<int>(label->alignment());
        if (label->wordWrap()) flags |= Qt::TextWordWrap;
        return TextPlace{label->contentsRect(), flags, label->text()};
    }
    if (const auto* box = qobject_cast<const QCheckBox*>(w)) {
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        // Asks the style where a check box's text goes, which is past the indicator.
        const QRect r = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
        return TextPlace{r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, box->text()};
    }
    if (const auto* radio = qobject_cast<const QRadioButton*>(w)) {
        QStyleOptionButton option;
        option.initFrom(radio);
        option.text = radio->text();
        const QRect r = radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, radio);
        return TextPlace{r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, radio->text()};
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(w)) {
        const QFontMetrics m(group->font());
        // The group title's box is not taken from the style. It sits 8 pixels in from the left at
        // the top and is 4 pixels wider than the title text.
        return TextPlace{QRect(8, 0, m.horizontalAdvance(group->title()) + 4, m.height()), Qt::AlignLeft | Qt::AlignTop,
                         group->title()};
    }
    return std::nullopt;
}

}  // namespace

// Returns FALSE when there is no window or glass is already on. Translucency is chosen only for a
// top-level face that has not yet been created, and only when composition is on. A page or an
// already created window keeps its opaque background, so GlassActive stays false for it.
BOOL EnableDialogGlass(CTemplateDialog& dialog, const ICompositor& compositor) {
    QWidget* face = dialog.Face();
    if (!face || RecordOf(dialog)) return FALSE;
    new GlassRecord(face, compositor);  // a child of the face, which deletes it
    // An alpha channel can only be chosen before the window first shows.
    if (!face->parentWidget() && !face->testAttribute(Qt::WA_WState_Created) && compositor.IsCompositionEnabled())
        face->setAttribute(Qt::WA_TranslucentBackground);
    return TRUE;
}

BOOL IsGlassDialog(const CTemplateDialog& dialog) { return RecordOf(dialog) ? TRUE : FALSE; }

// Glass is active only when the record exists, the face is translucent and composition is on at
// the time of the call.
bool GlassActive(const CTemplateDialog& dialog) {
    const GlassRecord* record = RecordOf(dialog);
    const QWidget* face = dialog.Face();
    return record && face && face->testAttribute(Qt::WA_TranslucentBackground) &&
           record->compositor.IsCompositionEnabled();
}

// Each control is recorded at most once, and only when its class bit is in the mask. A check box
// offered with a mask of kGlassStatic alone is refused.
BOOL SubclassForGlass(CTemplateDialog& dialog, int id, UINT classMask) {
    GlassRecord* record = RecordOf(dialog);
    QWidget* w = dialog.GetDlgItem(id);
    if (!record || !w || w->property(kControlMark).toBool()) return FALSE;
    if ((ClassBit(w) & classMask) == 0) return FALSE;
    w->setProperty(kControlMark, true);
    record->controls.emplace_back(w);
    return TRUE;
}

void PaintDialogBackground(const CTemplateDialog& dialog, QPainter& painter, const QRect& client, const QRect& inner) {
    const QColor face = dialog.Face() ? dialog.Face()->palette().color(QPalette::Window) : QColor(Qt::white);
    // Without active glass the whole client area gets the window colour, painted opaque.
    if (!GlassActive(dialog)) {
        painter.fillRect(client, face);
        return;
    }
    painter.save();
    // Source mode writes the colour with its own alpha instead of blending it, so the inner area
    // becomes opaque whatever the translucent surface held before.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(inner, face);
    painter.restore();
    PaintGlassFrame(dialog, painter, client, inner);
}

// Inside the band between client and inner, Source mode replaces the pixels with the veil's
// translucent colours instead of blending over them. Two outlines then mark the inner edge.
void PaintGlassFrame(const CTemplateDialog& dialog, QPainter& painter, const QRect& client, const QRect& inner) {
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QRegion glass = QRegion(client).subtracted(QRegion(inner));
    painter.setClipRegion(glass);
    QLinearGradient veil(client.topLeft(), client.bottomLeft());
    veil.setColorAt(0.0, QColor(236, 242, 250, 150));
    veil.setColorAt(1.0, QColor(214, 224, 236, 128));
    painter.fillRect(client, veil);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setClipping(false);
    painter.setPen(QColor(255, 255, 255, 200));
    painter.drawRect(inner.adjusted(-1, -1, 0, 0));
    painter.setPen(QColor(20, 40, 60, 90));
    painter.drawRect(inner.adjusted(-2, -2, 1, 1));
    // Hidden controls and controls deleted since they were recorded are skipped. The glow is drawn
    // on the face, and controls paint after their parent, so each control's own text lands on top
    // of its glow.
    if (const GlassRecord* record = RecordOf(dialog)) {
        for (const QPointer<QWidget>& control : record->controls) {
            const QWidget* w = control.data();
            if (!w || w->isHidden()) continue;
            const std::optional<TextPlace> place = TextOf(w);
            if (!place || place->text.isEmpty()) continue;
            const QRect at = place->rect.translated(w->pos());
            const QImage glow = GlowImage(at.size(), place->flags, place->text, w->font(), kDefaultGlowSize,
                                          painter.device()->devicePixelRatio());
            painter.drawImage(at.topLeft() - QPoint(kDefaultGlowSize, kDefaultGlowSize), glow);
        }
    }
    painter.restore();
}

void DrawGlowText(QPainter& painter, const QRect& rect, int flags, const QString& text, const QFont& font,
                  const QColor& ink, int glowSize) {
    // Draws the glow first, shifted back by its padding, then the text in ink over it, and leaves
    // the painter's state as it was.
    const QImage glow = GlowImage(rect.size(), flags, text, font, glowSize, painter.device()->devicePixelRatio());
    painter.drawImage(rect.topLeft() - QPoint(glowSize, glowSize), glow);
    painter.save();
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(rect, flags, text);
    painter.restore();
}

}  // namespace brev
