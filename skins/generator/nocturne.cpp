// Nocturne: graphite glass panels lit in cyan. Wide toast popups with a round
// glyph badge on the left, the title where the volume text goes, and a
// segmented bar that the volume reveals step by step. Horizontal slider.

#include "skins/generator/art.h"
#include "skins/generator/common_sections.h"
#include "skins/generator/glyphs.h"
#include "skins/generator/palettes.h"
#include "skins/generator/skin_parts.h"
#include "skins/generator/skins.h"
#include "skins/generator/sound.h"

#include <QConicalGradient>
#include <QLinearGradient>
#include <QRadialGradient>

#include <functional>

namespace brev::skingen {

namespace {

// Folder name under Skins and the name passed to shippedAbout.
const std::string kName = "Nocturne";

using namespace palette::nocturne;

// Toast popups (volume, brightness, mute, CD, battery, device, power)
constexpr int kToastWidth = 300;
constexpr int kToastHeight = 92;
// Inside the 300x92 canvas the panel leaves 8 px at the sides, 6 above and 8 below, room for the
// panel shadow from panelStyle(6, {0, 2}), which is offset downward.
const QRectF kToastPanel{8, 6, 284, 78};
constexpr qreal kToastRadius = 14;
// The badge centre is 38 px in from the panel's left edge. With radius 23 the badge ends at x 69,
// before the title column at x 80.
const QPointF kBadgeCentre{46, 45};
constexpr qreal kBadgeRadius = 23;
constexpr qreal kBadgeGlyph = 30;
const QPoint kTitlePos{80, 16};
constexpr int kTitleSize = 18;
const QPoint kSubtitlePos{80, 43};
constexpr int kSubtitleSize = 12;

// Level bars: a 20-step segmented bar with room for its glow above and below.
const QPoint kMeterPos{78, 44};
// 200 px over 20 steps gives 10 px per step. Each segment is 8 px wide after the 2 px gap and
// spans y 4..16 of the 20 px image, which leaves 4 px above and below for the glow.
const QSize kMeterSize{200, 20};
constexpr int kMeterSteps = 20;
constexpr int kSegmentGap = 2;
constexpr int kSegmentTop = 4;
constexpr int kSegmentHeight = 12;
// The trough spans x 76..280 and y 46..62, two pixels beyond the meter's 200 px width and its
// segments at y 48..60 on each side.
const QRectF kMeterTrough{76, 46, 204, 16};
// The peak line lies below the trough at y 67..71, spanning the same 200 px as the meter.
const QPoint kPeakPos{78, 67};
const QSize kPeakSize{200, 4};
constexpr int kPeakSteps = 50;
constexpr int kPeakAlpha = 100;
const QPoint kProgressPos{78, 64};
const QSize kProgressSize{200, 6};
// The progress bar spans y 64..70, inside kProgressTrough (62..72) with 2 px to spare on every
// side.
constexpr int kProgressSteps = 100;
const QRectF kProgressTrough{76, 62, 204, 10};

// Number of tray icon pictures handed to TrayIcons along with trayIcon.
constexpr int kTrayIcons = 10;

// Volume slider
const QSize kSliderBackSize{264, 60};
// The slider panel leaves 6 px at the sides, 4 above and 8 below in the 264x60 back, for its
// shadow.
const QRectF kSliderPanel{6, 4, 252, 48};
const QRectF kSliderGlyph{16, 17, 22, 22};
// trackPos (44, 16), track 200x24 and thumb 18x18 are read below by sliderUnder, drawSliderTrack
// and drawSliderThumb.
const SliderGeometry kSlider{QPoint(44, 16), QSize(200, 24), QSize(18, 18), 2, 3, 2, 3, false};
// Thickness of the line drawn inside the track picture, in pixels.
constexpr qreal kSliderLine = 6;

// Wall colours behind the contact sheet tiles and the preview.
const Backdrop kBackdrop{kWallTop, kWallBottom, QSize(40, 36)};

using GlyphPainter = std::function<void(QPainter&, const QRectF&)>;

// Panel, badge well and glyph: the common body of every toast.
QImage toast(const GlyphPainter& glyphPainter)
{
    QImage image = canvas(kToastWidth, kToastHeight);
    QPainter p(&image);
    prepare(p);
    // Drawing order matters: panel, then badge well, then ring, then glyph, each painted over the
    // one before.
    drawPanel(p, kToastPanel, kToastRadius, panelStyle(6, {0, 2}));

    // The radial centre sits 6 px above the badge centre with 1.3 times its radius, so the well is
    // lighter near the top and fades to kWell.
    QRadialGradient well(kBadgeCentre + QPointF(0, -6), kBadgeRadius * 1.3);
    well.setColorAt(0.0, QColor(34, 40, 48, 240));
    well.setColorAt(1.0, kWell);
    p.setPen(Qt::NoPen);
    p.setBrush(well);
    p.drawEllipse(kBadgeCentre, kBadgeRadius, kBadgeRadius);
    // The conical gradient starts at 90 degrees: alpha 150 at the top, 30 at the bottom halfway
    // round, back to 150, giving a bright upper rim.
    QConicalGradient ring(kBadgeCentre, 90);
    ring.setColorAt(0.0, QColor(kCyan.red(), kCyan.green(), kCyan.blue(), 150));
    ring.setColorAt(0.5, QColor(kCyan.red(), kCyan.green(), kCyan.blue(), 30));
    ring.setColorAt(1.0, QColor(kCyan.red(), kCyan.green(), kCyan.blue(), 150));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(ring), 1.2));
    // The radius is reduced by 0.6, half the 1.2 pen, so the ring's outer edge meets the badge
    // edge.
    p.drawEllipse(kBadgeCentre, kBadgeRadius - 0.6, kBadgeRadius - 0.6);

