/*
 * Computes a surface's on-screen size in logical pixels and the picture a layer shows once a
 * constant alpha is applied.
 */
#include "platform/layer/layer.h"

#include <algorithm>
#include <cmath>

namespace brev {

QSize LogicalSize(const QImage& surface) {
    // A ratio of zero or below counts as 1. At ratio 2, 300x200 pixels cover 150x100; at ratio
    // 1.5, 301 pixels round to 201.
    const double ratio = surface.devicePixelRatio() > 0.0 ? surface.devicePixelRatio() : 1.0;
    return {static_cast<int>(std::lround(surface.width() / ratio)), static_cast<int>(std::lround(surface.height() / ratio))};
}

QImage ApplyConstantAlpha(const QImage& surface, int alpha) {
    QImage out = surface.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const unsigned a = static_cast<unsigned>(std::clamp(alpha, 0, 255));
    // At alpha 255, and for a null image, the converted copy comes back unscaled.
    if (a == 255 || out.isNull()) return out;
    for (int y = 0; y < out.height(); ++y) {
        auto* px = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = px[x];
            // Premultiplied channels scale together, so the result stays valid.
            const auto scale = [a](unsigned c) { return (c * a + 127) / 255; };
            px[x] = qRgba(static_cast<int>(scale(static_cast<unsigned>(qRed(p)))),
                          static_cast<int>(scale(static_cast<unsigned>(qGreen(p)))),
                          static_cast<int>(scale(static_cast<unsigned>(qBlue(p)))),
                          static_cast<int>(scale(static_cast<unsigned>(qAlpha(p)))));
        }
    }
    return out;
}

}  // namespace brev
