/*
 * Writes the pieces of a skin's INI description and builds preview images from a skin's bitmaps.
 * The write helpers fill an IniDoc::Section: animation strips, text looks and the About block.
 * Translucent art can be flattened into an opaque bitmap that marks empty pixels with kColourKey,
 * and keyedToAlpha turns that colour back into transparency. composeSlider uses sliderPixel to
 * place the thumb, draws the two track images around it, and lays the result over the background.
 * stripSampler shows one meter strip at several levels side by side.
 */
#include "skins/generator/skin_parts.h"

#include "skins/generator/art.h"

#include <QPainter>

#include <algorithm>

namespace brev::skingen {

// lowerCaseKeys changes only how the animation and frame-count keys are spelled; the position keys
// are always written in lower case, and Flip appears only when withFlip is set.
void writeStrip(IniDoc::Section& section, const Strip& strip, bool withFlip, bool lowerCaseKeys)
{
    section.set(lowerCaseKeys ? "animation" : "Animation", strip.mode == Anim::Frames ? "frames" : "meter");
    section.set(lowerCaseKeys ? "frames" : "Frames", strip.count);
    if (withFlip)
        section.set("Flip", strip.flip);
    section.set("pos_x", strip.pos.x());
    section.set("pos_y", strip.pos.y());
}

// Drops the alpha channel, so kCyan becomes "52,214,240"; writeText stores alpha under its own key
// for that reason.
std::string colourValue(const QColor& c)
{
    return std::to_string(c.red()) + "," + std::to_string(c.green()) + "," + std::to_string(c.blue());
}

void writeText(IniDoc::Section& section, const std::string& fontFamily, const TextLook& text)
{
    section.set("TextFormat", text.label);
    section.set("Font", fontFamily);
    section.set("Size", text.size);
    section.set("Style", text.style);
    section.set("TextColor", colourValue(text.colour));
    section.set("Alpha", text.alpha);
    section.set("pos_x", text.pos.x());
    section.set("pos_y", text.pos.y());
}

void writeAbout(IniDoc& doc, const About& about)
{
    doc.section("About")
        .set("Name", about.name)
        .set("Author", about.author)
        .set("Comment", about.comment)
        .set("Preview", about.preview)
        .set("Website", about.website)
        .set("Email", about.email);
}

// Maps a 0 to 100 position to the pixel under the thumb's centre. The travel is the track length
// minus both margins and one thumb length. With a 200-pixel track, margins of 10 and a 20-pixel
// thumb, the span is 160: position 0 gives 20, position 50 gives 10 + 80 + 10 = 100, and position
// 100 gives 180. The fraction is truncated toward zero.
int sliderPixel(const SliderGeometry& g, int position)
{
    const int length = g.vertical ? g.track.height() : g.track.width();
    const int thumb = g.vertical ? g.thumb.height() : g.thumb.width();
    const int start = g.vertical ? g.marginTop : g.marginLeft;
    const int end = g.vertical ? g.marginBottom : g.marginRight;
    const int span = length - start - end - thumb;
    return start + static_cast<int>(position / 100.0 * span) + thumb / 2;
}

// Flattens the art first onto `under` and then onto a grey desktop. Because both images are
// premultiplied, each channel is the source plus the background times (255 − source alpha) / 255.
// For example, half-opaque full red (alpha 128, red 128) over a clear `under` sees a background of
// 96 in each channel. That gives red 128 + 96·127/255 = 175, and green and blue of 47.
QImage keyedBitmap(const QImage& art, const QImage& under)
{
    // The blend below adds the colour channels directly, which is only correct for premultiplied
    // pixels.
    const QImage a = art.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Beneath each pixel of the art; clear where `under` is smaller.
    const QImage u = under.convertToFormat(QImage::Format_ARGB32_Premultiplied).copy(QRect(QPoint(0, 0), a.size()));
    QImage out(a.size(), QImage::Format_RGB32);
    // What shows through the translucent background: a neutral desktop grey.
    constexpr int desk = 96;
    for (int y = 0; y < a.height(); ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* bg = reinterpret_cast<const QRgb*>(u.constScanLine(y));
        auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            // Only fully transparent pixels become the key; any partial coverage keeps a blended
            // colour.
            const int sa = qAlpha(src[x]);
            if (sa == 0) {
                dst[x] = kColourKey.rgb();
                continue;
            }
            // The under layer is first flattened onto the grey, so a clear under pixel contributes
            // 96 in every channel.
            const int ba = qAlpha(bg[x]);
            const int br = qRed(bg[x]) + desk * (255 - ba) / 255;
            const int bgG = qGreen(bg[x]) + desk * (255 - ba) / 255;
            const int bb = qBlue(bg[x]) + desk * (255 - ba) / 255;
            int r = qRed(src[x]) + br * (255 - sa) / 255;
            int g = qGreen(src[x]) + bgG * (255 - sa) / 255;
            int b = qBlue(src[x]) + bb * (255 - sa) / 255;
            // Never produce the key colour by accident.
            if (r == 255 && g == 0 && b == 255)
                g = 1;
            // The clamp keeps each channel within 0 to 255 before the pixel is packed.
            dst[x] = qRgb(std::min(r, 255), std::min(g, 255), std::min(b, 255));
        }
    }
    return out;
}