    // A 30x30 box centred on the badge, in image coordinates, which the glyph painter scales its
    // 24-unit grid into.
    const QRectF glyphBox(kBadgeCentre.x() - kBadgeGlyph / 2, kBadgeCentre.y() - kBadgeGlyph / 2, kBadgeGlyph,
                          kBadgeGlyph);
    glyphPainter(p, glyphBox);
    return image;
}

void title(QImage& image, const QString& text, const QString& subtitle, const QColor& subtitleColour = kTextDim)
{
    QPainter p(&image);
    prepare(p);
    // The title box runs from x 80 to 14 px before the right edge. The title gets a dark glow of
    // radius 2; the subtitle, drawn only when non-empty, gets none.
    glowText(p, QRectF(kTitlePos, QSizeF(kToastWidth - kTitlePos.x() - 14, 26)), Qt::AlignLeft | Qt::AlignTop,
             text, font(kTitleSize, true), kText, QColor(0, 0, 0, 110), 2);
    if (!subtitle.isEmpty())
        glowText(p, QRectF(kSubtitlePos, QSizeF(kToastWidth - kSubtitlePos.x() - 14, 18)),
                 Qt::AlignLeft | Qt::AlignTop, subtitle, font(kSubtitleSize), subtitleColour, Qt::transparent, 0);
}

void meterTrough(QImage& image)
{
    QPainter p(&image);
    prepare(p);
    drawTrough(p, kMeterTrough, 5, kTrough, kTroughShadow, kTroughLip);
    // Unlit segment sockets, so the bar reads as 20 steps even at low volume.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 12));
    // Same step and segment rectangles as segmentedBar, offset by kMeterPos, so the unlit sockets
    // sit exactly under the lit segments.
    const int step = kMeterSize.width() / kMeterSteps;
    for (int i = 0; i < kMeterSteps; ++i)
        p.drawRoundedRect(QRectF(kMeterPos.x() + i * step + kSegmentGap / 2.0, kMeterPos.y() + kSegmentTop,
                                 step - kSegmentGap, kSegmentHeight), 2.5, 2.5);
}

void glyphWithGlow(QPainter& p, const QColor& colour, const std::function<void(QPainter&, const QColor&)>& draw)
{
    // The callback runs twice: once into an empty layer at alpha 150, which is blurred by 5 and
    // composited at the origin of p, then once sharp on top.
    QImage layer = canvasLike(p);
    {
        QPainter lp(&layer);
        prepare(lp);
        // The inner painter's scope ends before blurring, so the layer is finished when blurred
        // reads it.
        draw(lp, QColor(colour.red(), colour.green(), colour.blue(), 150));
    }
    p.drawImage(0, 0, blurred(layer, 5));
    draw(p, colour);
}

