#include "platform/layer/x11_shape.h"

#include <cmath>
#include <optional>
#include <cstdint>
#include <cstdlib>
#include <utility>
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

namespace {

// The event mask this program selected on `window`, asked once per window
// (the windows a program shows are few and long-lived); nothing when the
// window is gone.
std::optional<std::uint32_t> OwnEventMask(xcb_connection_t* c, xcb_window_t window) {
    static std::vector<std::pair<xcb_window_t, std::uint32_t>> known;
    for (const auto& [w, mask] : known) {
        if (w == window) return mask;
    }
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    if (attributes == nullptr) return std::nullopt;
    const std::uint32_t mask = attributes->your_event_mask;
    std::free(attributes);
    constexpr std::size_t kKept = 64;
    if (known.size() >= kKept) known.erase(known.begin());
    known.emplace_back(window, mask);
    return mask;
}

}  // namespace

void SetX11ShapeBeforeRedraw(WId window, const QRegion& region, double scale) {
    xcb_connection_t* c = ApplicationXConnection();
    if (c == nullptr || window == 0) return;
    const auto xid = static_cast<xcb_window_t>(window);
    const std::optional<std::uint32_t> mask = OwnEventMask(c, xid);
    if (!mask || (*mask & XCB_EVENT_MASK_EXPOSURE) == 0) {
        SetX11Shape(window, region, scale);
        return;
    }
    // The server decides whom to tell of an exposure as it carries out the
    // cut: for that one request this program has not asked to be told.
    const std::uint32_t quiet = *mask & ~static_cast<std::uint32_t>(XCB_EVENT_MASK_EXPOSURE);
    xcb_change_window_attributes(c, xid, XCB_CW_EVENT_MASK, &quiet);
    SetX11Shape(window, region, scale);
    xcb_change_window_attributes(c, xid, XCB_CW_EVENT_MASK, &*mask);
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
