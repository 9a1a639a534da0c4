#include "platform/layer/x11_shape.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include "platform/x11/app_connection.h"

namespace brev {

bool X11ShapeAvailable() {
    // Asked once: the extension does not come or go while the server runs.
    static const bool available = [] {
        xcb_connection_t* c = ApplicationXConnection();
        if (c == nullptr) return false;
        const xcb_query_extension_reply_t* shape = xcb_get_extension_data(c, &xcb_shape_id);
        return shape != nullptr && shape->present != 0;
    }();
    return available;
}

void SetX11Shape(WId window, const QRegion& region, double scale) {
    if (!(scale > 0.0)) scale = 1.0;
    xcb_connection_t* c = ApplicationXConnection();
    if (c == nullptr || window == 0) return;
    const auto xid = static_cast<xcb_window_t>(window);
    if (region.isEmpty()) {
        xcb_shape_mask(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, xid, 0, 0, XCB_NONE);
    } else {
        std::vector<xcb_rectangle_t> rects;
        rects.reserve(static_cast<std::size_t>(region.rectCount()));
        for (const QRect& r : region) {
            // Outward to whole device pixels: on a scaled screen a pixel is a block.
            const auto left = static_cast<int>(std::floor(r.x() * scale));
            const auto top = static_cast<int>(std::floor(r.y() * scale));
            const auto right = static_cast<int>(std::ceil((r.x() + r.width()) * scale));
            const auto bottom = static_cast<int>(std::ceil((r.y() + r.height()) * scale));
            rects.push_back({static_cast<std::int16_t>(left), static_cast<std::int16_t>(top),
                             static_cast<std::uint16_t>(right - left), static_cast<std::uint16_t>(bottom - top)});
        }
        xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_UNSORTED, xid, 0, 0,
                             static_cast<std::uint32_t>(rects.size()), rects.data());
    }
    // Not flushed here: the paint or the unmapping that follows every cut
    // goes out with it in the same write.
}

}  // namespace brev
