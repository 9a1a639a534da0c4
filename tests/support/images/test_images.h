#pragma once
// Small pictures tests draw for their skins.

#include <QImage>

namespace brev::test {

// A solid picture of one colour (ARGB, unpremultiplied).
inline QImage Solid(int width, int height, QRgb colour) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// A vertical strip of `frames` frames, each `frameHeight` high; frame i is
// opaque grey of level 10 * (i + 1).
inline QImage Strip(int width, int frameHeight, int frames) {
    QImage image(width, frameHeight * frames, QImage::Format_ARGB32);
    for (int i = 0; i < frames; ++i) {
        const int v = 10 * (i + 1) % 256;
        for (int y = 0; y < frameHeight; ++y)
            for (int x = 0; x < width; ++x) image.setPixel(x, i * frameHeight + y, qRgba(v, v, v, 255));
    }
    return image;
}

}  // namespace brev::test