QImage drawVolumeBack()
{
    QImage image = toast([](QPainter& p, const QRectF& box) {
        // Speaker and waves share one glow layer; waves at level 1.0 with lit and dim both cyan
        // draws all three arcs fully lit.
        glyphWithGlow(p, kCyan, [&](QPainter& gp, const QColor& c) {
            glyph::speaker(gp, box, c);
            glyph::waves(gp, box, c, c, 1.0);
        });
    });
    meterTrough(image);
    QPainter p(&image);
    prepare(p);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 16));
    // A faint rounded strip marks where the peak line shows when the peak meter is empty.
    p.drawRoundedRect(QRectF(kPeakPos, kPeakSize), 2, 2);
    return image;
}

// A segmented bar; colourAt gives the colour at a fraction of its length.
QImage segmentedBar(const QColor& from, const QColor& mid, const QColor& to)
{
    // The glow canvas gets the same segments as the bar; blurred, it becomes the halo behind them.
    QImage bar = canvas(kMeterSize.width(), kMeterSize.height());
    QImage glow = canvas(kMeterSize.width(), kMeterSize.height());
    const int step = kMeterSize.width() / kMeterSteps;
    // The gradient spans the full width, so each segment's colour depends on its x: from at the
    // left, mid at 55 %, to at the right.
    QLinearGradient colour(0, 0, kMeterSize.width(), 0);
    colour.setColorAt(0.0, from);
    colour.setColorAt(0.55, mid);
    colour.setColorAt(1.0, to);
    for (QImage* target : {&glow, &bar}) {
        // The painter is scoped to one loop pass, so painting on glow ends before bar is opened
        // for painting.
        QPainter p(target);
        prepare(p);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        for (int i = 0; i < kMeterSteps; ++i)
            p.drawRoundedRect(QRectF(i * step + kSegmentGap / 2.0, kSegmentTop, step - kSegmentGap, kSegmentHeight),
                              2.5, 2.5);
    }
    QPainter p(&bar);
    prepare(p);
    // Gloss on the upper half of each segment.
    QLinearGradient gloss(0, kSegmentTop, 0, kSegmentTop + kSegmentHeight);
    gloss.setColorAt(0.0, QColor(255, 255, 255, 120));
    gloss.setColorAt(0.5, QColor(255, 255, 255, 20));
    // The near-coincident stops at 0.5 and 0.51 cut the gloss off sharply at mid-height instead of
    // fading into the lower half.
    gloss.setColorAt(0.51, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(gloss);
    for (int i = 0; i < kMeterSteps; ++i)
        p.drawRoundedRect(QRectF(i * step + kSegmentGap / 2.0 + 1, kSegmentTop + 1, step - kSegmentGap - 2,
                                 kSegmentHeight / 2.0), 1.5, 1.5);
    // DestinationOver places the halo behind what is already drawn, so it shows only around and
    // between the segments.
    p.setCompositionMode(QPainter::CompositionMode_DestinationOver);
    QImage halo = blurred(glow, 6);
    QPainter hp(&halo);
    // DestinationIn with alpha 150 scales every halo pixel's alpha by 150/255, about 59 %, keeping
    // its shape.
    hp.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    hp.fillRect(halo.rect(), QColor(0, 0, 0, 150));
    hp.end();
    p.drawImage(0, 0, halo);
    return bar;
}

QImage drawVolumeMeter() { return segmentedBar(kCyanDeep, kCyan, kIce); }

QImage drawPeakMeter()
{
    QImage image = canvas(kPeakSize.width(), kPeakSize.height());
    QPainter p(&image);
    prepare(p);
    QLinearGradient g(0, 0, kPeakSize.width(), 0);
    g.setColorAt(0.0, kIce);
    g.setColorAt(1.0, Qt::white);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRect(QRectF(0, 0, kPeakSize.width(), kPeakSize.height()));
    return image;
}

QImage drawBrightnessBack()
{
    QImage image = toast([](QPainter& p, const QRectF& box) {
        // The sun is drawn 1 px inside the badge glyph box, slightly smaller than the other badge
        // glyphs.
        glyphWithGlow(p, kSun, [&](QPainter& gp, const QColor& c) { glyph::sun(gp, box.adjusted(1, 1, -1, -1), c); });
    });
    meterTrough(image);
    return image;
}

QImage drawBrightnessMeter() { return segmentedBar(kSunDeep, kSun, QColor(255, 246, 220)); }

QImage drawMute()
{
    QImage image = toast([](QPainter& p, const QRectF& box) {
        // The speaker is drawn dim and without glow; only the red cross glows.
        glyph::speaker(p, box, kTextDim);
        glyphWithGlow(p, kAlert, [&](QPainter& gp, const QColor& c) { glyph::muteCross(gp, box, c); });
    });
    title(image, QStringLiteral("Muted"), QStringLiteral("Sound is switched off"));
    return image;
}

QImage drawCd()
{
    QImage image = toast([](QPainter& p, const QRectF& box) {
        glyph::disc(p, box, QColor(190, 204, 214), QColor(255, 255, 255, 200));
        // A 16 px cyan badge sits at the glyph box's lower right, overhanging it by 3 px; the
        // eject mark is inset 3 px and drawn dark so it reads on the cyan.
        const QRectF badge(box.right() - 13, box.bottom() - 13, 16, 16);
        p.setPen(Qt::NoPen);
        p.setBrush(kCyan);
        p.drawEllipse(badge);
        glyph::eject(p, badge.adjusted(3, 3, -3, -3), QColor(10, 30, 40));
    });
    title(image, QStringLiteral("Disc tray"), QStringLiteral("Opening or closing the drive"));
    return image;
}

QImage drawBattery(BatteryPicture which)
{
    QImage image;
    switch (which) {
    case BatteryPicture::NoBattery:
        image = toast([](QPainter& p, const QRectF& box) { glyph::plug(p, box, kCyan); });
        title(image, QStringLiteral("AC power"), QStringLiteral("No battery in this computer"));
        break;
    case BatteryPicture::Online:
        image = toast([](QPainter& p, const QRectF& box) {
            glyph::battery(p, box, kText, kCyan, 0.6);
            // The bolt box is 14x18, centred on the glyph box. kPanelBottom serves as its outline
            // so the bolt stays visible over the charge fill.
            glyph::bolt(p, QRectF(box.center().x() - 7, box.center().y() - 9, 14, 18), kIce, kPanelBottom);
        });
        title(image, QStringLiteral("Plugged in"), QStringLiteral("The battery is charging"));
        break;
    case BatteryPicture::Offline:
        image = toast([](QPainter& p, const QRectF& box) { glyph::battery(p, box, kText, kCyan, 0.6); });
        title(image, QStringLiteral("On battery"), QStringLiteral("External power disconnected"));
        break;
    case BatteryPicture::Empty:
        image = toast([](QPainter& p, const QRectF& box) {
            // At level 0.12 the charge bar is about 1.8 units wide; battery outline and charge
            // share the alert colour inside one glow.
            glyphWithGlow(p, kAlert, [&](QPainter& gp, const QColor& c) { glyph::battery(gp, box, c, c, 0.12); });
        });
        // Only the low-battery subtitle takes the alert colour; the other cases use the default
        // kTextDim.
        title(image, QStringLiteral("Battery low"), QStringLiteral("10% left, plug in soon"), kAlert);
        break;
    case BatteryPicture::Full:
        image = toast([](QPainter& p, const QRectF& box) { glyph::battery(p, box, kText, kGood, 1.0); });
        title(image, QStringLiteral("Fully charged"), QStringLiteral("You can unplug the charger"));
        break;
    }
    return image;
}

void progressTrough(QImage& image)
{
    QPainter p(&image);
    prepare(p);
    // Same trough style as the meter, placed around the progress bar's position.
    drawTrough(p, kProgressTrough, 5, kTrough, kTroughShadow, kTroughLip);
}

QImage drawDeviceBack()
{
    QImage image = toast([](QPainter& p, const QRectF& box) {
        glyphWithGlow(p, kCyan, [&](QPainter& gp, const QColor& c) { glyph::usb(gp, box, c); });
    });
    // The title is drawn before the trough; the two do not overlap, since the subtitle box ends at
    // y 61 and the trough starts at 62.
    title(image, QStringLiteral("Devices"), QStringLiteral("Hardware arrived or left"));
    progressTrough(image);
    return image;
}

QImage progressBar(const QColor& from, const QColor& mid, const QColor& to)
{
    QImage image = canvas(kProgressSize.width(), kProgressSize.height());
    QPainter p(&image);
    prepare(p);
    QLinearGradient g(0, 0, kProgressSize.width(), 0);
    g.setColorAt(0.0, from);
    g.setColorAt(0.5, mid);
    g.setColorAt(1.0, to);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(0, 0, kProgressSize.width(), kProgressSize.height()), 3, 3);
    // The gloss reuses the bar's rounded rectangle and fades out by mid-height, lightening only
    // the upper half.
    QLinearGradient gloss(0, 0, 0, kProgressSize.height());
    gloss.setColorAt(0.0, QColor(255, 255, 255, 110));
    gloss.setColorAt(0.5, QColor(255, 255, 255, 0));
    p.setBrush(gloss);
    p.drawRoundedRect(QRectF(0, 0, kProgressSize.width(), kProgressSize.height()), 3, 3);
    return image;
}

