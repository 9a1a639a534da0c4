/*
 * Draws each pictogram with Qt painter calls on a 24-unit design grid. Every public function opens
 * a Grid. The Grid saves the painter state, then translates and scales so that grid coordinates
 * land in the largest square centred in the box. When it leaves scope it restores that state, so
 * the caller's pen, brush and transform come back unchanged. Inside a glyph, stroke and fill
 * choose the pen and brush for the draw calls that follow, while solid draws one path filled and
 * outlined at once. Small helpers build circles, bounding squares and open or closed point paths,
 * all in grid units.
 */
#include "skins/generator/glyphs.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

namespace brev::skingen::glyph {

namespace {

// Side of the design grid; all glyph coordinates below lie within 0..24 on both axes.
constexpr qreal kGrid = 24.0;

// Maps the 24-unit grid onto the largest square centred in box.
class Grid {
public:
    // Example: a 40x30 box gives side 30, so the origin moves to the box centre minus (15, 15) and
    // each unit becomes 1.25 px, putting grid point (12, 12) on the box centre. The save here
    // pairs with the restore in the destructor, and copying is deleted so no second restore can
    // run.
    Grid(QPainter& p, const QRectF& box) : m_p(p)
    {
        m_p.save();
        const qreal side = std::min(box.width(), box.height());
        m_p.translate(box.center().x() - side / 2, box.center().y() - side / 2);
        m_p.scale(side / kGrid, side / kGrid);
    }
    ~Grid() { m_p.restore(); }
    Grid(const Grid&) = delete;
    Grid& operator=(const Grid&) = delete;

