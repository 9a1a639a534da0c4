#include "platform/screen/x11_desktop_hints.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <memory>
#include <string>

#include <xcb/xcb.h>

#include "platform/x11/app_connection.h"
#include "platform/x11/xcb_handles.h"

namespace brev {

namespace {

// An existing atom, or XCB_ATOM_NONE while nobody has made one of that name.
xcb_atom_t LookUpAtom(xcb_connection_t* c, const std::string& name) {
    xcb::Reply<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, static_cast<std::uint16_t>(name.size()), name.c_str()), nullptr));
    return r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

xcb_get_property_cookie_t AskCardinals(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type,
                                       std::uint32_t count) {
    return xcb_get_property(c, 0, w, property, type, 0, count);
}

// The 32-bit values of a property reply; empty when absent or of another format.
std::vector<std::uint32_t> Values(xcb_connection_t* c, xcb_get_property_cookie_t cookie) {
    xcb::Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(c, cookie, nullptr));
    std::vector<std::uint32_t> out;
    if (!r || r->format != 32) return out;
    const int n = xcb_get_property_value_length(r.get()) / 4;
    out.resize(static_cast<std::size_t>(n));
    if (n > 0) std::memcpy(out.data(), xcb_get_property_value(r.get()), static_cast<std::size_t>(n) * 4);
    return out;
}

LONG L(std::uint32_t v) { return static_cast<LONG>(v); }

}  // namespace

struct X11DesktopHints::Impl {
    xcb_connection_t* c = nullptr;
    xcb_window_t root = XCB_WINDOW_NONE;
    // Atoms found so far; one not made yet is asked again next time.
    mutable std::map<std::string, xcb_atom_t> atoms;

    xcb_atom_t Atom(const std::string& name) const {
        const auto it = atoms.find(name);
        if (it != atoms.end()) return it->second;
        const xcb_atom_t a = LookUpAtom(c, name);
        if (a != XCB_ATOM_NONE) atoms.emplace(name, a);
        return a;
    }

    // The window's rectangle in root coordinates.
    std::optional<RECT> WindowRect(xcb_window_t w) const {
        const auto geoCookie = xcb_get_geometry(c, w);
        const auto posCookie = xcb_translate_coordinates(c, w, root, 0, 0);
        xcb::Reply<xcb_get_geometry_reply_t> geo(xcb_get_geometry_reply(c, geoCookie, nullptr));
        xcb::Reply<xcb_translate_coordinates_reply_t> pos(xcb_translate_coordinates_reply(c, posCookie, nullptr));
        if (!geo || !pos) return std::nullopt;
        return RECT{pos->dst_x, pos->dst_y, pos->dst_x + geo->width, pos->dst_y + geo->height};
    }
};

X11DesktopHints::X11DesktopHints(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
X11DesktopHints::~X11DesktopHints() = default;

std::unique_ptr<X11DesktopHints> X11DesktopHints::ForQtApplication() {
    xcb_connection_t* c = ApplicationXConnection();
    if (c == nullptr) return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->c = c;
    const xcb_setup_t* setup = xcb_get_setup(impl->c);
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup);
    if (!it.rem) return nullptr;
    impl->root = it.data->root;
    return std::unique_ptr<X11DesktopHints>(new X11DesktopHints(std::move(impl)));
}