QImage drawDeviceAnimation() { return progressBar(kCyanDeep, kCyan, kIce); }

QImage drawPowerBack()
{
    QImage image = toast([](QPainter& p, const QRectF& box) {
        glyphWithGlow(p, kAlert, [&](QPainter& gp, const QColor& c) { glyph::power(gp, box, c); });
    });
    title(image, QStringLiteral("Power action"), QStringLiteral("Press Esc to cancel"));
    progressTrough(image);
    return image;
}

// Colour runs from cyan at the start through the sun tone to alert at the full end.
QImage drawPowerCountdown() { return progressBar(kCyan, kSun, kAlert); }

QImage trayIcon(int size, double level, bool muted)
{
    QImage image = canvas(size, size);
    QPainter p(&image);
    prepare(p);
    const QRectF tile(0.5, 0.5, size - 1.0, size - 1.0);
    QLinearGradient fill(0, 0, 0, size);
    fill.setColorAt(0, QColor(58, 66, 77));
    fill.setColorAt(1, QColor(20, 23, 29));
    p.setPen(QPen(QColor(0, 0, 0, 200), 1.0));
    p.setBrush(fill);
    // Corner radius is 22 % of the size, so small and large icons keep the same proportions.
    p.drawRoundedRect(tile, size * 0.22, size * 0.22);
    if (size >= 24) {
        p.setPen(QPen(QColor(255, 255, 255, 40), 1.0));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(tile.adjusted(1, 1, -1, -1), size * 0.2, size * 0.2);
    }
    // Icons 24 px and larger get an inner highlight rim and a 10 % inset; smaller ones get a 1 px
    // inset. Example: size 16 gives a 13 px glyph box, size 32 an inset of 3.2.
    const qreal inset = size >= 24 ? size * 0.1 : 1.0;
    const QRectF box = tile.adjusted(inset, inset, -inset, -inset);
    if (muted) {
        glyph::speaker(p, box, kTextDim);
        glyph::muteCross(p, box, kAlert);
    } else {
        glyph::speaker(p, box, kText);
        // Waves light by level against white at alpha 46, so unlit waves stay faintly visible on
        // the dark tile.
        glyph::waves(p, box, kCyan, QColor(255, 255, 255, 46), level);
    }
    return image;
}

