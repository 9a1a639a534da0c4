/*
 * Clears the property-change bit from the event mask this client selected on a window, keeping
 * every other bit it asked for.
 */
#include "platform/layer/x11_property_events.h"

#include <cstdint>

#include <xcb/xcb.h>

#include "platform/x11/app_connection.h"
#include "platform/x11/xcb_handles.h"

namespace brev {

void StopPropertyEvents(WId window) {
    xcb_connection_t* c = ApplicationXConnection();
    if (c == nullptr || window == 0) return;
    const auto xid = static_cast<xcb_window_t>(window);
    const xcb::Reply<xcb_get_window_attributes_reply_t> attributes{
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, xid), nullptr)};
    // A gone window, or one already deaf to property changes, sends no change request.
    if (!attributes || (attributes->your_event_mask & XCB_EVENT_MASK_PROPERTY_CHANGE) == 0) return;
    const std::uint32_t mask = attributes->your_event_mask & ~std::uint32_t{XCB_EVENT_MASK_PROPERTY_CHANGE};
    // This sets only this client's selection; other clients' masks stay.
    xcb_change_window_attributes(c, xid, XCB_CW_EVENT_MASK, &mask);
}

}  // namespace brev