std::vector<RECT> X11DesktopHints::StrutPanels() const {
    xcb_connection_t* c = m_impl->c;
    const xcb_window_t root = m_impl->root;
    std::vector<RECT> panels;
    const xcb_atom_t clientList = m_impl->Atom("_NET_CLIENT_LIST");
    const xcb_atom_t partial = m_impl->Atom("_NET_WM_STRUT_PARTIAL");
    const xcb_atom_t strut = m_impl->Atom("_NET_WM_STRUT");
    if (clientList == XCB_ATOM_NONE || (partial == XCB_ATOM_NONE && strut == XCB_ATOM_NONE)) return panels;

    // The root's size now: the setup data keeps the size the server started with.
    const auto geoCookie = xcb_get_geometry(c, root);
    const std::vector<std::uint32_t> windows = Values(c, AskCardinals(c, root, clientList, XCB_ATOM_WINDOW, 4096));
    xcb::Reply<xcb_get_geometry_reply_t> geo(xcb_get_geometry_reply(c, geoCookie, nullptr));
    if (!geo || windows.empty() || geo->width == 0 || geo->height == 0) return panels;
    const LONG rootW = geo->width;
    const LONG rootH = geo->height;

    // Every question first, then every answer: one round trip for them all.
    // A property whose name nobody has made cannot be set on any window.
    struct Asked {
        std::optional<xcb_get_property_cookie_t> partial;
        std::optional<xcb_get_property_cookie_t> plain;
    };
    std::vector<Asked> cookies;
    cookies.reserve(windows.size());
    for (const std::uint32_t w : windows) {
        Asked a;
        if (partial != XCB_ATOM_NONE) a.partial = AskCardinals(c, w, partial, XCB_ATOM_CARDINAL, 12);
        if (strut != XCB_ATOM_NONE) a.plain = AskCardinals(c, w, strut, XCB_ATOM_CARDINAL, 4);
        cookies.push_back(a);
    }
    for (const Asked& a : cookies) {
        std::vector<std::uint32_t> v = a.partial ? Values(c, *a.partial) : std::vector<std::uint32_t>{};
        const std::vector<std::uint32_t> plain = a.plain ? Values(c, *a.plain) : std::vector<std::uint32_t>{};
        if (v.size() < 12) {
            if (plain.size() < 4) continue;
            // A plain strut runs the root's full length on its edge.
            const auto lastX = static_cast<std::uint32_t>(rootW - 1);
            const auto lastY = static_cast<std::uint32_t>(rootH - 1);
            v = {plain[0], plain[1], plain[2], plain[3], 0, lastY, 0, lastY, 0, lastX, 0, lastX};
        }
        // left, right, top, bottom, then start and end of each along its edge.
        if (v[0] > 0) panels.push_back({0, L(v[4]), L(v[0]), L(v[5]) + 1});
        if (v[1] > 0) panels.push_back({rootW - L(v[1]), L(v[6]), rootW, L(v[7]) + 1});
        if (v[2] > 0) panels.push_back({L(v[8]), 0, L(v[9]) + 1, L(v[2])});
        if (v[3] > 0) panels.push_back({L(v[10]), rootH - L(v[3]), L(v[11]) + 1, rootH});
    }
    return panels;
}

std::optional<RECT> X11DesktopHints::TrayArea() const {
    xcb_connection_t* c = m_impl->c;
    const xcb_atom_t selection = m_impl->Atom("_NET_SYSTEM_TRAY_S0");
    if (selection == XCB_ATOM_NONE) return std::nullopt;
    xcb::Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr));
    if (!owner || owner->owner == XCB_WINDOW_NONE) return std::nullopt;
    const std::optional<RECT> r = m_impl->WindowRect(owner->owner);
    if (!r) return std::nullopt;
    // Many trays own the selection with a hidden helper window (1 × 1, or
    // placed off the screen): that tells nothing about where the tray is.
    const auto geoCookie = xcb_get_geometry(c, m_impl->root);
    xcb::Reply<xcb_get_geometry_reply_t> root(xcb_get_geometry_reply(c, geoCookie, nullptr));
    const bool tiny = r->right - r->left <= 1 || r->bottom - r->top <= 1;
    const bool offScreen = !root || r->right <= 0 || r->bottom <= 0 || r->left >= root->width || r->top >= root->height;
    if (tiny || offScreen) return std::nullopt;
    return r;
}

std::optional<RECT> X11DesktopHints::ActiveWindowRect() const {
    xcb_connection_t* c = m_impl->c;
    const xcb_atom_t active = m_impl->Atom("_NET_ACTIVE_WINDOW");
    if (active == XCB_ATOM_NONE) return std::nullopt;
    const std::vector<std::uint32_t> v = Values(c, AskCardinals(c, m_impl->root, active, XCB_ATOM_WINDOW, 1));
    if (v.empty() || v[0] == XCB_WINDOW_NONE) return std::nullopt;
    return m_impl->WindowRect(v[0]);
}

}  // namespace brev