QImage drawSliderBack()
{
    QImage image = canvas(kSliderBackSize.width(), kSliderBackSize.height());
    QPainter p(&image);
    prepare(p);
    // The radius is half the panel height, giving a pill shape.
    drawPanel(p, kSliderPanel, kSliderPanel.height() / 2, panelStyle(6, {0, 2}));
    glyph::speaker(p, kSliderGlyph, kText);
    glyph::waves(p, kSliderGlyph, kCyan, kCyan, 1.0);
    return image;
}

// The background beneath the slider window, at the drawing scale.
QImage sliderUnder()
{
    // The copy rectangle is scaled into device pixels and the ratio set to match, so the result
    // has the track's logical size at any scale. Example: scale 2 copies 400x48 starting at (88,
    // 32).
    const int scale = drawScale();
    QImage under = drawSliderBack().copy(QRect(kSlider.trackPos * scale, kSlider.track * scale));
    under.setDevicePixelRatio(scale);
    return under;
}

QImage drawSliderTrack(bool active)
{
    const QSize size = kSlider.track;
    // The line runs between the thumb centres at the track's two extreme positions, extended by
    // half the line width so its rounded ends cap them.
    const qreal start = kSlider.marginLeft + kSlider.thumb.width() / 2.0 - kSliderLine / 2;
    const qreal end = size.width() - kSlider.marginRight - kSlider.thumb.width() / 2.0 + kSliderLine / 2;
    // The line is centred vertically: (24 - 6) / 2 = 9 px from the top of the track.
    const QRectF line(start, (size.height() - kSliderLine) / 2, end - start, kSliderLine);
    QImage art = canvas(size.width(), size.height());
    QPainter p(&art);
    prepare(p);
    if (active) {
        QLinearGradient g(line.topLeft(), line.topRight());
        g.setColorAt(0, kCyanDeep);
        g.setColorAt(1, kCyan);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(line, kSliderLine / 2, kSliderLine / 2);
        p.setBrush(QColor(255, 255, 255, 70));
        p.drawRoundedRect(QRectF(line.left() + 2, line.top() + 1, line.width() - 4, 1.6), 0.8, 0.8);
    } else {
        drawTrough(p, line, kSliderLine / 2, kTrough, kTroughShadow, kTroughLip);
    }
    p.end();
    // keyedBitmap receives the art together with the slider back's pixels under the track.
    return keyedBitmap(art, sliderUnder());
}

