/*
 * Rebuilds a popup the way the agent shows it. flipped applies a flip key, frameSize and
 * frameOffset pick the part of a strip a level shows, and meterSurface cuts that part out.
 * composePopup stacks the background with its text, the meter, the translucent peak and the glass;
 * onBackdrop centres the result on a desktop-like gradient.
 */
#include "skins/generator/compose.h"

#include "skins/generator/art.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace brev::skingen {

QString TextLook::textFor(int value) const
{
    // Pads the number to two characters: label "Vol" with percent and value 7 gives "Vol  7%".
    QString number = QString::number(value).rightJustified(2, QLatin1Char(' '));
    QString text = QString::fromStdString(label) + QLatin1Char(' ') + number;
    if (percent)
        text += QLatin1Char('%');
    return text;
}

QImage flipped(const QImage& image, const std::string& flip)
{
    if (flip == "FlipHorizontal")
        return image.mirrored(true, false);
    if (flip == "FlipVertical")
        return image.mirrored(false, true);
    if (flip == "FlipBoth")
        return image.mirrored(true, true);
    // Any other flip value leaves the image unchanged.
    return image;
}

int frameSize(const QImage& image, Anim mode, int count)
{
    if (count <= 0)
        return 0;
    if (mode == Anim::Frames)
        return image.height() / count;
    // Meter steps are rounded up to one significant digit.
    double w = image.width() / count;
    int tens = 0;
    while (w > 10) {
        w /= 10.0;
        ++tens;
    }
    double size = std::ceil(w);
    for (int i = 0; i < tens; ++i)
        size *= 10;
    return static_cast<int>(size);
}

int frameOffset(Anim mode, int count, int size, int level)
{
    // Frames divides by count - 1 so the last frame is reached at level 100; a meter divides by
    // count.
    const int divisor = mode == Anim::Frames ? count - 1 : count;
    if (divisor <= 0)
        return 0;
    const int step = 100 / divisor;
    if (step <= 0)
        return 0;
    // Frames with count 11: step 10, level 45 gives index 4. Meter with count 4: step 25, level 60
    // gives index 2; the offset is index × size.
    int index = (level * 100 / step) / 100;
    if (mode == Anim::Frames)
        index = std::min(index, count - 1);
    return size * index;
}

QImage meterSurface(const Strip& strip, int level)
{
    const QImage image = flipped(strip.image, strip.flip);
    const int size = frameSize(image, strip.mode, strip.count);
    const int offset = frameOffset(strip.mode, strip.count, size, level);
    QImage surface = canvas(image.width(), image.height());
    QPainter p(&surface);
    if (strip.mode == Anim::Frames)
        p.drawImage(QRect(0, 0, image.width(), size), image, QRect(0, offset, image.width(), size));
    else if (offset > 0)
        p.drawImage(QRect(0, 0, offset, image.height()), image, QRect(0, 0, offset, image.height()));
    return surface;
}

QImage withText(const QImage& back, const TextLook& text, int value)
{
    QImage surface = back.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&surface);
    prepare(p);
    // BoldItalic sets both flags; Underline and Strikeout are matched below.
    const bool bold = text.style == "Bold" || text.style == "BoldItalic";
    const bool italic = text.style == "Italic" || text.style == "BoldItalic";
    QFont f = font(text.size, bold, italic);
    f.setUnderline(text.style == "Underline");
    f.setStrikeOut(text.style == "Strikeout");
    QColor c = text.colour;
    c.setAlpha(text.alpha);
    p.setFont(f);
    p.setPen(c);
    // The text box starts at pos and extends by the background's size.
    p.drawText(QRectF(text.pos.x(), text.pos.y(), back.width(), back.height()),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text.textFor(value));
    return surface;
}

QImage composePopup(const PopupLook& look, int level, int peakLevel)
{
    QImage back = flipped(look.back, look.backFlip);
    if (look.text)
        back = withText(back, *look.text, level);
    QImage out = back.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&out);
    if (look.meter)
        p.drawImage(look.meter->pos, meterSurface(*look.meter, level));
    if (look.peak) {
        // Peak opacity is peakAlpha / 255, so 80 gives about 0.31.
        p.setOpacity(look.peakAlpha / 255.0);
        p.drawImage(look.peak->pos, meterSurface(*look.peak, peakLevel));
        p.setOpacity(1.0);
    }
    if (look.glass)
        p.drawImage(look.glass->pos, flipped(look.glass->image, look.glass->flip));
    return out;
}

QImage onBackdrop(const QImage& picture, int width, int height, const QColor& top, const QColor& bottom)
{
    // Every pixel is covered by the gradient fill below, so the new image needs no clearing.
    QImage out(width, height, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&out);
    prepare(p);
    QLinearGradient sky(0, 0, width, height);
    sky.setColorAt(0, top);
    sky.setColorAt(1, bottom);
    p.fillRect(out.rect(), sky);
    // Two soft blobs, like a blurred wallpaper, so translucency shows.
    QRadialGradient blob(width * 0.25, height * 0.3, width * 0.45);
    blob.setColorAt(0, QColor(255, 255, 255, 60));
    blob.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(out.rect(), blob);
    QRadialGradient shade(width * 0.85, height * 0.9, width * 0.5);
    shade.setColorAt(0, QColor(0, 0, 0, 60));
    shade.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(out.rect(), shade);
    // Keeps 8px clear on each side and never enlarges: a picture 300 wide on a 240-wide backdrop
    // gets scale 224 / 300 ≈ 0.75.
    const double scale = std::min({1.0, (width - 16.0) / picture.width(), (height - 16.0) / picture.height()});
    const QSizeF size(picture.width() * scale, picture.height() * scale);
    p.drawImage(QRectF(QPointF((width - size.width()) / 2, (height - size.height()) / 2), size), picture);
    return out;
}

} // namespace brev::skingen
