/*
 * Classifies the session from the environment alone, where an empty variable counts as unset.
 * Wayland is tested first, so a DISPLAY that XWayland sets does not make the session X11.
 */
#include "platform/brightness/desktop_session.h"

#include <cstdlib>
#include <string_view>

namespace brev {

DesktopSession CurrentDesktopSession() {
    const char* type = std::getenv("XDG_SESSION_TYPE");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((type && std::string_view(type) == "wayland") || (wayland && *wayland)) return DesktopSession::Wayland;
    const char* x = std::getenv("DISPLAY");
    return x && *x ? DesktopSession::X11 : DesktopSession::None;
}

}  // namespace brev
