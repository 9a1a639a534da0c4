/*
 * Lays a bundle's sheet groups out on one tall picture in two passes. The first pass records each
 * group's title height and places its tiles left to right, starting a new row when the next tile
 * would cross the right margin. The second pass sizes the image to the height reached, fills the
 * background, then paints every title and every tile with its label underneath. Placed holds
 * pointers into the bundle's tiles, which stay alive for the whole call.
 */
#include "skins/generator/contact_sheet.h"

#include "skins/generator/art.h"

#include <QPainter>

#include <algorithm>

namespace brev::skingen {

namespace {

constexpr int kSheetWidth = 1600;
constexpr int kMargin = 24;
constexpr int kGap = 18;
constexpr int kLabelHeight = 20;
constexpr int kTitleHeight = 40;
const QColor kSheetBack{30, 31, 34};
const QColor kLabel{170, 176, 184};
const QColor kTitle{236, 238, 240};

struct Placed {
    const SheetTile* tile;
    QPoint at;
};

} // namespace

QImage contactSheet(const Bundle& bundle)
{
    // First pass: positions; second: paint.
    std::vector<std::pair<QString, int>> titles;
    std::vector<Placed> placed;
    int y = kMargin;
    for (const SheetGroup& group : bundle.groups()) {
        titles.emplace_back(group.title, y);
        y += kTitleHeight;
        int x = kMargin;
        int rowHeight = 0;
        for (const SheetTile& tile : group.tiles) {
            const int w = tile.image.width();
            const int h = tile.image.height() + kLabelHeight;
            // The x > kMargin test keeps a tile wider than the sheet on a row of its own instead
            // of wrapping forever; e.g. at x = 1200 a 500-wide tile gives 1700 > 1576 and moves to
            // the next row.
            if (x + w > kSheetWidth - kMargin && x > kMargin) {
                x = kMargin;
                y += rowHeight + kGap;
                rowHeight = 0;
            }
            placed.push_back({&tile, QPoint(x, y)});
            x += w + kGap;
            rowHeight = std::max(rowHeight, h);
        }
        // A group with no tiles still advances y by its title plus two gaps, so an empty group
        // leaves only its heading.
        y += rowHeight + kGap * 2;
    }

    QImage sheet(kSheetWidth, y + kMargin, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(kSheetBack);
    QPainter p(&sheet);
    prepare(p);
    p.setFont(font(20, true));
    p.setPen(kTitle);
    for (const auto& [title, ty] : titles)
        p.drawText(QRect(kMargin, ty, kSheetWidth - 2 * kMargin, kTitleHeight - 8), Qt::AlignLeft | Qt::AlignBottom,
                   title);
    p.setFont(font(12));
    p.setPen(kLabel);
    for (const Placed& item : placed) {
        p.drawImage(item.at, item.tile->image);
        // Labels get at least 200 pixels of width so that short text under a narrow tile is not
        // cut off.
        p.drawText(QRect(item.at.x(), item.at.y() + item.tile->image.height() + 2,
                         std::max(item.tile->image.width(), 200), kLabelHeight - 2),
                   Qt::AlignLeft | Qt::AlignTop, item.tile->label);
    }
    return sheet;
}

} // namespace brev::skingen
