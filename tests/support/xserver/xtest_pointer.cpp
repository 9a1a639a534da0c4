/*
 * Moves and clicks the pointer through its own xcb connection to the given display. The
 * constructor records the first screen's root window and whether XTEST is present. MoveTo and
 * Click send fake input requests, then wait for a round trip, so the server has handled them
 * before the call returns.
 */
#include "tests/support/xserver/xtest_pointer.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdint>
#include <cstdlib>

namespace brev::test {

// xcb_connect returns a connection object even when it fails, which is why the destructor
// disconnects whenever m_c is set. A failed connection leaves m_ready false, so MoveTo and Click
// return false without sending anything.
XTestPointer::XTestPointer(const std::string& display) : m_c(xcb_connect(display.c_str(), nullptr)) {
    if (!m_c || xcb_connection_has_error(m_c)) return;
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
    const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(m_c, &xcb_test_id);
    m_ready = xtest && xtest->present;
}

XTestPointer::~XTestPointer() {
    if (m_c) xcb_disconnect(m_c);
}

bool XTestPointer::Sync() {
    // A round trip: every request before it has been carried out.
    xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr);
    // A null reply means the connection broke, so the requests before it cannot be taken as done.
    if (!reply) return false;
    std::free(reply);
    return true;
}

bool XTestPointer::MoveTo(int x, int y) {
    if (!m_ready) return false;
    // For motion, XTest reads a detail of 0 as absolute coordinates on the root window. The casts
    // to int16_t wrap values beyond 32767.
    xcb_test_fake_input(m_c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root, static_cast<int16_t>(x),
                        static_cast<int16_t>(y), 0);
    return Sync();
}

bool XTestPointer::Click(int button) {
    if (!m_ready) return false;
    const auto detail = static_cast<std::uint8_t>(button);
    // The press and the release go to whatever window is under the pointer. The flush sends both
    // before Sync waits for the server.
    xcb_test_fake_input(m_c, XCB_BUTTON_PRESS, detail, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(m_c, XCB_BUTTON_RELEASE, detail, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(m_c);
    return Sync();
}

}  // namespace brev::test
