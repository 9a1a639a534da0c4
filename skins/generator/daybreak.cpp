// Daybreak: frosted white tiles warmed by amber light. Square popups built
// around a round dial: the level fills a 270-degree ring frame by frame, a
// glass dome sits over every dial, and the slider stands upright.

#include "skins/generator/art.h"
#include "skins/generator/common_sections.h"
#include "skins/generator/glyphs.h"
#include "skins/generator/palettes.h"
#include "skins/generator/skin_parts.h"
#include "skins/generator/skins.h"
#include "skins/generator/sound.h"

#include <QConicalGradient>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QRadialGradient>

#include <cmath>
#include <functional>
#include <numbers>

namespace brev::skingen {

namespace {

const std::string kName = "Daybreak";

using namespace palette::daybreak;

// Tiles: every popup is the same square, so one glass fits every dial.
constexpr int kTile = 220;
const QRectF kTilePanel{10, 8, 200, 200};
constexpr qreal kTileRadius = 30;
const QPointF kDialCentre{110, 92};
constexpr qreal kRingRadius = 58;
constexpr qreal kRingWidth = 12;
constexpr qreal kArcStart = 225;  // degrees, counter-clockwise from 3 o'clock
constexpr qreal kArcSpan = 270;   // clockwise
// A frame drawn at kFramePos puts kFrameCentre (70, 70) at 40 + 70, 22 + 70 = (110, 92), exactly
// on kDialCentre, so strip frames line up with the trough and sockets painted on the tile.
const QPoint kFramePos{40, 22};
constexpr int kFrameSide = 140;
const QPointF kFrameCentre{kFrameSide / 2.0, kFrameSide / 2.0};
constexpr qreal kCentreGlyph = 40;
constexpr int kCaptionTop = 168;
constexpr int kTextSize = 16;

// Strips
constexpr int kLevelFrames = 21;
constexpr int kPeakFrames = 13;
// There is one frame more than dots, because frame 0 shows no dot lit and frame 12 shows all
// twelve.
constexpr int kPeakDots = kPeakFrames - 1;
constexpr qreal kPeakRadius = 41;
constexpr qreal kPeakDot = 3.2;
constexpr int kPeakAlpha = 96;
constexpr int kSpinFrames = 20;
constexpr qreal kSpinTail = 100; // degrees
constexpr int kCountdownFrames = 21;

constexpr int kTrayIcons = 9;

// Volume slider, upright
const QSize kSliderBackSize{60, 240};
const QRectF kSliderPanel{6, 4, 48, 228};
const QRectF kSliderGlyph{19, 204, 22, 22};
const SliderGeometry kSlider{QPoint(18, 16), QSize(24, 180), QSize(22, 22), 1, 2, 1, 2, true};
constexpr qreal kSliderLine = 6;

const Backdrop kBackdrop{kWallTop, kWallBottom, QSize(36, 32)};

// Returns the square that bounds a circle, which is the form Qt's ellipse and arc calls expect.
QRectF around(QPointF c, qreal r) { return {c.x() - r, c.y() - r, 2 * r, 2 * r}; }

QPointF onCircle(QPointF c, qreal r, qreal degrees)
{
    const double a = degrees * std::numbers::pi / 180.0;
    // The y term is subtracted because screen y grows downward; this makes angles run
    // counter-clockwise as Qt's arc angles do, so 90 degrees lands straight above the centre.
    return {c.x() + r * std::cos(a), c.y() - r * std::sin(a)};
}

// A ring groove; span 360 gives a closed ring.
void ringTrough(QPainter& p, QPointF centre, qreal span)
{
    QPainterPath groove;
    // Two concentric ellipses in one path fill with Qt's default odd-even rule, which leaves only
    // the band between them.
    if (span >= 360) {
        groove.addEllipse(centre, kRingRadius + kRingWidth / 2, kRingRadius + kRingWidth / 2);
        groove.addEllipse(centre, kRingRadius - kRingWidth / 2, kRingRadius - kRingWidth / 2);
    } else {
        QPainterPathStroker stroker;
        stroker.setWidth(kRingWidth);
        stroker.setCapStyle(Qt::RoundCap);
        QPainterPath arc;
        arc.arcMoveTo(around(centre, kRingRadius), kArcStart);
        arc.arcTo(around(centre, kRingRadius), kArcStart, -span);
        // The groove is the outline of a round-capped stroke along the arc, so an open trough ends
        // in rounded tips.
        groove = stroker.createStroke(arc);
    }
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(kTroughFill);
    p.drawPath(groove);
    // The clip keeps the oversized shading rectangle drawn below inside the groove, so only the
    // channel darkens.
    p.setClipPath(groove);
    // Light falls from above: shade the upper inner edge, light the lower.
    QLinearGradient shade(centre.x(), centre.y() - kRingRadius - kRingWidth, centre.x(), centre.y() + kRingRadius);
    shade.setColorAt(0, kTroughShadow);
    shade.setColorAt(1, QColor(0, 0, 0, 0));
    p.setBrush(shade);
    p.drawRect(around(centre, kRingRadius + kRingWidth));
    p.restore();
    // A separate save and restore drops the clip first, so the white lip stroke can fall on both
    // sides of the groove edge.
    p.save();
    p.setPen(QPen(QColor(255, 255, 255, 150), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(groove);
    p.restore();
}

using Decoration = std::function<void(QPainter&)>;

// Every popup starts from the same rounded panel; decorate paints the popup's own dial and glyphs
// over it with the same painter.
QImage tile(const Decoration& decorate)
{
    QImage image = canvas(kTile, kTile);
    QPainter p(&image);
    prepare(p);
    drawPanel(p, kTilePanel, kTileRadius, panelStyle(8, {0, 3}));
    decorate(p);
    return image;
}

QRectF centreBox(qreal side) { return around(kDialCentre, side / 2); }

void caption(QImage& image, const QString& text, const QColor& colour = kInk)
{
    // A new painter on the finished tile puts the caption below the dial, at kCaptionTop, after
    // the decoration is done.
    QPainter p(&image);
    prepare(p);
    glowText(p, QRectF(0, kCaptionTop, kTile, 24), Qt::AlignHCenter | Qt::AlignTop, text, font(kTextSize), colour,
             QColor(255, 255, 255, 200), 3);
}

// Left edge of a text of this shape, centred on the tile.
int centredTextX(const QString& sample)
{
    // The x comes from the width of a sample string such as "Volume 88", so the caption's left
    // edge stays put while the live number changes; e.g. a 90-pixel sample gives (220 - 90) / 2 =
    // 65.
    return (kTile - QFontMetrics(font(kTextSize)).horizontalAdvance(sample)) / 2;
}

void peakSockets(QPainter& p)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(kInk.red(), kInk.green(), kInk.blue(), 26));
    // Dot i sits at 225 - 270 * i / 11 degrees, so dot 0 is at lower left (225) and dot 11 at
    // lower right (-45); drawPeakStrip uses the same formula, so lit dots cover these sockets.
    for (int i = 0; i < kPeakDots; ++i)
        p.drawEllipse(onCircle(kDialCentre, kPeakRadius, kArcStart - kArcSpan * i / (kPeakDots - 1)), kPeakDot,
                      kPeakDot);
    p.restore();
}

QImage drawVolumeBack()
{
    return tile([](QPainter& p) {
        ringTrough(p, kDialCentre, kArcSpan);
        peakSockets(p);
        glyph::speaker(p, centreBox(kCentreGlyph), kInk);
        glyph::waves(p, centreBox(kCentreGlyph), kAmberDeep, kAmberDeep, 1.0);
    });
}

QImage drawBrightnessBack()
{
    return tile([](QPainter& p) {
        ringTrough(p, kDialCentre, kArcSpan);
        glyph::sun(p, centreBox(kCentreGlyph), kAmberDeep);
    });
}

// One lit arc with a soft glow: from `from` degrees, clockwise over `span`.
void litArc(QPainter& p, QPointF centre, qreal from, qreal span, const QColor& start, const QColor& end)
{
    // A zero span draws nothing, which makes frame 0 of the level strip an empty ring.
    if (span <= 0)
        return;
    QPainterPath arc;
    arc.arcMoveTo(around(centre, kRingRadius), from);
    arc.arcTo(around(centre, kRingRadius), from, -span);
    // A conical gradient runs counter-clockwise; put its seam in the middle of
    // the unlit gap so the colour runs smoothly from start to end.
    QConicalGradient g(centre, from - 180 - span / 2);
    const qreal startPos = (180 + span / 2) / 360;
    const qreal endPos = (180 - span / 2) / 360;
    g.setColorAt(0.0, end);
    g.setColorAt(endPos, end);
    g.setColorAt(startPos, start);
    g.setColorAt(1.0, start);

    // The glow is painted on its own layer so that blurring it leaves the sharp arc untouched.
    QImage glow = canvasLike(p);
    {
        QPainter gp(&glow);
        prepare(gp);
        gp.setTransform(p.transform());
        gp.setPen(QPen(QColor(end.red(), end.green(), end.blue(), 170), kRingWidth, Qt::SolidLine, Qt::RoundCap));
        gp.drawPath(arc);
    }
    p.save();
    // The layer was already painted through p's transform, so it is drawn at the origin with the
    // transform reset; otherwise it would be moved twice.
    p.resetTransform();
    p.drawImage(0, 0, blurred(glow, 8));
    p.restore();

    // The pen is one pixel narrower than the trough, so a sliver of the groove shows along both
    // edges of the lit arc.
    p.setPen(QPen(QBrush(g), kRingWidth - 1, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arc);
    // A thin bright line along the arc's upper side.
    QPainterPath shine;
    shine.arcMoveTo(around(centre, kRingRadius + 2.5), from);
    shine.arcTo(around(centre, kRingRadius + 2.5), from, -span);
    p.setPen(QPen(QColor(255, 255, 255, 110), 1.2, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(shine);
}

// Frames stacked top to bottom, frame i drawn by paintFrame(painter, i).
QImage strip(int frames, const std::function<void(QPainter&, int)>& paintFrame)
{
    // Frame i occupies rows i * 140 to i * 140 + 139 of the output.
    QImage image = canvas(kFrameSide, kFrameSide * frames);
    for (int i = 0; i < frames; ++i) {
        // Each frame gets its own canvas and painter, so a stroke that overruns one frame cannot
        // bleed into the next one.
        QImage frame = canvas(kFrameSide, kFrameSide);
        {
            QPainter fp(&frame);
            prepare(fp);
            paintFrame(fp, i);
        }
        QPainter p(&image);
        p.drawImage(0, i * kFrameSide, frame);
    }
    return image;
}

QImage drawLevelStrip()
{
    return strip(kLevelFrames, [](QPainter& p, int i) {
        // Frame i fills 270 * i / 20 degrees; frame 10 fills 135 and frame 20 fills the whole 270,
        // shading from deep amber at the start to light amber at the end.
        litArc(p, kFrameCentre, kArcStart, kArcSpan * i / (kLevelFrames - 1), kAmberDeep, kAmberLight);
    });
}

QImage drawPeakStrip()
{
    return strip(kPeakFrames, [](QPainter& p, int lit) {
        for (int i = 0; i < lit; ++i) {
            const QPointF c = onCircle(kFrameCentre, kPeakRadius, kArcStart - kArcSpan * i / (kPeakDots - 1));
            QRadialGradient g(c, kPeakDot + 1.5);
            g.setColorAt(0.0, kAmberDeep);
            g.setColorAt(0.6, kAmber);
            g.setColorAt(1.0, QColor(kAmber.red(), kAmber.green(), kAmber.blue(), 0));
            p.setPen(Qt::NoPen);
            p.setBrush(g);
            p.drawEllipse(c, kPeakDot + 1.5, kPeakDot + 1.5);
        }
    });
}

QImage drawSpinStrip()
{
    return strip(kSpinFrames, [](QPainter& p, int i) {
        // The head starts at the top and steps 18 degrees clockwise per frame. The loop stops
        // before a frame that would repeat frame 0, so the cycle loops without a stall.
        const qreal head = 90 - 360.0 * i / kSpinFrames;
        // The tail fades out behind the head in short slices.
        constexpr int slices = 24;
        for (int s = 0; s < slices; ++s) {
            // Slices sit counter-clockwise of the head, which is behind it since the head moves
            // clockwise; slice s starts (s + 1) * 100 / 24 degrees back.
            const qreal a = head + kSpinTail * (s + 1) / slices;
            // Opacity falls from 255 at the slice nearest the head (s = 0) to 255 * 1 / 24 = 10 at
            // the far end of the tail.
            const int alpha = 255 * (slices - s) / slices;
            QPainterPath arc;
            arc.arcMoveTo(around(kFrameCentre, kRingRadius), a);
            // Each slice runs back toward the head 0.6 degrees past its own width, so neighbouring
            // flat-capped slices overlap and show no seams.
            arc.arcTo(around(kFrameCentre, kRingRadius), a, -kSpinTail / slices - 0.6);
            p.setPen(QPen(QColor(kAmber.red(), kAmber.green(), kAmber.blue(), alpha), kRingWidth - 2, Qt::SolidLine,
                          Qt::FlatCap));
            p.drawPath(arc);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(kHoney);
        // The dot's diameter equals the tail's pen width, so the head caps the tail exactly.
        p.drawEllipse(onCircle(kFrameCentre, kRingRadius, head), (kRingWidth - 2) / 2, (kRingWidth - 2) / 2);
    });
}

QImage drawCountdownStrip()
{
    return strip(kCountdownFrames, [](QPainter& p, int i) {
        // The ring fills from the top, clockwise, 18 degrees per frame.
        const qreal span = 360.0 * i / (kCountdownFrames - 1);
        // The span is held just under a full turn, so even the last frame leaves a gap where
        // litArc can place its gradient seam.
        litArc(p, kFrameCentre, 90, std::min<qreal>(span, 359.0), kAmber, kCoral);
    });
}

QImage drawGlass()
{
    QImage image = canvas(kFrameSide, kFrameSide);
    QPainter p(&image);
    prepare(p);
    // The dome radius is 58 + 6 + 3 = 67, which covers the outer edge of the ring and still fits
    // in the 70-pixel half-width of a frame.
    const qreal outer = kRingRadius + kRingWidth / 2 + 3;
    QPainterPath dome;
    dome.addEllipse(kFrameCentre, outer, outer);
    p.setClipPath(dome);
    // Reflection of a window: a wide soft highlight over the upper half.
    QPainterPath highlight;
    highlight.addEllipse(QPointF(kFrameCentre.x() - 8, kFrameCentre.y() - outer * 0.55), outer * 0.95, outer * 0.62);
    QLinearGradient fade(0, kFrameCentre.y() - outer, 0, kFrameCentre.y() + 4);
    fade.setColorAt(0.0, QColor(255, 255, 255, 120));
    fade.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(fade);
    p.drawPath(highlight);
    // Rim light on the upper left.
    p.setClipping(false);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 150), 1.5, Qt::SolidLine, Qt::RoundCap));
    // drawArc takes sixteenths of a degree, so this rim runs from 100 to 170 degrees.
    p.drawArc(around(kFrameCentre, outer - 1.5), 100 * 16, 70 * 16);
    return image;
}

QImage drawMute()
{
    QImage image = tile([](QPainter& p) {
        // Mute keeps the open trough but draws no lit arc, so the dial reads as empty.
        ringTrough(p, kDialCentre, kArcSpan);
        const QRectF box = centreBox(64);
        glyph::speaker(p, box, kInkDim);
        glyph::muteCross(p, box, kAlert);
    });
    caption(image, QStringLiteral("Muted"));
    return image;
}

QImage drawCd()
{
    QImage image = tile([](QPainter& p) {
        const QRectF box = centreBox(92);
        glyph::disc(p, box, QColor(206, 196, 180), QColor(255, 255, 255, 230));
        // The eject badge is a 30-pixel circle tucked into the lower-right corner of the disc's
        // box.
        const QRectF badge(box.right() - 30, box.bottom() - 30, 30, 30);
        p.setPen(QPen(QColor(255, 255, 255, 220), 2));
        p.setBrush(kAmber);
        p.drawEllipse(badge);
        glyph::eject(p, badge.adjusted(6, 6, -6, -6), Qt::white);
    });
    caption(image, QStringLiteral("Disc tray"));
    return image;
}

QImage drawBattery(BatteryPicture which)
{
    // The lambdas below capture box by reference; this holds because tile runs them before
    // drawBattery returns.
    const QRectF box = centreBox(100);
    QImage image;
    switch (which) {
    case BatteryPicture::NoBattery:
        image = tile([&](QPainter& p) { glyph::plug(p, centreBox(76), kAmberDeep); });
        caption(image, QStringLiteral("AC power"));
        break;
    case BatteryPicture::Online:
        image = tile([&](QPainter& p) {
            glyph::battery(p, box, kInk, kAmber, 0.6);
            glyph::bolt(p, around(kDialCentre, 15).adjusted(-2, -4, 2, 4), kInk, QColor(255, 255, 255, 235));
        });
        caption(image, QStringLiteral("Charging"));
        break;
    case BatteryPicture::Offline:
        image = tile([&](QPainter& p) { glyph::battery(p, box, kInk, kAmber, 0.6); });
        caption(image, QStringLiteral("On battery"));
        break;
    case BatteryPicture::Empty:
        image = tile([&](QPainter& p) { glyph::battery(p, box, kAlert, kAlert, 0.12); });
        caption(image, QStringLiteral("Battery low"), kAlert);
        break;
    case BatteryPicture::Full:
        image = tile([&](QPainter& p) { glyph::battery(p, box, kInk, kGood, 1.0); });
        caption(image, QStringLiteral("Fully charged"));
        break;
    }
    return image;
}

QImage drawDeviceBack()
{
    QImage image = tile([](QPainter& p) {
        // Device and power popups use a closed ring, because their spinner and countdown travel
        // the whole circle.
        ringTrough(p, kDialCentre, 360);
        glyph::usb(p, centreBox(44), kInk);
    });
    caption(image, QStringLiteral("Device changed"));
    return image;
}

QImage drawPowerBack()
{
    QImage image = tile([](QPainter& p) {
        ringTrough(p, kDialCentre, 360);
        glyph::power(p, centreBox(40), kCoral);
    });
    caption(image, QStringLiteral("Esc cancels"));
    return image;
}

QImage trayIcon(int size, double level, bool muted)
{
    QImage image = canvas(size, size);
    QPainter p(&image);
    prepare(p);
    const QPointF c(size / 2.0, size / 2.0);
    const qreal r = size / 2.0 - 0.5;
    QRadialGradient disc(c + QPointF(0, -size * 0.2), r * 1.4);
    disc.setColorAt(0, QColor(255, 255, 255));
    disc.setColorAt(1, QColor(226, 218, 204));
    p.setPen(QPen(QColor(104, 84, 58, 170), 1.0));
    p.setBrush(disc);
    p.drawEllipse(c, r - 0.5, r - 0.5);

    // The ring and its pen scale with the icon, with the pen at least 1.8 wide; e.g. size 16 gives
    // a ring radius of 5.28 and a pen width of max(1.8, 1.6) = 1.8.
    const qreal ring = size * 0.33;
    const qreal width = std::max(1.8, size * 0.1);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(200, 190, 172), width, Qt::SolidLine, Qt::RoundCap));
    // drawArc takes whole sixteenths of a degree: a start of 225 * 16 = 3600 and a span of -4320,
    // negative meaning clockwise.
    p.drawArc(around(c, ring), static_cast<int>(kArcStart * 16), static_cast<int>(-kArcSpan * 16));
    if (!muted && level > 0) {
        p.setPen(QPen(kAmberDeep, width, Qt::SolidLine, Qt::RoundCap));
        // The lit arc covers level times the full span, so level is read as a fraction; 0.5 gives
        // -2160, which is 135 degrees.
        p.drawArc(around(c, ring), static_cast<int>(kArcStart * 16), static_cast<int>(-kArcSpan * level * 16));
    }
    // The speaker is heavier on its left; nudge it to look centred in the ring.
    const QRectF box = around(c + QPointF(size * 0.06, 0), size * 0.25);
    if (muted) {
        glyph::speaker(p, box, kInkDim);
        p.setPen(QPen(kAlert, std::max(1.5, size * 0.08), Qt::SolidLine, Qt::RoundCap));
        // The slash runs from upper left (135 degrees) to lower right (-45 degrees) at 78% of the
        // disc radius, drawn over the dimmed speaker.
        p.drawLine(onCircle(c, r * 0.78, 135), onCircle(c, r * 0.78, -45));
    } else {
        glyph::speaker(p, box, kInk);
    }
    return image;
}

QImage drawSliderBack()
{
    QImage image = canvas(kSliderBackSize.width(), kSliderBackSize.height());
    QPainter p(&image);
    prepare(p);
    drawPanel(p, kSliderPanel, kSliderPanel.width() / 2, panelStyle(8, {0, 3}));
    glyph::speaker(p, kSliderGlyph, kInk);
    glyph::waves(p, kSliderGlyph, kAmberDeep, kAmberDeep, 1.0);
    return image;
}

// The background beneath the slider window, at the drawing scale.
QImage sliderUnder()
{
    const int scale = drawScale();
    // The track rectangle is multiplied by the drawing scale because drawSliderBack's image is
    // rendered at that scale.
    QImage under = drawSliderBack().copy(QRect(kSlider.trackPos * scale, kSlider.track * scale));
    // The device pixel ratio is set so the copy has the same logical size as the track art it is
    // paired with.
    under.setDevicePixelRatio(scale);
    return under;
}

QImage drawSliderTrack(bool filled)
{
    const QSize size = kSlider.track;
    // The line runs from the thumb's centre at the top of its travel to its centre at the bottom,
    // stretched by half the line width at each end so the rounded ends show past the thumb.
    const qreal start = kSlider.marginTop + kSlider.thumb.height() / 2.0 - kSliderLine / 2;
    const qreal end = size.height() - kSlider.marginBottom - kSlider.thumb.height() / 2.0 + kSliderLine / 2;
    // Centred in the track: with a 24-wide track, (24 - 6) / 2 = 9, so the line spans x = 9 to 15.
    const QRectF line((size.width() - kSliderLine) / 2, start, kSliderLine, end - start);
    QImage art = canvas(size.width(), size.height());
    QPainter p(&art);
    prepare(p);
    if (filled) {
        QLinearGradient g(line.topLeft(), line.bottomLeft());
        g.setColorAt(0, kAmberLight);
        g.setColorAt(1, kAmberDeep);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(line, kSliderLine / 2, kSliderLine / 2);
        p.setBrush(QColor(255, 255, 255, 90));
        p.drawRoundedRect(QRectF(line.left() + 1, line.top() + 2, 1.6, line.height() - 4), 0.8, 0.8);
    } else {
        drawTrough(p, line, kSliderLine / 2, kTroughFill, kTroughShadow, kTroughLip);
    }
    // Ending the painter finishes all drawing on art before keyedBitmap reads it.
    p.end();
    return keyedBitmap(art, sliderUnder());
}

QImage drawSliderThumb(bool active)
{
    const QSize size = kSlider.thumb;
    QImage art = canvas(size.width(), size.height());
    QPainter p(&art);
    prepare(p);
    const QPointF c(size.width() / 2.0, size.height() / 2.0);
    const qreal r = size.width() / 2.0 - 1.0;
    QRadialGradient fill(c + QPointF(-2, -3), r * 1.5);
    if (active) {
        fill.setColorAt(0, kHoney);
        fill.setColorAt(1, kAmber);
    } else {
        fill.setColorAt(0, QColor(255, 255, 255));
        fill.setColorAt(1, QColor(226, 216, 200));
    }
    p.setPen(QPen(active ? kAmberDeep : QColor(150, 124, 90), 1.2));
    p.setBrush(fill);
    p.drawEllipse(c, r, r);
    p.setPen(Qt::NoPen);
    p.setBrush(active ? Qt::white : kAmber);
    p.drawEllipse(c, 3, 3);
    p.end();
    const QImage under = sliderUnder();
    QImage flat = canvas(size.width(), size.height());
    // The thumb moves, so no fixed patch of background lies under it; it gets one flat colour
    // sampled from near the left edge of the track background, at mid-height.
    flat.fill(under.pixelColor(1, under.height() / 2));
    return keyedBitmap(art, flat);
}

std::vector<std::int16_t> tapSound()
{
    SoundRecipe r;
    r.lengthSeconds = 0.1;
    r.fadeOutSeconds = 0.035;
    r.peak = 0.45;
    r.clickLevel = 0.35;
    r.notes = {Note{0.0, 1046.5, 0.1, 0.6, 45.0, 0.12}};
    return synthesize(r);
}

std::vector<std::int16_t> glowSound()
{
    SoundRecipe r;
    r.lengthSeconds = 0.4;
    r.fadeInSeconds = 0.006;
    r.fadeOutSeconds = 0.1;
    r.peak = 0.42;
    r.notes = {Note{0.0, 1318.5, 0.4, 0.5, 9.0, 0.2}, Note{0.03, 1975.5, 0.36, 0.35, 11.0, 0.15}};
    return synthesize(r);
}

std::vector<std::int16_t> chime(double first, double second)
{
    SoundRecipe r;
    r.lengthSeconds = 0.6;
    r.fadeOutSeconds = 0.14;
    r.peak = 0.48;
    // The second note enters 0.13 seconds after the first; calling this with the two pitches
    // swapped gives a rising chime and a falling one.
    r.notes = {Note{0.0, first, 0.45, 0.5, 7.0, 0.18}, Note{0.13, second, 0.47, 0.55, 6.5, 0.18}};
    return synthesize(r);
}

} // namespace

