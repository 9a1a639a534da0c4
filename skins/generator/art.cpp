/*
 * Provides the painting helpers the skin pictures are drawn with. A process-wide draw scale, set
 * and restored by DrawScale objects, decides how many device pixels canvas() gives each logical
 * pixel. Layered effects (softShadow, glowText) paint onto a full-device layer with the caller's
 * transform, blur it with three box passes per axis, and draw it back at the device origin.
 * drawPanel and drawTrough stack gradient fills, clipped highlights and hairline strokes, saving
 * and restoring the painter's state around them.
 */
#include "skins/generator/art.h"

#include <QLinearGradient>

#include <algorithm>
#include <vector>

namespace brev::skingen {

namespace {

// Shared by canvas() and DrawScale: DrawScale objects nest, each restoring the value it found, so
// they must be destroyed in reverse order of creation.
int g_drawScale = 1;

} // namespace

int drawScale() { return g_drawScale; }

// A scale of 0 or below is treated as 1.
DrawScale::DrawScale(int scale) : m_previous(g_drawScale) { g_drawScale = std::max(1, scale); }

DrawScale::~DrawScale() { g_drawScale = m_previous; }

QImage canvas(int width, int height)
{
    // For example canvas(100, 50) at scale 2 makes a 200×100 image whose device pixel ratio of 2
    // keeps painter coordinates at 100×50.
    QImage image(width * g_drawScale, height * g_drawScale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(g_drawScale);
    // Filled explicitly because a new QImage's pixels are uninitialised.
    image.fill(Qt::transparent);
    return image;
}

QImage canvasLike(const QPainter& painter)
{
    const QPaintDevice& device = *painter.device();
    // The device's size is read in device pixels and divided by its integer ratio, so a 200×100
    // device at ratio 2 asks for canvas(100, 50), which canvas() then scales by the current draw
    // scale.
    const int scale = std::max(1, static_cast<int>(device.devicePixelRatio()));
    return canvas(device.width() / scale, device.height() / scale);
}

void prepare(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::TextAntialiasing);
}

QFont font(int pixelSize, bool bold, bool italic)
{
    QFont f(QString::fromLatin1(kFontFamily));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setItalic(italic);
    // Without hinting, glyph outlines are not snapped to the pixel grid, so text keeps the same
    // proportions at 1x and 2x.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QPainterPath roundedRect(const QRectF& rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

namespace {

// One box-blur pass along rows (horizontal) or columns over four channels.
void boxPass(std::vector<int>& data, int w, int h, int radius, bool horizontal)
{
    const int length = horizontal ? w : h;
    const int lines = horizontal ? h : w;
    // The divisor always counts the full window, even at the ends where samples outside the line
    // add nothing, so edges fade toward transparent.
    const int window = 2 * radius + 1;
    // Results go to a separate buffer; writing them in place would feed already-blurred values
    // into later window sums.
    std::vector<int> line(static_cast<std::size_t>(length) * 4);
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> std::size_t {
            const int x = horizontal ? i : l;
            const int y = horizontal ? l : i;
            return (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
        };
        for (int c = 0; c < 4; ++c) {
            int sum = 0;
            // Primes the running sum for position 0 with samples 0..radius; negative indices add
            // nothing.
            for (int i = -radius; i <= radius; ++i)
                if (i >= 0 && i < length)
                    sum += data[at(i) + static_cast<std::size_t>(c)];
            for (int i = 0; i < length; ++i) {
                // Rounded mean, e.g. sum 10 over window 3 gives (10 + 1) / 3 = 3.
                line[static_cast<std::size_t>(i) * 4 + static_cast<std::size_t>(c)] = (sum + window / 2) / window;
                // Slides the window one step: the sample at i - radius leaves and the one at i +
                // radius + 1 enters before the next position is written.
                const int leaving = i - radius;
                const int entering = i + radius + 1;
                if (leaving >= 0)
                    sum -= data[at(leaving) + static_cast<std::size_t>(c)];
                if (entering < length)
                    sum += data[at(entering) + static_cast<std::size_t>(c)];
            }
        }
        // Copied back only after all four channels of the line are done.
        for (int i = 0; i < length; ++i)
            for (int c = 0; c < 4; ++c)
                data[at(i) + static_cast<std::size_t>(c)] = line[static_cast<std::size_t>(i) * 4 + static_cast<std::size_t>(c)];
    }
}

} // namespace

QImage blurred(const QImage& image, int radius)
{
    // Conversion guarantees the scanlines below hold premultiplied QRgb values.
    QImage src = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // A radius of 0 or below returns the converted copy unblurred.
    if (radius <= 0)
        return src;
    const int scale = std::max(1, static_cast<int>(src.devicePixelRatio()));
    // The radius is given in logical pixels, so radius 6 at ratio 2 becomes 12 device pixels.
    radius *= scale;
    const int w = src.width();
    const int h = src.height();
    // Channels are held as ints in alpha, red, green, blue order, so window sums cannot overflow 8
    // bits.
    std::vector<int> data(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (int y = 0; y < h; ++y) {
        const auto* px = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
            data[i] = qAlpha(px[x]);
            data[i + 1] = qRed(px[x]);
            data[i + 2] = qGreen(px[x]);
            data[i + 3] = qBlue(px[x]);
        }
    }
    // Three passes of half the radius each: 12 gives passes of radius 6, window 13. The floor of 1
    // makes radius 1 still blur.
    const int passRadius = std::max(1, radius / 2);
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(data, w, h, passRadius, true);
        boxPass(data, w, h, passRadius, false);
    }
    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    // Keeps the ratio so drawing the result at (0, 0) covers the same logical area as the source.
    out.setDevicePixelRatio(scale);
    for (int y = 0; y < h; ++y) {
        auto* px = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
            // Colour channels are capped at alpha so each pixel stays a valid premultiplied value.
            const int a = std::clamp(data[i], 0, 255);
            px[x] = qRgba(std::min(data[i + 1], a), std::min(data[i + 2], a), std::min(data[i + 3], a), a);
        }
    }
    return out;
}

