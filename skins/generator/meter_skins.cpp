// The level meters' skins: a back plate, a bar or LED column per channel and
// a glass over both. Nocturne spreads two segmented bars outwards from the
// middle of a graphite plate, the left one a mirrored twin of the right, so
// it fills from the middle towards the left; Daybreak stands two LED columns
// on a frosted plate, the right one a mirrored twin of the left.

#include "skins/generator/art.h"
#include "skins/generator/common_sections.h"
#include "skins/generator/palettes.h"
#include "skins/generator/skin_parts.h"
#include "skins/generator/skins.h"

#include <QLinearGradient>

#include <algorithm>

namespace brev::skingen {

namespace {

struct MeterLook {
    QImage back;
    Strip left;
    Strip right;
    Strip glass;
};

// What a channel layer shows for a level: as a popup's meter, except that
// a bar mirrored left to right fills from its right edge, as the meters
// program draws it.
QImage channelSurface(const Strip& s, int level)
{
    const bool mirrored = s.flip == "FlipHorizontal" || s.flip == "FlipBoth";
    if (s.mode == Anim::Meter && mirrored) {
        const QImage image = flipped(s.image, s.flip);
        const int width = std::min(frameOffset(s.mode, s.count, frameSize(image, s.mode, s.count), level),
                                   image.width());
        QImage surface = canvas(image.width(), image.height());
        QPainter p(&surface);
        const QRect part(image.width() - width, 0, width, image.height());
        p.drawImage(part, image, part);
        return surface;
    }
    QImage surface = meterSurface(s, level);
    // The layer window is one frame tall in Frames mode.
    if (s.mode == Anim::Frames)
        surface = surface.copy(0, 0, surface.width(), frameSize(s.image, s.mode, s.count));
    return surface;
}

QImage composeMeters(const MeterLook& look, int left, int right)
{
    QImage out = look.back.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&out);
    const auto layer = [](const Strip& s, int level) { return channelSurface(s, level); };
    p.drawImage(look.left.pos, layer(look.left, left));
    p.drawImage(look.right.pos, layer(look.right, right));
    p.drawImage(look.glass.pos, look.glass.image);
    return out;
}

// The channels share one strip picture; each channel's section places it and
// may flip it, so one file serves both.
void addMeterSkin(Bundle& bundle, const std::string& name, const MeterLook& look, const std::string& stripFile,
                  int previewLeft, int previewRight, const std::string& comment, const Backdrop& backdrop)
{
    SkinFolder folder(bundle, "Meter Skins", name);
    const std::string strip = folder.png(stripFile, look.left.image);
    const QImage preview = backdrop.preview(composeMeters(look, previewLeft, previewRight));

    IniDoc ini;
    ini.section("Channels_Back").set("Image", folder.png("back.png", look.back)).set("Flip", "");
    for (const auto& [section, channel] :
         {std::pair{"Left_Channel", &look.left}, std::pair{"Right_Channel", &look.right}}) {
        auto& s = ini.section(section);
        s.set("Image", strip);
        writeStrip(s, *channel, true, true);
    }
    ini.section("Channels_Glass")
        .set("Image", folder.png("glass.png", look.glass.image))
        .set("pos_x", look.glass.pos.x())
        .set("pos_y", look.glass.pos.y());
    writeAbout(ini, shippedAbout(name, comment, folder.png("preview.png", preview)));
    folder.description(ini);

    SheetGroup& sheet = bundle.group(QString::fromStdString("Meter Skins/" + name + ".ini"));
    for (const auto& [l, r] : {std::pair{0, 0}, std::pair{35, 50}, std::pair{80, 70}, std::pair{100, 95}})
        sheet.tiles.push_back({QStringLiteral("L %1 / R %2").arg(l).arg(r), backdrop.tile(composeMeters(look, l, r))});
    sheet.tiles.push_back({QStringLiteral("preview"), preview});
}

namespace graphite {

using namespace palette::nocturne;

// Two bars of 20 steps, 6 pixels a step, run outwards from the labels in
// the middle of the plate.
const QSize kBack{300, 40};
const QRectF kPlate{4, 3, 292, 32};
constexpr qreal kPlateRadius = 10;
constexpr int kSteps = 20;
const QSize kBar{120, 10};
constexpr qreal kSegmentGap = 1.5;
const QPoint kLeftPos{16, 14};
const QPoint kRightPos{164, 14};
constexpr int kWarmFrom = 14; // first segment in the warning colours
constexpr int kHotFrom = 17;
// A plate lies closer to the desktop than a popup does.
constexpr int kShadowBlur = 4;
const QPointF kShadowOffset{0, 1};

QImage drawBack()
{
    QImage image = canvas(kBack.width(), kBack.height());
    QPainter p(&image);
    prepare(p);
    drawPanel(p, kPlate, kPlateRadius, panelStyle(kShadowBlur, kShadowOffset));
    for (const QPoint pos : {kLeftPos, kRightPos})
        drawTrough(p, QRectF(pos.x() - 2, pos.y() - 2, kBar.width() + 4, kBar.height() + 4), 3, kTrough,
                   kTroughShadow, kTroughLip);
    // The channel letters sit between the two bars' inner ends.
    const qreal middle = kBack.width() / 2.0;
    p.setFont(font(10, true));
    p.setPen(kTextDim);
    const QRectF row(0, kLeftPos.y() - 3, 0, kBar.height() + 6);
    p.drawText(QRectF(middle - 13, row.top(), 12, row.height()), Qt::AlignCenter, QStringLiteral("L"));
    p.drawText(QRectF(middle + 1, row.top(), 12, row.height()), Qt::AlignCenter, QStringLiteral("R"));
    p.setPen(QPen(kTroughLip, 1));
    p.drawLine(QPointF(middle, row.top() + 2), QPointF(middle, row.bottom() - 2));
    return image;
}

// The right channel's bar: it fills from its left (inner) end; the left
// channel shows it mirrored.
QImage drawBar()
{
    QImage image = canvas(kBar.width(), kBar.height());
    QPainter p(&image);
    prepare(p);
    const qreal step = static_cast<qreal>(kBar.width()) / kSteps;
    for (int i = 0; i < kSteps; ++i) {
        const QColor c = i >= kHotFrom ? kAlert : i >= kWarmFrom ? kSun : (i < kWarmFrom / 2 ? kCyanDeep : kCyan);
        QLinearGradient g(0, 0, 0, kBar.height());
        g.setColorAt(0, c.lighter(135));
        g.setColorAt(1, c);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(QRectF(i * step + kSegmentGap / 2, 0, step - kSegmentGap, kBar.height()), 1.5, 1.5);
    }
    return image;
}

QImage drawGlass()
{
    QImage image = canvas(kBack.width(), kBack.height());
    QPainter p(&image);
    prepare(p);
    p.setClipPath(roundedRect(kPlate.adjusted(1, 1, -1, -1), kPlateRadius - 1));
    QLinearGradient g(0, kPlate.top(), 0, kPlate.top() + kPlate.height() * 0.5);
    g.setColorAt(0, QColor(255, 255, 255, 46));
    g.setColorAt(1, QColor(255, 255, 255, 6));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRect(QRectF(kPlate.left(), kPlate.top(), kPlate.width(), kPlate.height() * 0.5));
    return image;
}

} // namespace graphite

namespace frosted {

using namespace palette::daybreak;

const QSize kBack{76, 140};
const QRectF kPlate{6, 4, 64, 130};
constexpr qreal kPlateRadius = 16;
constexpr int kLeds = 16;
constexpr int kFrames = kLeds + 1; // none lit .. all lit
const QSize kColumn{16, 100};
const QPoint kLeftPos{18, 14};
const QPoint kRightPos{42, 14};
constexpr qreal kLedLeft = 4;
constexpr qreal kLedGap = 1.25;
constexpr int kWarmFrom = 11;
constexpr int kHotFrom = 14;
constexpr int kTickEvery = 4;
constexpr int kShadowBlur = 6;
const QPointF kShadowOffset{0, 2};

QRectF ledRect(int i)
{
    const qreal pitch = static_cast<qreal>(kColumn.height()) / kLeds;
    return {kLedLeft, kColumn.height() - (i + 1) * pitch + kLedGap / 2, kColumn.width() - kLedLeft - 1,
            pitch - kLedGap};
}

QImage drawBack()
{
    QImage image = canvas(kBack.width(), kBack.height());
    QPainter p(&image);
    prepare(p);
    drawPanel(p, kPlate, kPlateRadius, panelStyle(kShadowBlur, kShadowOffset));
    const bool mirrored[] = {false, true};
    int n = 0;
    for (const QPoint pos : {kLeftPos, kRightPos}) {
        drawTrough(p, QRectF(pos.x() - 2, pos.y() - 2, kColumn.width() + 4, kColumn.height() + 4), 4, kTroughFill,
                   kTroughShadow, kTroughLip);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(kInk.red(), kInk.green(), kInk.blue(), 22));
        for (int i = 0; i < kLeds; ++i) {
            QRectF r = ledRect(i);
            if (mirrored[n])
                r.moveLeft(kColumn.width() - r.right());
            p.drawRoundedRect(r.translated(pos), 1.2, 1.2);
        }
        ++n;
    }
    p.setFont(font(10, true));
    p.setPen(kInkDim);
    p.drawText(QRectF(kLeftPos.x(), 119, kColumn.width(), 12), Qt::AlignCenter, QStringLiteral("L"));
    p.drawText(QRectF(kRightPos.x(), 119, kColumn.width(), 12), Qt::AlignCenter, QStringLiteral("R"));
    return image;
}

// Frame k lights the lowest k LEDs; scale ticks run down the left side.
QImage drawColumnStrip()
{
    QImage image = canvas(kColumn.width(), kColumn.height() * kFrames);
    QPainter p(&image);
    prepare(p);
    for (int frame = 0; frame < kFrames; ++frame) {
        p.save();
        p.translate(0, frame * kColumn.height());
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(kInk.red(), kInk.green(), kInk.blue(), 90));
        for (int i = kTickEvery - 1; i < kLeds; i += kTickEvery) {
            const QRectF led = ledRect(i);
            p.drawRect(QRectF(0, led.center().y() - 0.6, 2.2, 1.2));
        }
        for (int i = 0; i < frame; ++i) {
            const QColor c = i >= kHotFrom ? kCoral : i >= kWarmFrom ? kAmberDeep : kAmber;
            QLinearGradient g(0, 0, kColumn.width(), 0);
            g.setColorAt(0, c.lighter(125));
            g.setColorAt(1, c);
            p.setBrush(g);
            p.drawRoundedRect(ledRect(i), 1.2, 1.2);
        }
        p.restore();
    }
    return image;
}