void buildDaybreak(Bundle& bundle)
{
    SkinFolder folder(bundle, "Skins", kName);
    IniDoc ini;
    SheetGroup& sheet = bundle.group(QStringLiteral("Skins/Daybreak.ini"));

    const QImage levelStrip = drawLevelStrip();
    const QImage glassImage = drawGlass();
    // One single-frame glass strip is shared by the volume, brightness, device and power popups.
    const Strip glass{glassImage, Anim::Frames, 1, "", kFramePos};

    PopupLook volume;
    volume.back = drawVolumeBack();
    volume.text = TextLook{"Volume", kTextSize, "Regular", kInk, 255,
                           QPoint(centredTextX(QStringLiteral("Volume 88")), kCaptionTop), false};
    volume.meter = Strip{levelStrip, Anim::Frames, kLevelFrames, "", kFramePos};
    volume.peak = Strip{drawPeakStrip(), Anim::Frames, kPeakFrames, "", kFramePos};
    volume.peakAlpha = kPeakAlpha;
    volume.glass = glass;
    // The level strip is written once, as dial.png, and its file name is reused for the brightness
    // sections below.
    const std::string levelFile = folder.png("dial.png", levelStrip);
    const QImage mute = drawMute();
    writeVolumeSections(ini, folder, volume, levelFile, "dial_peak.png", mute);

    // Brightness reuses the volume dial mirrored, so it fills the other way round.
    PopupLook brightness;
    brightness.back = drawBrightnessBack();
    brightness.text = TextLook{"Brightness", kTextSize, "Regular", kInk, 255,
                               QPoint(centredTextX(QStringLiteral("Brightness 88%")), kCaptionTop), true};
    // The same strip with a FlipHorizontal tag makes the brightness dial fill in the other
    // direction.
    brightness.meter = Strip{levelStrip, Anim::Frames, kLevelFrames, "FlipHorizontal", kFramePos};
    brightness.glass = glass;
    writeBrightnessSections(ini, folder, brightness, levelFile);

    ini.section("Glass")
        .set("Image", folder.png("glass.png", glassImage))
        .set("Flip", "")
        .set("pos_x", kFramePos.x())
        .set("pos_y", kFramePos.y());

    const QImage cd = drawCd();
    writePicture(ini, folder, "CD_Back", "cd.png", cd);

    // Battery pictures come from drawBattery through writeBatterySection, which also returns the
    // labelled tiles for the contact sheet.
    const std::vector<SheetTile> batteries = writeBatterySection(ini, folder, drawBattery);

    PopupLook device;
    device.back = drawDeviceBack();
    device.meter = Strip{drawSpinStrip(), Anim::Frames, kSpinFrames, "", kFramePos};
    device.glass = glass;
    writeStateSection(ini, folder, "DeviceState", device, "device_back.png", "device_spin.png");

    PopupLook power;
    power.back = drawPowerBack();
    power.meter = Strip{drawCountdownStrip(), Anim::Frames, kCountdownFrames, "", kFramePos};
    power.glass = glass;
    writeStateSection(ini, folder, "PowerState", power, "power_back.png", "power_countdown.png");

    const TrayIcons trayIcons{kTrayIcons, trayIcon};
    writeIconsSection(ini, folder, trayIcons);

    writeSoundSection(ini, folder, SkinSounds{tapSound(), glowSound(), chime(659.25, 987.77), chime(987.77, 659.25)});

    const SkinSlider slider{kSlider, drawSliderBack(), drawSliderTrack(true), drawSliderTrack(false),
                            drawSliderThumb(false), drawSliderThumb(true)};
    writeSliderSections(ini, folder, slider, "slider_track_filled.bmp", "slider_thumb_pressed.bmp");

    const QImage preview = kBackdrop.preview(composePopup(volume, 65, 70));
    writeAbout(ini, shippedAbout(kName,
                                 "Frosted white tiles in warm amber light: round dials under a glass dome, "
                                 "and an upright slider.",
                                 folder.png("preview.png", preview)));
    folder.description(ini);

    // Each volume sample shows its peak at nine tenths of the level; e.g. 70 gives a peak of 63.
    for (int level : {0, 35, 70, 100})
        sheet.tiles.push_back(
            {QStringLiteral("volume %1").arg(level), kBackdrop.tile(composePopup(volume, level, level * 9 / 10))});
    for (int level : {5, 50, 100})
        sheet.tiles.push_back(
            {QStringLiteral("brightness %1%").arg(level), kBackdrop.tile(composePopup(brightness, level, 0))});
    sheet.tiles.push_back({QStringLiteral("mute"), kBackdrop.tile(mute)});
    sheet.tiles.push_back({QStringLiteral("CD/DVD"), kBackdrop.tile(cd)});
    for (const SheetTile& b : batteries)
        sheet.tiles.push_back({b.label, kBackdrop.tile(b.image)});
    for (int level : {0, 30})
        sheet.tiles.push_back(
            {QStringLiteral("device, step %1").arg(level), kBackdrop.tile(composePopup(device, level, 0))});
    sheet.tiles.push_back({QStringLiteral("power countdown 60"), kBackdrop.tile(composePopup(power, 60, 0))});
    sheet.tiles.push_back({QStringLiteral("glass alone"), kBackdrop.tile(glassImage)});
    // The slider tiles show the track at two values plus a dragging state at 45.
    addSliderTiles(sheet, slider, {20, 75}, 45, QStringLiteral("slider dragging"), kBackdrop);
    addTrayTiles(sheet, trayIcons, kBackdrop);
    sheet.tiles.push_back({QStringLiteral("preview"), preview});
}

} // namespace brev::skingen