void softShadow(QPainter& painter, const QPainterPath& path, const QColor& colour, int blur, QPointF offset)
{
    // The layer covers the whole device so the path, drawn under the painter's transform, lands
    // where it would on the painter itself.
    QImage layer = canvasLike(painter);
    {
        // The inner painter is scoped so it finishes before the layer is blurred.
        QPainter p(&layer);
        prepare(p);
        p.setTransform(painter.transform());
        // Applied after the copied transform, so the offset is in the path's own coordinates.
        p.translate(offset);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawPath(path);
    }
    painter.save();
    // The layer already holds transformed pixels; resetting stops the transform from being applied
    // twice.
    painter.resetTransform();
    painter.drawImage(0, 0, blurred(layer, blur));
    painter.restore();
}

void drawPanel(QPainter& painter, const QRectF& rect, qreal radius, const PanelStyle& style)
{
    const QPainterPath body = roundedRect(rect, radius);
    // Skipped when the shadow is fully transparent; drawn first so the body covers it.
    if (style.shadow.alpha() > 0)
        softShadow(painter, body, style.shadow, style.shadowBlur, style.shadowOffset);

    painter.save();
    painter.setPen(Qt::NoPen);
    QLinearGradient fill(rect.topLeft(), rect.bottomLeft());
    fill.setColorAt(0.0, style.top);
    fill.setColorAt(1.0, style.bottom);
    painter.setBrush(fill);
    painter.drawPath(body);

    if (style.sheen.alpha() > 0) {
        // Clipped so the sheen shape cannot spill past the rounded corners.
        painter.setClipPath(body);
        // The sheen runs diagonally from the top-left toward 45% of the width at the bottom and is
        // clear from 0.55 on.
        QLinearGradient sheen(rect.topLeft(), QPointF(rect.left() + rect.width() * 0.45, rect.bottom()));
        QColor clear = style.sheen;
        clear.setAlpha(0);
        sheen.setColorAt(0.0, style.sheen);
        sheen.setColorAt(0.55, clear);
        painter.setBrush(sheen);
        QPainterPath upper;
        upper.moveTo(rect.topLeft());
        upper.lineTo(rect.topRight());
        // The lit region runs along the top edge, down the right side to 28% of the height, then
        // curves to the left side at 58%.
        upper.lineTo(rect.right(), rect.top() + rect.height() * 0.28);
        upper.cubicTo(rect.right() - rect.width() * 0.35, rect.top() + rect.height() * 0.5,
                      rect.left() + rect.width() * 0.3, rect.top() + rect.height() * 0.42,
                      rect.left(), rect.top() + rect.height() * 0.58);
        upper.closeSubpath();
        painter.drawPath(upper);
        // Clipping is turned off so the rim and edge strokes below are not cut by the body path.
        painter.setClipping(false);
    }

    // Inner rim: bright at the top, fading out by mid-height.
    QLinearGradient rim(rect.topLeft(), rect.bottomLeft());
    QColor rimEnd = style.rim;
    rimEnd.setAlpha(0);
    rim.setColorAt(0.0, style.rim);
    rim.setColorAt(0.5, rimEnd);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QBrush(rim), 1.0));
    // Inset 1.5 keeps the 1px rim inside the outer hairline; the radius shrinks by the same amount
    // so the corners stay concentric.
    painter.drawPath(roundedRect(rect.adjusted(1.5, 1.5, -1.5, -1.5), radius - 1.5));

    painter.setPen(QPen(style.edge, 1.0));
    // The 0.5 inset centres the 1px hairline on the outermost pixel row inside rect.
    painter.drawPath(roundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5));
    painter.restore();
}

