#include "meters/chooser/chooser_icons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace brev::meters {

namespace {

constexpr int kSize = 32;

QImage Canvas() {
    QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// One card of the fan: a rounded card in `colour`, turned about the fan's
// pivot below the cards.
void DrawCard(QPainter& p, qreal angle, const QColor& colour) {
    p.save();
    p.translate(16, 28);
    p.rotate(angle);
    const QRectF card(-5.5, -24, 11, 22);
    QLinearGradient shade(card.topLeft(), card.bottomLeft());
    shade.setColorAt(0, colour.lighter(125));
    shade.setColorAt(1, colour.darker(115));
    p.setPen(QPen(colour.darker(170), 1));
    p.setBrush(shade);
    p.drawRoundedRect(card, 2.5, 2.5);
    // A white stripe at the card's foot, as a swatch book has.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 150));
    p.drawRoundedRect(QRectF(card.left() + 2, card.bottom() - 6, card.width() - 4, 3.5), 1, 1);
    p.restore();
}

QImage DrawThemeIcon() {
    QImage image = Canvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    DrawCard(p, -32, QColor(58, 64, 78));    // graphite
    DrawCard(p, 0, QColor(240, 160, 48));    // amber
    DrawCard(p, 32, QColor(38, 170, 220));   // cyan
    // The pivot pin.
    p.setPen(QPen(QColor(40, 40, 48), 1));
    p.setBrush(QColor(220, 220, 226));
    p.drawEllipse(QPointF(16, 25), 2.2, 2.2);
    return image;
}

QImage DrawAboutIcon() {
    QImage image = Canvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF badge(2.5, 2.5, 27, 27);
    QRadialGradient fill(QPointF(12, 9), 24);
    fill.setColorAt(0, QColor(110, 175, 245));
    fill.setColorAt(1, QColor(28, 94, 184));
    p.setPen(QPen(QColor(20, 70, 140), 1));
    p.setBrush(fill);
    p.drawEllipse(badge);
    // A soft highlight on the upper half.
    QPainterPath shine;
    shine.addEllipse(QRectF(6, 4, 20, 11));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 55));
    p.drawPath(shine);
    // The letter: a dot and a stem with a foot.
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(16, 9.5), 2.3, 2.3);
    p.drawRoundedRect(QRectF(14.2, 13.5, 3.6, 10), 1, 1);
    p.drawRoundedRect(QRectF(12.5, 22, 7, 2.4), 1, 1);
    return image;
}

}  // namespace

const QImage& ThemeIcon() {
    static const QImage icon = DrawThemeIcon();
    return icon;
}

const QImage& AboutIcon() {
    static const QImage icon = DrawAboutIcon();
    return icon;
}

}  // namespace brev::meters
