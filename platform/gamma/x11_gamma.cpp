// Gamma ramps through RandR 1.2 CRTC gamma: every CRTC that shows a mode
// gets the ramp at its own gamma size.
//
// The CRTCs are looked up again at every call, so a monitor plugged in or
// turned off since the last one is served as it is now. Requests for all
// CRTCs go out before the first answer is awaited: one round trip's wait
// per step, however many monitors there are.

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <span>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/gamma/display_gamma.h"
#include "platform/gamma/gamma_resample.h"
#include "platform/x11/xcb_handles.h"

namespace brev {

namespace {

// A CRTC id and its gamma table size; Crtcs keeps only those whose size is above 0.
struct Crtc {
    xcb_randr_crtc_t id = XCB_NONE;
    std::size_t entries = 0;
};

class X11GammaDevice final : public IGammaDevice {
public:
    // `current` decides which resources request AllCrtcs sends (true from RandR 1.3 on).
    X11GammaDevice(xcb::Connection conn, xcb_window_t root, bool current)
        : m_conn(std::move(conn)), m_root(root), m_current(current) {}

    BOOL GetRamp(GammaRamp& ramp) override;
    BOOL SetRamp(const GammaRamp& ramp) override;

    // CRTCs with a gamma table; with `activeOnly`, those showing a mode.
    [[nodiscard]] std::vector<Crtc> Crtcs(bool activeOnly) const;

private:
    // Once the connection has an error, Crtcs answers with no CRTCs, so GetRamp and SetRamp return
    // FALSE.
    [[nodiscard]] bool Broken() const { return xcb_connection_has_error(m_conn.get()) != 0; }
    [[nodiscard]] std::vector<xcb_randr_crtc_t> AllCrtcs(xcb_timestamp_t& configTime) const;

    xcb::Connection m_conn;
    xcb_window_t m_root = XCB_NONE;
    bool m_current = false;  // RandR 1.3: resources without probing the outputs
};

// Lists every CRTC of the root window's screen and writes the resources' configuration timestamp
// to `configTime`; a failed reply gives an empty list and leaves `configTime` as it was.
std::vector<xcb_randr_crtc_t> X11GammaDevice::AllCrtcs(xcb_timestamp_t& configTime) const {
    xcb_connection_t* c = m_conn.get();
    // Without 1.3 the plain GetScreenResources request is the only one the server knows.
    if (m_current) {
        const xcb::Reply<xcb_randr_get_screen_resources_current_reply_t> r(xcb_randr_get_screen_resources_current_reply(
            c, xcb_randr_get_screen_resources_current(c, m_root), nullptr));
        if (!r) return {};
        configTime = r->config_timestamp;
        const xcb_randr_crtc_t* ids = xcb_randr_get_screen_resources_current_crtcs(r.get());
        return {ids, ids + xcb_randr_get_screen_resources_current_crtcs_length(r.get())};
    }
    const xcb::Reply<xcb_randr_get_screen_resources_reply_t> r(
        xcb_randr_get_screen_resources_reply(c, xcb_randr_get_screen_resources(c, m_root), nullptr));
    if (!r) return {};
    configTime = r->config_timestamp;
    const xcb_randr_crtc_t* ids = xcb_randr_get_screen_resources_crtcs(r.get());
    return {ids, ids + xcb_randr_get_screen_resources_crtcs_length(r.get())};
}

// A CRTC is dropped when either of its replies failed or its gamma size is 0, and with
// `activeOnly` also when it shows no mode. Example: A (1024 entries, active), B (256, no mode), C
// (size 0) give {A} for true and {A, B} for false.
std::vector<Crtc> X11GammaDevice::Crtcs(bool activeOnly) const {
    if (Broken()) return {};
    xcb_connection_t* c = m_conn.get();
    xcb_timestamp_t configTime = XCB_CURRENT_TIME;
    const std::vector<xcb_randr_crtc_t> ids = AllCrtcs(configTime);
    std::vector<xcb_randr_get_crtc_info_cookie_t> infos;
    std::vector<xcb_randr_get_crtc_gamma_size_cookie_t> sizes;
    for (const xcb_randr_crtc_t id : ids) {
        // Stamped with the resources' configuration time; when the list failed, `configTime` stays
        // XCB_CURRENT_TIME, but `ids` is then empty and no request goes out.
        infos.push_back(xcb_randr_get_crtc_info(c, id, configTime));
        sizes.push_back(xcb_randr_get_crtc_gamma_size(c, id));
    }
    std::vector<Crtc> out;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // Every reply is collected, so no error is left behind as an event.
        const xcb::Reply<xcb_randr_get_crtc_info_reply_t> info(xcb_randr_get_crtc_info_reply(c, infos[i], nullptr));
        const xcb::Reply<xcb_randr_get_crtc_gamma_size_reply_t> size(
            xcb_randr_get_crtc_gamma_size_reply(c, sizes[i], nullptr));
        if (!info || !size || size->size == 0) continue;
        if (activeOnly && info->mode == XCB_NONE) continue;
        out.push_back(Crtc{ids[i], size->size});
    }
    return out;
}

// Reads only the first active CRTC in the server's order and brings each channel to
// kGammaRampEntries entries; `ramp` is written only when all three channels were read, so any
// failure leaves the caller's ramp as it was. Example: a 1024-entry CRTC is resampled down to 256
// entries, with its first and last values kept.
BOOL X11GammaDevice::GetRamp(GammaRamp& ramp) {
    const std::vector<Crtc> crtcs = Crtcs(true);
    if (crtcs.empty()) return FALSE;
    xcb_connection_t* c = m_conn.get();
    const xcb::Reply<xcb_randr_get_crtc_gamma_reply_t> r(
        xcb_randr_get_crtc_gamma_reply(c, xcb_randr_get_crtc_gamma(c, crtcs.front().id), nullptr));
    if (!r) return FALSE;
    // A null or empty channel returns false, and the && chain then skips the channels after it.
    const auto channel = [](const std::uint16_t* data, int length, std::array<WORD, kGammaRampEntries>& to) {
        if (!data || length <= 0) return false;
        const std::vector<WORD> table =
            ResampleGammaTable(std::span<const WORD>(data, static_cast<std::size_t>(length)), kGammaRampEntries);
        std::copy(table.begin(), table.end(), to.begin());
        return true;
    };
    GammaRamp read;
    const bool ok = channel(xcb_randr_get_crtc_gamma_red(r.get()), xcb_randr_get_crtc_gamma_red_length(r.get()), read.red) &&
                    channel(xcb_randr_get_crtc_gamma_green(r.get()), xcb_randr_get_crtc_gamma_green_length(r.get()),
                            read.green) &&
                    channel(xcb_randr_get_crtc_gamma_blue(r.get()), xcb_randr_get_crtc_gamma_blue_length(r.get()),
                            read.blue);
    if (!ok) return FALSE;
    ramp = read;
    return TRUE;
}

// Each active CRTC gets the three tables at its own size (4096 entries for one, 256 unchanged for
// another). All checked requests go out before any is checked, and one CRTC's error does not stop
// the others from being set.
BOOL X11GammaDevice::SetRamp(const GammaRamp& ramp) {
    const std::vector<Crtc> crtcs = Crtcs(true);
    if (crtcs.empty()) return FALSE;
    xcb_connection_t* c = m_conn.get();
    std::vector<xcb_void_cookie_t> cookies;
    for (const Crtc& crtc : crtcs) {
        const std::vector<WORD> red = ResampleGammaTable(ramp.red, crtc.entries);
        const std::vector<WORD> green = ResampleGammaTable(ramp.green, crtc.entries);
        const std::vector<WORD> blue = ResampleGammaTable(ramp.blue, crtc.entries);
        // The gamma size came from a 16-bit reply field, so the cast keeps its value.
        cookies.push_back(xcb_randr_set_crtc_gamma_checked(c, crtc.id, static_cast<std::uint16_t>(crtc.entries),
                                                           red.data(), green.data(), blue.data()));
    }
    bool ok = true;
    for (const xcb_void_cookie_t cookie : cookies) {
        // Checking every cookie takes each request's error here, so none is left to arrive as an
        // event.
        const xcb::Reply<xcb_generic_error_t> error(xcb_request_check(c, cookie));
        if (error) ok = false;
    }
    // The connection's state is checked as well, since a lost connection leaves no error reply to
    // collect.
    return ok && !Broken() ? TRUE : FALSE;
}

class X11GammaService final : public IGammaService {
public:
    explicit X11GammaService(std::string display) : m_display(std::move(display)) {}

