// The settings window's artwork: one header banner per page and the footer
// button. The banners share the Nocturne family so the window matches the
// default skin.

#include "skins/generator/art.h"
#include "skins/generator/bundle.h"
#include "skins/generator/glyphs.h"
#include "skins/generator/palettes.h"
#include "skins/generator/skins.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <algorithm>
#include <functional>
#include <string>

namespace brev::skingen {

namespace {

using namespace palette::nocturne;

// Header banners sit at the top of the settings window, above the tabs.
const QSize kHeader{490, 96};
// The card sits 3 pixels inside the 490×96 header at the top and sides and 7 pixels above the
// bottom, which leaves room for the shadow cast downward.
const QRectF kCard{3, 3, 484, 86};
constexpr qreal kCardRadius = 14;
// A 30-pixel radius spans x 22 to 82, so the title at x 98 starts 16 pixels right of the badge.
const QPointF kBadgeCentre{52, 46};
constexpr qreal kBadgeRadius = 30;
constexpr qreal kBadgeGlyph = 34;
const QPointF kTitlePos{98, 16};
constexpr int kTitleSize = 26;
const QPointF kSubtitlePos{99, 52};
constexpr int kSubtitleSize = 13;
const QColor kCardLeft{40, 46, 56};
const QColor kCardRight{10, 58, 74};
const QColor kSubtitle{176, 208, 220};

// The footer is a small pill button.
const QSize kFooter{90, 30};
const QColor kFooterTop{255, 206, 120};
const QColor kFooterBottom{236, 150, 52};
const QColor kFooterInk{70, 40, 12};

using Glyph = std::function<void(QPainter&, const QRectF&)>;

// file names both the bundle entry under Resources/ and the review tile; glyph paints the page
// symbol into the badge square it is given.
struct Page {
    const char* file;
    const char* title;
    const char* subtitle;
    Glyph glyph;
};

// Paints in layers, each over the last: shadow, gradient card, clipped rings and gloss, two rim
// lines, the badge and its glyph, then the title, subtitle and wordmark.
QImage drawHeader(const Page& page)
{
    QImage image = canvas(kHeader.width(), kHeader.height());
    QPainter p(&image);
    prepare(p);
    const QPainterPath card = roundedRect(kCard, kCardRadius);
    // The shadow goes down before the card, so the card covers all of it except the part that
    // spills past its edges.
    softShadow(p, card, QColor(0, 0, 0, 110), 5, {0, 2});

    QLinearGradient fill(kCard.topLeft(), kCard.topRight());
    fill.setColorAt(0, kCardLeft);
    fill.setColorAt(1, kCardRight);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(card);

    // Clipping to the card keeps the rings and the gloss inside the rounded corners; restore drops
    // the clip before the rims are stroked.
    p.save();
    p.setClipPath(card);
    // Echo of the dials: faint rings rising from the right edge.
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 5; ++i) {
        p.setPen(QPen(QColor(kCyan.red(), kCyan.green(), kCyan.blue(), 34 - i * 6), 2.0));
        const qreal r = 46 + i * 22;
        // The centre lands at (447, 99), just below the card's bottom edge. Radii run from 46 to
        // 134 and alpha falls from 34 to 10, so the widest ring is the faintest.
        p.drawEllipse(QPointF(kCard.right() - 40, kCard.bottom() + 10), r, r);
    }
    // The gloss fades from faint white at the card's top (y 3) to nothing at its middle (y 46),
    // over the upper half only.
    QLinearGradient gloss(0, kCard.top(), 0, kCard.center().y());
    gloss.setColorAt(0, QColor(255, 255, 255, 30));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(gloss);
    p.drawRect(QRectF(kCard.left(), kCard.top(), kCard.width(), kCard.height() / 2));
    p.restore();

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 40), 1.0));
    // The offsets put the one-pixel pens on pixel centres, and shrinking the radius by the same
    // amount keeps both rims concentric with the card. The light inner rim is drawn first, then
    // the dark outer edge.
    p.drawPath(roundedRect(kCard.adjusted(1.5, 1.5, -1.5, -1.5), kCardRadius - 1.5));
    p.setPen(QPen(QColor(0, 0, 0, 160), 1.0));
    p.drawPath(roundedRect(kCard.adjusted(0.5, 0.5, -0.5, -0.5), kCardRadius - 0.5));

    // Centring the gradient 8 pixels above the badge, with radius 39, makes the well lighter
    // toward its top.
    QRadialGradient well(kBadgeCentre + QPointF(0, -8), kBadgeRadius * 1.3);
    well.setColorAt(0, QColor(36, 44, 54));
    well.setColorAt(1, kWell);
    p.setPen(QPen(QColor(kCyan.red(), kCyan.green(), kCyan.blue(), 120), 1.4));
    p.setBrush(well);
    p.drawEllipse(kBadgeCentre, kBadgeRadius, kBadgeRadius);
    // A 34-pixel square centred on the badge: (35, 29) to (69, 63).
    page.glyph(p, QRectF(kBadgeCentre.x() - kBadgeGlyph / 2, kBadgeCentre.y() - kBadgeGlyph / 2, kBadgeGlyph,
                         kBadgeGlyph));

    glowText(p, QRectF(kTitlePos, QSizeF(300, 34)), Qt::AlignLeft | Qt::AlignTop, QString::fromLatin1(page.title),
             font(kTitleSize, true), kText, QColor(0, 0, 0, 140), 3);
    glowText(p, QRectF(kSubtitlePos, QSizeF(330, 20)), Qt::AlignLeft | Qt::AlignTop,
             QString::fromLatin1(page.subtitle), font(kSubtitleSize), kSubtitle, Qt::transparent, 0);
    p.setFont(font(12, true));
    p.setPen(QColor(kCyan.red(), kCyan.green(), kCyan.blue(), 200));
    // The box ends at x 473, 14 pixels inside the card's right edge, and the wordmark is
    // right-aligned there.
    p.drawText(QRectF(kCard.right() - 130, kCard.top() + 10, 116, 18), Qt::AlignRight | Qt::AlignTop,
               QStringLiteral("Brevilune"));
    return image;
}