namespace {

// The inverse of keyedBitmap: any pixel whose RGB equals the key becomes fully transparent,
// whatever its alpha byte holds. Art that happened to be exactly the key colour would vanish here,
// which is why keyedBitmap nudges it.
QImage keyedToAlpha(const QImage& bitmap)
{
    QImage out = bitmap.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* px = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((px[x] & 0xFFFFFF) == (kColourKey.rgb() & 0xFFFFFF))
                px[x] = 0;
    }
    return out;
}

} // namespace

// Builds a picture of the slider at a given volume. The track is painted from two bitmaps split at
// the thumb's pixel, the thumb goes on top, and the finished track is laid over the background at
// g.trackPos.
QImage composeSlider(const QImage& back, const QImage& trackActive, const QImage& trackNormal,
                     const QImage& thumb, const SliderGeometry& g, int volume)
{
    // Rows grow downward, so a vertical slider inverts the volume: a volume of 70 becomes position
    // 30, putting the thumb nearer the top.
    const int position = g.vertical ? 100 - volume : volume;
    const int p = sliderPixel(g, position);
    // The control draws its "active" bitmap before the thumb; in a vertical
    // slider the window hands it the normal image for that stretch.
    const QImage& first = g.vertical ? trackNormal : trackActive;
    const QImage& second = g.vertical ? trackActive : trackNormal;
    // The track is opaque, so the key colour can mark its empty parts; keyedToAlpha clears those
    // parts before the track is laid over the background.
    QImage track(g.track, QImage::Format_RGB32);
    {
        QPainter tp(&track);
        if (g.vertical) {
            tp.drawImage(QRect(0, p, g.track.width(), g.track.height() - p), second,
                         QRect(0, p, g.track.width(), g.track.height() - p));
            tp.drawImage(QRect(0, 0, g.track.width(), p), first, QRect(0, 0, g.track.width(), p));
        } else {
            tp.drawImage(QRect(p, 0, g.track.width() - p, g.track.height()), second,
                         QRect(p, 0, g.track.width() - p, g.track.height()));
            tp.drawImage(QRect(0, 0, p, g.track.height()), first, QRect(0, 0, p, g.track.height()));
        }
        // The thumb is centred on p along the travel axis and inset by the leading margin across
        // it.
        const QPoint at = g.vertical ? QPoint(g.marginLeft, p - g.thumb.height() / 2)
                                     : QPoint(p - g.thumb.width() / 2, g.marginTop);
        // Keying the thumb lets the track show around its shape instead of the key colour.
        tp.drawImage(at, keyedToAlpha(thumb));
    }
    // The background is converted to an alpha-capable format so the keyed-out track pixels let it
    // show through.
    QImage out = back.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p2(&out);
    p2.drawImage(g.trackPos, keyedToAlpha(track));
    return out;
}

// Lays the strip out once per requested level, left to right with 8-pixel gaps. Three levels of a
// 40-pixel-wide strip make a 3·40 + 2·8 = 136-pixel-wide sampler.
QImage stripSampler(const Strip& strip, std::initializer_list<int> levels)
{
    const QImage image = flipped(strip.image, strip.flip);
    // Frame strips are cut to one frame's height; meter strips use the whole image height.
    const int frameHeight = strip.mode == Anim::Frames ? frameSize(image, strip.mode, strip.count) : image.height();
    constexpr int gap = 8;
    const int n = static_cast<int>(levels.size());
    QImage out = canvas(n * image.width() + (n - 1) * gap, frameHeight);
    QPainter p(&out);
    int x = 0;
    for (int level : levels) {
        // Only the top frameHeight rows of each rendered surface are copied.
        p.drawImage(x, 0, meterSurface(strip, level), 0, 0, image.width(), frameHeight);
        x += image.width() + gap;
    }
    return out;
}

} // namespace brev::skingen