    std::unique_ptr<IGammaDevice> Open() override {
        int screenNumber = 0;
        // An empty name passes nullptr, so xcb_connect uses $DISPLAY and writes that display's
        // screen number.
        xcb::Connection conn(xcb_connect(m_display.empty() ? nullptr : m_display.c_str(), &screenNumber));
        // xcb_connect hands back a connection object even when it fails; the error flag tells.
        if (!conn || xcb_connection_has_error(conn.get())) return nullptr;
        xcb_connection_t* c = conn.get();
        const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_randr_id);
        if (!ext || !ext->present) return nullptr;
        const xcb::Reply<xcb_randr_query_version_reply_t> version(
            xcb_randr_query_version_reply(c, xcb_randr_query_version(c, 1, 3), nullptr));
        if (!version) return nullptr;
        const auto at_least = [&](std::uint32_t major, std::uint32_t minor) {
            return version->major_version > major || (version->major_version == major && version->minor_version >= minor);
        };
        // CRTC gamma came with RandR 1.2.
        if (!at_least(1, 2)) return nullptr;
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
        // Walks the roots up to `screenNumber` (":0.1" gives the second root); running out means
        // the screen is not in the setup.
        for (int i = 0; i < screenNumber && it.rem; ++i) xcb_screen_next(&it);
        if (!it.rem) return nullptr;
        auto device = std::make_unique<X11GammaDevice>(std::move(conn), it.data->root, at_least(1, 3));
        // A server whose CRTCs have no gamma tables has no ramps to set.
        if (device->Crtcs(false).empty()) return nullptr;
        return device;
    }

private:
    std::string m_display;
};

// A Wayland session is either XDG_SESSION_TYPE "wayland" or a non-empty WAYLAND_DISPLAY; an empty
// WAYLAND_DISPLAY counts as unset.
bool IsWaylandSession() {
    const char* type = std::getenv("XDG_SESSION_TYPE");
    if (type && std::string_view(type) == "wayland") return true;
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return wayland && *wayland;
}

}  // namespace

std::unique_ptr<IGammaService> CreateX11Gamma(const std::string& display) {
    return std::make_unique<X11GammaService>(display);
}

// Chooses the wlroots backend for a Wayland session and RandR otherwise, each on its default
// display; there is no fallback from one backend to the other if Open fails later.
std::unique_ptr<IGammaService> CreateSystemGamma() {
    if (IsWaylandSession()) return CreateWlrGamma({});
    return CreateX11Gamma({});
}

}  // namespace brev
