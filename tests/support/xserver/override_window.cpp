/*
 * Creates a window on the first screen's root with override-redirect set and, optionally, a
 * background pixel. It maps the window, flushes the connection and returns the id.
 */
#include "tests/support/xserver/override_window.h"

#include <xcb/xcb.h>

namespace brev::test {

std::uint32_t MapOverrideRedirectWindow(xcb_connection_t* c, int x, int y, int width, int height,
                                        std::optional<std::uint32_t> background) {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_window_t w = xcb_generate_id(c);
    // In the order of their mask bits: the background pixel, then override-redirect.
    std::uint32_t values[2] = {0, 1};
    std::uint32_t mask = XCB_CW_OVERRIDE_REDIRECT;
    const std::uint32_t* first = values + 1;
    if (background) {
        values[0] = *background;
        mask |= XCB_CW_BACK_PIXEL;
        first = values;
    }
    // Position and size are narrowed to X's 16-bit fields.
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, root, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                      static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, mask, first);
    xcb_map_window(c, w);
    xcb_flush(c);
    return w;
}

}  // namespace brev::test
