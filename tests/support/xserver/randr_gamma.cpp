/*
 * Each function opens its own connection and lists the first screen's CRTCs whose info shows a
 * mode, then reads or writes their gamma ramps. Reading fails as a whole if any CRTC's ramp cannot
 * be read. Resetting tries every CRTC and returns false if any one failed.
 */
#include "tests/support/xserver/randr_gamma.h"

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include "platform/x11/xcb_handles.h"

namespace brev::test {

namespace {

// Null when xcb_connect fails or its connection carries an error.
xcb::Connection Connect(const std::string& display) {
    xcb::Connection c(xcb_connect(display.c_str(), nullptr));
    if (!c || xcb_connection_has_error(c.get())) return nullptr;
    return c;
}

// CRTCs without a mode (switched off) are skipped, and so is any CRTC whose info request fails.
std::vector<xcb_randr_crtc_t> ActiveCrtcs(xcb_connection_t* c) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb::Reply<xcb_randr_get_screen_resources_reply_t> res(
        xcb_randr_get_screen_resources_reply(c, xcb_randr_get_screen_resources(c, screen->root), nullptr));
    if (!res) return {};
    std::vector<xcb_randr_crtc_t> out;
    const xcb_randr_crtc_t* crtcs = xcb_randr_get_screen_resources_crtcs(res.get());
    for (int i = 0; i < xcb_randr_get_screen_resources_crtcs_length(res.get()); ++i) {
        xcb::Reply<xcb_randr_get_crtc_info_reply_t> info(xcb_randr_get_crtc_info_reply(
            c, xcb_randr_get_crtc_info(c, crtcs[i], res->config_timestamp), nullptr));
        if (info && info->mode != XCB_NONE) out.push_back(crtcs[i]);
    }
    return out;
}

}  // namespace

std::optional<std::vector<CrtcGamma>> ReadActiveCrtcGammas(const std::string& display) {
    const xcb::Connection c = Connect(display);
    if (!c) return std::nullopt;
    std::vector<CrtcGamma> out;
    for (const xcb_randr_crtc_t crtc : ActiveCrtcs(c.get())) {
        xcb::Reply<xcb_randr_get_crtc_gamma_reply_t> g(
            xcb_randr_get_crtc_gamma_reply(c.get(), xcb_randr_get_crtc_gamma(c.get(), crtc), nullptr));
        // One unreadable ramp makes the whole answer nothing, never a partial list.
        if (!g) return std::nullopt;
        const auto take = [](const std::uint16_t* data, int length) {
            return std::vector<std::uint16_t>(data, data + length);
        };
        out.push_back(CrtcGamma{crtc, take(xcb_randr_get_crtc_gamma_red(g.get()), xcb_randr_get_crtc_gamma_red_length(g.get())),
                                take(xcb_randr_get_crtc_gamma_green(g.get()), xcb_randr_get_crtc_gamma_green_length(g.get())),
                                take(xcb_randr_get_crtc_gamma_blue(g.get()), xcb_randr_get_crtc_gamma_blue_length(g.get()))});
    }
    return out;
}

bool ResetCrtcGammas(const std::string& display) {
    const xcb::Connection c = Connect(display);
    if (!c) return false;
    bool ok = true;
    for (const xcb_randr_crtc_t crtc : ActiveCrtcs(c.get())) {
        xcb::Reply<xcb_randr_get_crtc_gamma_size_reply_t> size(
            xcb_randr_get_crtc_gamma_size_reply(c.get(), xcb_randr_get_crtc_gamma_size(c.get(), crtc), nullptr));
        if (!size || size->size == 0) {
            ok = false;
            continue;
        }
        std::vector<std::uint16_t> ramp(size->size);
        // The identity ramp is i * 65536 / size. For size 256 this gives 0, 256, …, 65280, and i <
        // size keeps every value below 65536.
        for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<std::uint16_t>(i * 65536 / ramp.size());
        // A checked request, so each CRTC's failure is seen here and clears ok.
        xcb::Reply<xcb_generic_error_t> error(xcb_request_check(
            c.get(), xcb_randr_set_crtc_gamma_checked(c.get(), crtc, size->size, ramp.data(), ramp.data(), ramp.data())));
        if (error) ok = false;
    }
    return ok;
}

}  // namespace brev::test