QImage drawSliderThumb(bool active)
{
    const QSize size = kSlider.thumb;
    QImage art = canvas(size.width(), size.height());
    QPainter p(&art);
    prepare(p);
    const QPointF c(size.width() / 2.0, size.height() / 2.0);
    // The 0.5 px margin, and the further 0.6 on the ellipse radius, keep the 1.2 px rim inside the
    // 18 px picture.
    const qreal r = size.width() / 2.0 - 0.5;
    QRadialGradient fill(c + QPointF(-2, -3), r * 1.6);
    if (active) {
        fill.setColorAt(0, kIce);
        fill.setColorAt(1, kCyan);
    } else {
        fill.setColorAt(0, QColor(250, 252, 253));
        fill.setColorAt(1, QColor(168, 182, 192));
    }
    p.setPen(QPen(active ? QColor(255, 255, 255) : kCyanDeep, 1.2));
    p.setBrush(fill);
    p.drawEllipse(c, r - 0.6, r - 0.6);
    p.setPen(Qt::NoPen);
    p.setBrush(active ? QColor(255, 255, 255) : kCyan);
    p.drawEllipse(c, 2.2, 2.2);
    p.end();
    // The thumb's rim sits over the panel beside the line.
    const QImage under = sliderUnder();
    // A single panel colour is sampled from the middle column, one row down, of the background
    // under the track, and used as a flat backing for the thumb.
    const QColor panel = under.pixelColor(under.width() / 2, 1);
    QImage flat = canvas(size.width(), size.height());
    flat.fill(panel);
    return keyedBitmap(art, flat);
}

PopupLook volumeLook(const QImage& back, const QImage& meter, const QImage& peak)
{
    PopupLook look;
    look.back = back;
    look.text = TextLook{"Volume", kTitleSize, "Bold", kText, 255, kTitlePos, false};
    // The meter and peak are Meter-mode strips with 20 and 50 steps at their own positions.
    look.meter = Strip{meter, Anim::Meter, kMeterSteps, "", kMeterPos};
    look.peak = Strip{peak, Anim::Meter, kPeakSteps, "", kPeakPos};
    look.peakAlpha = kPeakAlpha;
    return look;
}

std::vector<std::int16_t> tickSound()
{
    SoundRecipe r;
    r.lengthSeconds = 0.09;
    r.fadeOutSeconds = 0.03;
    r.peak = 0.45;
    r.clickLevel = 0.6;
    r.notes = {Note{0.0, 1568.0, 0.09, 0.5, 40.0, 0.25}};
    return synthesize(r);
}

std::vector<std::int16_t> pingSound()
{
    SoundRecipe r;
    r.lengthSeconds = 0.32;
    r.fadeOutSeconds = 0.08;
    r.peak = 0.45;
    // Two notes start together, the second quieter and shorter, over 0.32 s with an 80 ms fade.
    r.notes = {Note{0.0, 1975.5, 0.32, 0.6, 12.0, 0.35}, Note{0.0, 2959.9, 0.2, 0.15, 22.0, 0.1}};
    return synthesize(r);
}

std::vector<std::int16_t> twoNotes(double first, double second)
{
    SoundRecipe r;
    r.lengthSeconds = 0.55;
    r.fadeOutSeconds = 0.12;
    r.peak = 0.5;
    // The second note is given 0.11 instead of 0.0 where the first note has 0.0; the rest of the
    // recipe runs 0.55 s with a 120 ms fade.
    r.notes = {Note{0.0, first, 0.4, 0.55, 9.0, 0.3}, Note{0.11, second, 0.44, 0.6, 8.0, 0.3}};
    return synthesize(r);
}

} // namespace