    // Pen width is in grid units, so it scales with the box; the empty brush makes the following
    // shapes outlines only.
    void stroke(const QColor& c, qreal width)
    {
        m_p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        m_p.setBrush(Qt::NoBrush);
    }
    // With no pen the shape keeps its exact geometric edge and is not widened by a stroke.
    void fill(const QColor& c)
    {
        m_p.setPen(Qt::NoPen);
        m_p.setBrush(c);
    }
    // A fill alone loses weight at small sizes; the rounded edge keeps the
    // shape as heavy as the stroked glyphs beside it.
    void solid(const QPainterPath& path, const QColor& c, qreal edge)
    {
        // The pen runs centred on the path, so the drawn shape grows by half of edge on every
        // side.
        m_p.setPen(QPen(c, edge, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        m_p.setBrush(c);
        m_p.drawPath(path);
    }

private:
    QPainter& m_p;
};

QPainterPath circle(QPointF c, qreal r)
{
    QPainterPath path;
    path.addEllipse(c, r, r);
    return path;
}

// Square bounding a circle of radius r at c, the form drawArc and drawEllipse take.
QRectF around(QPointF c, qreal r) { return {c.x() - r, c.y() - r, 2 * r, 2 * r}; }

// Takes its start from the first point, so the list needs at least one; each later point adds a
// straight segment.
QPainterPath polyline(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    path.moveTo(*points.begin());
    for (auto it = points.begin() + 1; it != points.end(); ++it)
        path.lineTo(*it);
    return path;
}

QPainterPath polygon(std::initializer_list<QPointF> points)
{
    QPainterPath path = polyline(points);
    // Closing joins the last point back to the first, which solid and fill need for a proper
    // closed outline.
    path.closeSubpath();
    return path;
}

} // namespace

void speaker(QPainter& p, const QRectF& box, const QColor& colour)
{
    Grid g(p, box);
    // One closed outline: a box from x 2.5 to 6.5 and a cone widening to x 11.5, drawn as a solid
    // with a 1.4 edge.
    g.solid(polygon({{2.5, 9}, {6.5, 9}, {11.5, 4.5}, {11.5, 19.5}, {6.5, 15}, {2.5, 15}}), colour, 1.4);
}

void waves(QPainter& p, const QRectF& box, const QColor& lit, const QColor& dim, double level)
{
    Grid g(p, box);
    const QPointF centre(12.0, 12.0);
    constexpr qreal radii[] = {3.6, 7.0, 10.4};
    for (int i = 0; i < 3; ++i) {
        // Each wave takes a third of the level. Example: level 0.5 gives shares 1.0, 0.5 and 0.0,
        // so the inner wave is fully lit, the middle one halfway between dim and lit in every RGBA
        // channel, and the outer one dim.
        const double share = std::clamp(level * 3.0 - i, 0.0, 1.0);
        QColor c = dim;
        if (share > 0.0) {
            c = QColor::fromRgbF(dim.redF() + (lit.redF() - dim.redF()) * share,
                                 dim.greenF() + (lit.greenF() - dim.greenF()) * share,
                                 dim.blueF() + (lit.blueF() - dim.blueF()) * share,
                                 dim.alphaF() + (lit.alphaF() - dim.alphaF()) * share);
        }
        // A fully transparent colour is skipped, so passing a transparent dim leaves unlit waves
        // undrawn.
        if (c.alpha() == 0)
            continue;
        g.stroke(c, 2.0);
        // Qt angles are in sixteenths of a degree; starting at -48 degrees with a 96-degree span
        // gives an arc centred on the 3 o'clock direction, opening away from the speaker.
        p.drawArc(around(centre, radii[i]), -48 * 16, 96 * 16);
    }
}

void muteCross(QPainter& p, const QRectF& box, const QColor& colour)
{
    Grid g(p, box);
    g.stroke(colour, 2.2);
    p.drawLine(QPointF(15.5, 8.5), QPointF(22, 15.5));
    p.drawLine(QPointF(22, 8.5), QPointF(15.5, 15.5));
}

void sun(QPainter& p, const QRectF& box, const QColor& colour)
{
    // Filled disc of radius 4.6, then eight rays at 45-degree steps running from radius 7.6 out to
    // 10.2, leaving a gap around the disc.
    Grid g(p, box);
    g.fill(colour);
    p.drawPath(circle({12, 12}, 4.6));
    g.stroke(colour, 2.0);
    for (int i = 0; i < 8; ++i) {
        const double a = i * std::numbers::pi / 4.0;
        p.drawLine(QPointF(12 + 7.6 * std::cos(a), 12 + 7.6 * std::sin(a)),
                   QPointF(12 + 10.2 * std::cos(a), 12 + 10.2 * std::sin(a)));
    }
}

void battery(QPainter& p, const QRectF& box, const QColor& outline, const QColor& charge, double level)
{
    Grid g(p, box);
    g.stroke(outline, 1.7);
    p.drawRoundedRect(QRectF(1.5, 6.5, 18.5, 11), 2.6, 2.6);
    g.fill(outline);
    p.drawRoundedRect(QRectF(20.6, 9.6, 2.2, 4.8), 1.0, 1.0);
    // The charge bar grows from x 3.3 by up to 14.9 units. Example: level 0.6 gives 8.94, and
    // out-of-range levels are clamped first.
    const double filled = 14.9 * std::clamp(level, 0.0, 1.0);
    // Below 0.2 units (a level under about 0.013) nothing is drawn, so an empty battery shows no
    // sliver.
    if (filled > 0.2) {
        g.fill(charge);
        p.drawRoundedRect(QRectF(3.3, 8.3, filled, 7.4), 1.3, 1.3);
    }
}

void bolt(QPainter& p, const QRectF& box, const QColor& colour, const QColor& outline)
{
    Grid g(p, box);
    const QPainterPath path =
        polygon({{13.8, 1.5}, {5.5, 13.4}, {11.2, 13.4}, {9.8, 22.5}, {18.5, 10.2}, {12.7, 10.2}});
    // The outline pass uses a 3.2 edge and the colour pass a 0.9 edge on the same path, leaving a
    // ring (3.2 - 0.9) / 2 = 1.15 units wide around the bolt.
    if (outline.alpha() > 0)
        g.solid(path, outline, 3.2);
    g.solid(path, colour, 0.9);
}

void plug(QPainter& p, const QRectF& box, const QColor& colour)
{
    Grid g(p, box);
    g.stroke(colour, 2.0);
    p.drawLine(QPointF(9, 2.5), QPointF(9, 7));
    p.drawLine(QPointF(15, 2.5), QPointF(15, 7));
    p.drawLine(QPointF(12, 17), QPointF(12, 22));
    // The body is square-topped at y 7, where the prongs end, and curves down to a point at (12,
    // 17), where the cord starts.
    QPainterPath body;
    body.moveTo(5.5, 7);
    body.lineTo(18.5, 7);
    body.lineTo(18.5, 10.5);
    body.cubicTo(18.5, 14.5, 15.5, 17, 12, 17);
    body.cubicTo(8.5, 17, 5.5, 14.5, 5.5, 10.5);
    body.closeSubpath();
    g.solid(body, colour, 1.0);
}

void disc(QPainter& p, const QRectF& box, const QColor& body, const QColor& shine)
{
    Grid g(p, box);
    g.fill(body);
    // The centre hole is cut from the path instead of painted over, so whatever lies under the
    // glyph shows through it.
    p.drawPath(circle({12, 12}, 10.5).subtracted(circle({12, 12}, 2.6)));
    g.stroke(shine, 1.3);
    // Two 60-degree highlight arcs sit opposite each other (starting at 100 and 280 degrees), plus
    // a thinner short arc nearer the hub.
    p.drawArc(around({12, 12}, 7.2), 100 * 16, 60 * 16);
    p.drawArc(around({12, 12}, 7.2), 280 * 16, 60 * 16);
    p.setPen(QPen(shine, 0.9));
    p.drawArc(around({12, 12}, 4.6), 110 * 16, 40 * 16);
}

void eject(QPainter& p, const QRectF& box, const QColor& colour)
{
    Grid g(p, box);
    // The triangle is drawn solid so its weight matches the filled bar beneath it.
    g.solid(polygon({{12, 4}, {20, 13}, {4, 13}}), colour, 1.6);
    g.fill(colour);
    p.drawRoundedRect(QRectF(4, 16, 16, 3.4), 1.2, 1.2);
}

void usb(QPainter& p, const QRectF& box, const QColor& colour)
{
    Grid g(p, box);
    // The stem and the two branches are stroked. The arrowhead, the round foot and the branch ends
    // are filled after the brush changes.
    g.stroke(colour, 1.8);
    p.drawLine(QPointF(12, 4.5), QPointF(12, 18.5));
    p.drawPath(polyline({{12, 15}, {7, 11.5}, {7, 9.2}}));
    p.drawPath(polyline({{12, 13}, {17, 10}, {17, 8.4}}));
    g.fill(colour);
    p.drawPath(polygon({{12, 1.2}, {14.6, 5.4}, {9.4, 5.4}}));
    p.drawPath(circle({12, 20.3}, 2.4));
    p.drawPath(circle({7, 7.9}, 1.8));
    p.drawRect(QRectF(15.4, 5.2, 3.2, 3.2));
}

void power(QPainter& p, const QRectF& box, const QColor& colour)
{
    Grid g(p, box);
    g.stroke(colour, 2.3);
    // A negative span runs clockwise. Going 290 degrees from 125 ends at 195 degrees, leaving a
    // 70-degree gap centred on the top, where the vertical line enters.
    p.drawArc(around({12, 13}, 8.3), 125 * 16, -(360 - 70) * 16);
    p.drawLine(QPointF(12, 2.5), QPointF(12, 11.5));
}

void house(QPainter& p, const QRectF& box, const QColor& colour)
{
    Grid g(p, box);
    g.stroke(colour, 2.0);
    // The roof and walls are separate open polylines; the wall line starts below the roof line and
    // leaves the top open under it.
    p.drawPath(polyline({{2.5, 11.5}, {12, 3.5}, {21.5, 11.5}}));
    p.drawPath(polyline({{5.5, 9.5}, {5.5, 20.5}, {18.5, 20.5}, {18.5, 9.5}}));
    g.fill(colour);
    p.drawRoundedRect(QRectF(10, 13.5, 4, 7), 1, 1);
}

void palette(QPainter& p, const QRectF& box, const QColor& body, const QColor& a, const QColor& b,
             const QColor& c)
{
    Grid g(p, box);
    QPainterPath shape;
    shape.moveTo(12, 2.5);
    shape.cubicTo(18, 2.5, 22, 6.5, 21.5, 11.5);
    shape.cubicTo(21.2, 15, 17.5, 14.5, 16.2, 16);
    shape.cubicTo(15, 17.5, 17.5, 20.5, 13, 21.5);
    shape.cubicTo(6.5, 22.5, 2.5, 17.5, 2.5, 12);
    shape.cubicTo(2.5, 6.5, 6.5, 2.5, 12, 2.5);
    shape.closeSubpath();
    g.fill(body);
    // The thumb hole is subtracted from the body path so it stays transparent; the three colour
    // dots are then filled on top.
    p.drawPath(shape.subtracted(circle({8.5, 15.5}, 2.0)));
    g.fill(a);
    p.drawPath(circle({7.5, 9.5}, 1.8));
    g.fill(b);
    p.drawPath(circle({12, 6.8}, 1.8));
    g.fill(c);
    p.drawPath(circle({16.5, 9}, 1.8));
}

void monitor(QPainter& p, const QRectF& box, const QColor& colour)
{
    Grid g(p, box);
    g.stroke(colour, 1.8);
    p.drawRoundedRect(QRectF(2, 3.5, 20, 13.5), 2, 2);
    p.drawLine(QPointF(12, 17), QPointF(12, 20.5));
    p.drawLine(QPointF(7.5, 20.5), QPointF(16.5, 20.5));
    // A small power mark on the screen.
    g.stroke(colour, 1.5);
    // Clockwise 300-degree arc from 120 degrees, drawn with the thinner 1.5 pen set just above,
    // forming the on-screen power mark.
    p.drawArc(around({12, 10.6}, 3.6), 120 * 16, -300 * 16);
    p.drawLine(QPointF(12, 5.8), QPointF(12, 9.6));
}

void info(QPainter& p, const QRectF& box, const QColor& colour)
{
    Grid g(p, box);
    g.stroke(colour, 1.8);
    p.drawEllipse(around({12, 12}, 9.6));
    g.stroke(colour, 2.4);
    // The stem uses a heavier pen than the 1.8 ring so it stays legible inside it.
    p.drawLine(QPointF(12, 11), QPointF(12, 17));
    g.fill(colour);
    p.drawPath(circle({12, 7.4}, 1.5));
}

void heart(QPainter& p, const QRectF& box, const QColor& colour)
{
    Grid g(p, box);
    QPainterPath path;
    // Starts at the bottom point (12, 20.5), runs up the left lobe to the cleft at (12, 6.1), then
    // down the right lobe back to the point; filled only.
    path.moveTo(12, 20.5);
    path.cubicTo(5, 15.5, 2.2, 12, 2.2, 8.4);
    path.cubicTo(2.2, 5.2, 4.7, 3.2, 7.4, 3.2);
    path.cubicTo(9.5, 3.2, 11, 4.4, 12, 6.1);
    path.cubicTo(13, 4.4, 14.5, 3.2, 16.6, 3.2);
    path.cubicTo(19.3, 3.2, 21.8, 5.2, 21.8, 8.4);
    path.cubicTo(21.8, 12, 19, 15.5, 12, 20.5);
    path.closeSubpath();
    g.fill(colour);
    p.drawPath(path);
}

} // namespace brev::skingen::glyph