QImage drawGlass()
{
    QImage image = canvas(kBack.width(), kBack.height());
    QPainter p(&image);
    prepare(p);
    p.setClipPath(roundedRect(kPlate.adjusted(1, 1, -1, -1), kPlateRadius - 1));
    QPainterPath band;
    band.moveTo(kPlate.left(), kPlate.top());
    band.lineTo(kPlate.left() + kPlate.width() * 0.75, kPlate.top());
    band.lineTo(kPlate.left(), kPlate.top() + kPlate.height() * 0.55);
    band.closeSubpath();
    QLinearGradient g(kPlate.topLeft(), QPointF(kPlate.left() + 30, kPlate.top() + 60));
    g.setColorAt(0, QColor(255, 255, 255, 90));
    g.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(band);
    return image;
}

} // namespace frosted

} // namespace

void buildMeterSkins(Bundle& bundle)
{
    {
        using namespace graphite;
        const QImage bar = drawBar();
        const MeterLook look{drawBack(), Strip{bar, Anim::Meter, kSteps, "FlipHorizontal", kLeftPos},
                             Strip{bar, Anim::Meter, kSteps, "", kRightPos},
                             Strip{drawGlass(), Anim::Meter, 1, "", {0, 0}}};
        addMeterSkin(bundle, "Nocturne", look, "bar.png", 70, 55,
                     "Two segmented bars spreading from the middle of a graphite plate, cyan turning amber and red "
                     "near full scale.",
                     Backdrop{palette::nocturne::kWallTop, palette::nocturne::kWallBottom, QSize(40, 36)});
    }
    {
        using namespace frosted;
        const QImage column = drawColumnStrip();
        const MeterLook look{drawBack(), Strip{column, Anim::Frames, kFrames, "", kLeftPos},
                             Strip{column, Anim::Frames, kFrames, "FlipHorizontal", kRightPos},
                             Strip{drawGlass(), Anim::Meter, 1, "", {0, 0}}};
        addMeterSkin(bundle, "Daybreak", look, "column.png", 75, 60,
                     "Two amber LED columns on frosted glass; the right column is the left one mirrored.",
                     Backdrop{palette::daybreak::kWallTop, palette::daybreak::kWallBottom, QSize(40, 36)});
    }
}

} // namespace brev::skingen
