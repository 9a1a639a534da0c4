#pragma once
// Painting kit shared by every picture: canvases, soft shadows and glows,
// rounded panels and typography. All drawing is antialiased.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QString>

namespace brev::skingen {

// The one font family the skins name; Debian ships it in fonts-dejavu-core.
inline constexpr const char* kFontFamily = "DejaVu Sans";

// The scale canvases are made at: 1 for the pictures the skin files name, 2
// for their @2x twins. Drawing is in the 1x picture's coordinates either way
// (the canvas carries the scale as its device pixel ratio), so a picture
// drawn at 2 is the same drawing with twice the pixels, not an enlargement.
int drawScale();
// Sets the scale for its lifetime.
class DrawScale {
public:
    explicit DrawScale(int scale);
    ~DrawScale();
    DrawScale(const DrawScale&) = delete;
    DrawScale& operator=(const DrawScale&) = delete;

private:
    int m_previous;
};

// A fully transparent premultiplied ARGB canvas of width × height in the
// 1x picture's pixels, at the drawing scale.
QImage canvas(int width, int height);
// A canvas covering the whole of what `painter` paints on.
QImage canvasLike(const QPainter& painter);

// A painter with antialiasing and smooth pixmap transforms on.
void prepare(QPainter& painter);

QFont font(int pixelSize, bool bold = false, bool italic = false);

QPainterPath roundedRect(const QRectF& rect, qreal radius);

// Box blur run three times in each direction (close to a Gaussian) over every
// channel of a premultiplied image; `radius` in the 1x picture's pixels.
QImage blurred(const QImage& image, int radius);

// Fills path with colour on a layer the size of the painter's device, blurs
// it and draws it at offset.
void softShadow(QPainter& painter, const QPainterPath& path, const QColor& colour, int blur,
                QPointF offset = {0, 0});

// A two-stop vertical fill with a hairline edge, a bright inner top rim and a
// soft drop shadow: the body of every popup.
struct PanelStyle {
    QColor top;
    QColor bottom;
    QColor edge;        // outer hairline
    QColor rim;         // inner highlight along the top
    QColor shadow;
    int shadowBlur = 6;
    QPointF shadowOffset{0, 2};
    QColor sheen = Qt::transparent; // diagonal light across the upper half
};
void drawPanel(QPainter& painter, const QRectF& rect, qreal radius, const PanelStyle& style);

// A recessed groove: darker fill with an inner shadow at the top edge.
void drawTrough(QPainter& painter, const QRectF& rect, qreal radius, const QColor& fill,
                const QColor& innerShadow, const QColor& bottomLight);

// Text with a blurred halo under it, so it stays legible on any backdrop.
void glowText(QPainter& painter, const QRectF& box, int flags, const QString& text,
              const QFont& textFont, const QColor& colour, const QColor& glow, int glowRadius);

} // namespace brev::skingen
