#pragma once
// Vector pictograms drawn on a 24 x 24 design grid and scaled into any square
// box. Strokes use round caps and joins; holes are cut with path operations
// so a glyph never erases what lies under it.

#include <QColor>
#include <QPainter>
#include <QRectF>

namespace brev::skingen::glyph {

void speaker(QPainter& p, const QRectF& box, const QColor& colour);
// Up to three sound waves; level 0..1 lights them one after another, the
// unlit part of each wave drawn in dim.
void waves(QPainter& p, const QRectF& box, const QColor& lit, const QColor& dim, double level);
void muteCross(QPainter& p, const QRectF& box, const QColor& colour);
void sun(QPainter& p, const QRectF& box, const QColor& colour);
void battery(QPainter& p, const QRectF& box, const QColor& outline, const QColor& charge, double level);
// outline, when not transparent, rings the bolt so it reads over any fill.
void bolt(QPainter& p, const QRectF& box, const QColor& colour, const QColor& outline = Qt::transparent);
void plug(QPainter& p, const QRectF& box, const QColor& colour);
void disc(QPainter& p, const QRectF& box, const QColor& body, const QColor& shine);
void eject(QPainter& p, const QRectF& box, const QColor& colour);
void usb(QPainter& p, const QRectF& box, const QColor& colour);
void power(QPainter& p, const QRectF& box, const QColor& colour);
void house(QPainter& p, const QRectF& box, const QColor& colour);
void palette(QPainter& p, const QRectF& box, const QColor& body, const QColor& a, const QColor& b,
             const QColor& c);
void monitor(QPainter& p, const QRectF& box, const QColor& colour);
void info(QPainter& p, const QRectF& box, const QColor& colour);
void heart(QPainter& p, const QRectF& box, const QColor& colour);

} // namespace brev::skingen::glyph