void buildNocturne(Bundle& bundle)
{
    SkinFolder folder(bundle, "Skins", kName);
    IniDoc ini;
    SheetGroup& sheet = bundle.group(QStringLiteral("Skins/Nocturne.ini"));

    const QImage volumeMeter = drawVolumeMeter();
    const PopupLook volume = volumeLook(drawVolumeBack(), volumeMeter, drawPeakMeter());
    const QImage mute = drawMute();
    // The volume meter picture is written here and its file name handed on; the peak goes only by
    // name together with the look.
    writeVolumeSections(ini, folder, volume, folder.png("volume_meter.png", volumeMeter), "volume_peak.png", mute);

    PopupLook brightness;
    brightness.back = drawBrightnessBack();
    brightness.text = TextLook{"Brightness", kTitleSize, "Bold", kText, 255, kTitlePos, true};
    brightness.meter = Strip{drawBrightnessMeter(), Anim::Meter, kMeterSteps, "", kMeterPos};
    writeBrightnessSections(ini, folder, brightness, folder.png("brightness_meter.png", brightness.meter->image));

    const QImage cd = drawCd();
    writePicture(ini, folder, "CD_Back", "cd.png", cd);

    // Calls drawBattery for each picture it writes and returns the pictures with labels for the
    // contact sheet.
    const std::vector<SheetTile> batteries = writeBatterySection(ini, folder, drawBattery);

    PopupLook device;
    device.back = drawDeviceBack();
    device.meter = Strip{drawDeviceAnimation(), Anim::Meter, kProgressSteps, "", kProgressPos};
    writeStateSection(ini, folder, "DeviceState", device, "device_back.png", "device_scan.png");

    PopupLook power;
    power.back = drawPowerBack();
    power.meter = Strip{drawPowerCountdown(), Anim::Meter, kProgressSteps, "", kProgressPos};
    writeStateSection(ini, folder, "PowerState", power, "power_back.png", "power_countdown.png");

    const TrayIcons trayIcons{kTrayIcons, trayIcon};
    writeIconsSection(ini, folder, trayIcons);

    // The last two sounds are the same note pair, 880 and 1318.5 Hz, given in opposite orders.
    writeSoundSection(ini, folder,
                      SkinSounds{tickSound(), pingSound(), twoNotes(880.0, 1318.5), twoNotes(1318.5, 880.0)});

    // Track pictures come active first, then inactive; thumbs come inactive first, then active.
    const SkinSlider slider{kSlider, drawSliderBack(), drawSliderTrack(true), drawSliderTrack(false),
                            drawSliderThumb(false), drawSliderThumb(true)};
    writeSliderSections(ini, folder, slider, "slider_track_active.bmp", "slider_thumb_active.bmp");

    const QImage preview = kBackdrop.preview(composePopup(volume, 65, 55));
    writeAbout(ini, shippedAbout(kName,
                                 "Graphite glass lit in cyan: a segmented volume bar with a live peak line, "
                                 "and a horizontal slider.",
                                 folder.png("preview.png", preview)));
    // The description is written only after every section and the about block are in the ini.
    folder.description(ini);

    for (int level : {0, 35, 70, 100})
        sheet.tiles.push_back(
            {QStringLiteral("volume %1").arg(level), kBackdrop.tile(composePopup(volume, level, level * 8 / 10))});
    sheet.tiles.push_back({QStringLiteral("brightness 50%"), kBackdrop.tile(composePopup(brightness, 50, 0))});
    sheet.tiles.push_back({QStringLiteral("mute"), kBackdrop.tile(mute)});
    sheet.tiles.push_back({QStringLiteral("CD/DVD"), kBackdrop.tile(cd)});
    for (const SheetTile& b : batteries)
        sheet.tiles.push_back({b.label, kBackdrop.tile(b.image)});
    sheet.tiles.push_back({QStringLiteral("device, step 40"), kBackdrop.tile(composePopup(device, 40, 0))});
    sheet.tiles.push_back({QStringLiteral("power countdown 70"), kBackdrop.tile(composePopup(power, 70, 0))});
    addSliderTiles(sheet, slider, {15, 80}, 50, QStringLiteral("slider dragging 50"), kBackdrop);
    addTrayTiles(sheet, trayIcons, kBackdrop);
    sheet.tiles.push_back({QStringLiteral("preview"), preview});
}

} // namespace brev::skingen