QImage drawFooter()
{
    QImage image = canvas(kFooter.width(), kFooter.height());
    QPainter p(&image);
    prepare(p);
    // The pill is 87×26, so a corner radius of 13 gives fully round ends; 2.5 pixels remain below
    // it for the shadow.
    const QRectF pill(1.5, 1.5, kFooter.width() - 3.0, kFooter.height() - 4.0);
    softShadow(p, roundedRect(pill, pill.height() / 2), QColor(0, 0, 0, 90), 3, {0, 1});
    QLinearGradient fill(pill.topLeft(), pill.bottomLeft());
    fill.setColorAt(0, kFooterTop);
    fill.setColorAt(1, kFooterBottom);
    p.setPen(QPen(QColor(150, 84, 20), 1.0));
    p.setBrush(fill);
    p.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    p.setPen(QPen(QColor(255, 255, 255, 120), 1.0));
    p.setBrush(Qt::NoBrush);
    // A light line one pixel inside the outline, with the radius reduced to match.
    p.drawRoundedRect(pill.adjusted(1, 1, -1, -1), pill.height() / 2 - 1, pill.height() / 2 - 1);
    glyph::heart(p, QRectF(pill.left() + 9, pill.top() + 6, 14, 14), QColor(200, 40, 60));
    p.setFont(font(13, true));
    p.setPen(kFooterInk);
    // The label box starts at x 26.5, just past the 14-pixel heart, and its 57-pixel width centres
    // the word in the rest of the pill.
    p.drawText(QRectF(pill.left() + 25, pill.top(), pill.width() - 30, pill.height()), Qt::AlignCenter,
               QStringLiteral("Donate"));
    return image;
}

// The application's own icon: the tray shows it until a skin gives its own,
// and the desktop shows it for the agent's windows.
constexpr int kAppIcon = 128;
// The tile leaves a 6-pixel margin inside 128; both glyph boxes are centred on (64, 64), the small
// one much larger so the symbol fills more of a tiny icon.
const QRectF kAppTile{6, 6, 116, 116};
constexpr qreal kAppTileRadius = 26;
const QRectF kAppGlyph{26, 26, 76, 76};
constexpr int kSmallAppIcon = 32;
const QRectF kSmallAppGlyph{12, 12, 104, 104};

