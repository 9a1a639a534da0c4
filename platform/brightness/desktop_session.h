#pragma once
// What kind of desktop session the program runs in, from the environment
// the session gives its programs.

namespace brev {

enum class DesktopSession {
    X11,      // an X server only
    Wayland,  // a Wayland compositor (maybe with XWayland beside it)
    None,     // no display at all
};

// Wayland when XDG_SESSION_TYPE says so or WAYLAND_DISPLAY is set; else X11
// when DISPLAY is set; else none.
DesktopSession CurrentDesktopSession();

}  // namespace brev
