// Blanking on the X display of the running Qt application, through its own
// connection: DPMS where the server has the extension, the core screen saver
// request elsewhere.

#include <cstdlib>
#include <memory>

#include <xcb/dpms.h>
#include <xcb/xcb.h>

#include "platform/power/display_blanking.h"
#include "platform/x11/app_connection.h"
#include "platform/x11/xcb_handles.h"

namespace brev {

namespace {

class X11DisplayBlanking final : public IDisplayBlanking {
public:
    explicit X11DisplayBlanking(xcb_connection_t* connection) : m_c(connection) {}

    bool HasDpms() override {
        const xcb_query_extension_reply_t* ext = xcb_get_extension_data(m_c, &xcb_dpms_id);
        if (ext == nullptr || !ext->present) return false;
        const xcb::Reply<xcb_dpms_capable_reply_t> capable(
            xcb_dpms_capable_reply(m_c, xcb_dpms_capable(m_c), nullptr));
        return capable && capable->capable;
    }
    bool DpmsEnabled() override {
        const xcb::Reply<xcb_dpms_info_reply_t> info(xcb_dpms_info_reply(m_c, xcb_dpms_info(m_c), nullptr));
        return info && info->state;
    }
    void EnableDpms() override { xcb_dpms_enable(m_c); }
    void ForceDpmsOff() override {
        xcb_dpms_force_level(m_c, XCB_DPMS_DPMS_MODE_OFF);
        xcb_flush(m_c);
    }
    void ActivateScreenSaver() override {
        xcb_force_screen_saver(m_c, XCB_SCREEN_SAVER_ACTIVE);
        xcb_flush(m_c);
    }

private:
    xcb_connection_t* m_c;
};

}  // namespace

std::unique_ptr<IDisplayBlanking> CreateX11DisplayBlanking() {
    // A program without a GUI application (the power actions serve one too)
    // has no display to blank.
    xcb_connection_t* c = ApplicationXConnection();
    if (c == nullptr) return nullptr;
    return std::make_unique<X11DisplayBlanking>(c);
}

}  // namespace brev