// Drawn at `size` pixels square from the same shapes: the icon theme's
// sizes and the 128-pixel picture are one drawing.
QImage drawAppIcon(int size = kAppIcon)
{
    QImage image = canvas(size, size);
    QPainter p(&image);
    prepare(p);
    // Everything is drawn in 128-unit coordinates; a 32-pixel icon uses scale 0.25.
    const qreal scale = qreal(size) / kAppIcon;
    p.scale(scale, scale);
    const QPainterPath tile = roundedRect(kAppTile, kAppTileRadius);
    // The blur shrinks with the icon but never below 1: 32 pixels gives 1 and 64 gives 2.
    softShadow(p, tile, QColor(0, 0, 0, 120), std::max(1, qRound(4 * scale)), {0, 2});
    QLinearGradient fill(kAppTile.topLeft(), kAppTile.bottomRight());
    fill.setColorAt(0.0, kCardLeft);
    fill.setColorAt(1.0, kCardRight);
    p.fillPath(tile, fill);
    // The rim stays a whole pixel wide however small the icon.
    p.setPen(QPen(QColor(255, 255, 255, 40), std::max(1.5, 1.0 / scale)));
    // At scale 0.25 the pen is 4 units wide, which is one device pixel; at full size it is 1.5.
    p.drawPath(tile);
    // The test is strict, so a 32-pixel icon already takes the small-icon drawing.
    if (size > kSmallAppIcon) {
        glyph::speaker(p, kAppGlyph, kText);
        glyph::waves(p, kAppGlyph, kCyan, kCyan, 1.0);
    } else {
        // A few pixels across: a bigger speaker and two waves stay apart.
        glyph::speaker(p, kSmallAppGlyph, kText);
        glyph::waves(p, kSmallAppGlyph, kCyan, Qt::transparent, 2.0 / 3.0);
    }
    return image;
}

} // namespace

// Adds a PNG for each settings page under Resources/, then the 128-pixel application icon and the
// footer button. Each image also goes to the "Resources" review sheet, in the same order.
void buildResources(Bundle& bundle)
{
    // Captured by value in each lambda below; the sun page uses kSun instead.
    const QColor on = kCyan;
    const Page pages[] = {
        {"Home.png", "Home", "Start-up and which events show a popup",
         [on](QPainter& p, const QRectF& b) { glyph::house(p, b, on); }},
        {"Customization.png", "Appearance", "Skins, screen position and sounds",
         [on](QPainter& p, const QRectF& b) { glyph::palette(p, b, on, kWell, kSun, kAlert); }},
        {"Brightness.png", "Brightness", "Screen brightness and its hotkeys",
         [](QPainter& p, const QRectF& b) { glyph::sun(p, b, kSun); }},
        {"Monitor.png", "Power Mode", "Power actions and the countdown",
         [on](QPainter& p, const QRectF& b) { glyph::monitor(p, b, on); }},
        {"Hardware.png", "USB Detection", "Devices arriving and leaving",
         [on](QPainter& p, const QRectF& b) { glyph::usb(p, b, on); }},
        {"CD_DVD.png", "CD/DVD", "Disc tray hotkeys and closing by itself",
         [on](QPainter& p, const QRectF& b) { glyph::disc(p, b, on, QColor(255, 255, 255, 200)); }},
        {"Sounds.png", "Sound", "Volume hotkeys, steps and the mixer",
         [on](QPainter& p, const QRectF& b) {
             glyph::speaker(p, b, kText);
             glyph::waves(p, b, on, on, 1.0);
         }},
        {"About.png", "About", "Brevilune 3.0 for Linux desktops",
         [on](QPainter& p, const QRectF& b) { glyph::info(p, b, on); }},
    };
    SheetGroup& sheet = bundle.group(QStringLiteral("Resources"));
    for (const Page& page : pages) {
        const QImage header = drawHeader(page);
        // For example "Resources/Home.png".
        bundle.add(std::string("Resources/") + page.file, encodePng(header));
        sheet.tiles.push_back({QString::fromLatin1(page.file), header});
    }
    const QImage appIcon = drawAppIcon();
    bundle.add("Resources/Brevilune.png", encodePng(appIcon));
    sheet.tiles.push_back({QStringLiteral("Brevilune.png"), appIcon});
    const QImage footer = drawFooter();
    bundle.add("Resources/Donate.png", encodePng(footer));
    sheet.tiles.push_back({QStringLiteral("Donate.png"), footer});
}

// Writes the application icon once per theme size into `icons` and a labelled copy into `review`.
// A size of 48 is written to "hicolor/48x48/apps/brevilune.png" and shown in the review as
// "48x48".
void buildIconTheme(Bundle& icons, Bundle& review)
{
    SheetGroup& sheet = review.group(QStringLiteral("Icon theme"));
    for (const int size : kIconThemeSizes) {
        const QImage icon = drawAppIcon(size);
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        icons.add("hicolor/" + folder + "/apps/brevilune.png", encodePng(icon));
        sheet.tiles.push_back({QString::fromStdString(folder), icon});
    }
}

} // namespace brev::skingen