void drawTrough(QPainter& painter, const QRectF& rect, qreal radius, const QColor& fill,
                const QColor& innerShadow, const QColor& bottomLight)
{
    painter.save();
    const QPainterPath groove = roundedRect(rect, radius);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(groove);

    // Clipped so the plain rectangle of shade takes the groove's rounded corners.
    painter.setClipPath(groove);
    QLinearGradient shade(rect.topLeft(), rect.bottomLeft());
    QColor none = innerShadow;
    none.setAlpha(0);
    shade.setColorAt(0.0, innerShadow);
    // The inner shadow fades out by 60% of the height.
    shade.setColorAt(0.6, none);
    painter.setBrush(shade);
    painter.drawRect(rect);
    painter.setClipping(false);

    painter.setBrush(Qt::NoBrush);
    QLinearGradient lip(rect.topLeft(), rect.bottomLeft());
    QColor lipClear = bottomLight;
    lipClear.setAlpha(0);
    // The lip is clear over the top half and brightens to bottomLight at the bottom.
    lip.setColorAt(0.5, lipClear);
    lip.setColorAt(1.0, bottomLight);
    painter.setPen(QPen(QBrush(lip), 1.0));
    // Outset 0.5 places the stroke just outside the groove.
    painter.drawPath(roundedRect(rect.adjusted(-0.5, -0.5, 0.5, 0.5), radius + 0.5));
    painter.restore();
}

void glowText(QPainter& painter, const QRectF& box, int flags, const QString& text,
              const QFont& textFont, const QColor& colour, const QColor& glow, int glowRadius)
{
    // The layer and blur are skipped when there is no visible glow.
    if (glow.alpha() > 0 && glowRadius > 0) {
        QImage layer = canvasLike(painter);
        {
            QPainter p(&layer);
            prepare(p);
            p.setTransform(painter.transform());
            p.setFont(textFont);
            p.setPen(glow);
            p.drawText(box, flags, text);
        }
        painter.save();
        painter.resetTransform();
        const QImage halo = blurred(layer, glowRadius);
        painter.drawImage(0, 0, halo);
        // The halo is drawn twice to strengthen it, since blurring spreads and thins its alpha.
        painter.drawImage(0, 0, halo);
        painter.restore();
    }
    // The sharp text goes on top of the halo.
    painter.save();
    painter.setFont(textFont);
    painter.setPen(colour);
    painter.drawText(box, flags, text);
    painter.restore();
}

} // namespace brev::skingen
