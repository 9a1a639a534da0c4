#pragma once
// The chooser's two small pictures, drawn here rather than shipped: a fan
// of colour cards beside the skin list and an information badge beside the
// description. 32 x 32, transparent around the drawing.

#include <QImage>

namespace brev::meters {

[[nodiscard]] const QImage& ThemeIcon();
[[nodiscard]] const QImage& AboutIcon();

}  // namespace brev::meters
