#include <cstdlib>
#include <string>

#include <xcb/xcb.h>

#include "platform/compositor/compositor.h"
#include "platform/x11/app_connection.h"

namespace brev {

namespace {

// The screen part of DISPLAY (":0.1" → 1); 0 when there is none.
int ScreenNumber() {
    const char* display = std::getenv("DISPLAY");
    if (!display) return 0;
    const std::string d(display);
    const auto colon = d.rfind(':');
    const auto dot = d.find('.', colon == std::string::npos ? 0 : colon);
    if (dot == std::string::npos) return 0;
    return std::atoi(d.c_str() + dot + 1);
}

class X11Compositor final : public ICompositor {
public:
    [[nodiscard]] bool IsCompositionEnabled() const override {
        xcb_connection_t* c = ApplicationXConnection();
        if (!c) return false;
        if (m_atom == XCB_ATOM_NONE) {
            // Interned only once found: before a compositor first runs the
            // name may not exist, and creating it here would be harmless
            // but pointless.
            const std::string name = "_NET_WM_CM_S" + std::to_string(ScreenNumber());
            xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
                c, xcb_intern_atom(c, 1, static_cast<std::uint16_t>(name.size()), name.c_str()), nullptr);
            if (atom) m_atom = atom->atom;
            std::free(atom);
            if (m_atom == XCB_ATOM_NONE) return false;
        }
        xcb_get_selection_owner_reply_t* owner =
            xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, m_atom), nullptr);
        const bool running = owner && owner->owner != XCB_WINDOW_NONE;
        std::free(owner);
        return running;
    }

private:
    mutable xcb_atom_t m_atom = XCB_ATOM_NONE;
};

}  // namespace

std::unique_ptr<ICompositor> CreateX11Compositor() { return std::make_unique<X11Compositor>(); }

}  // namespace brev
