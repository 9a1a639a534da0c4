#pragma once
// The X connection Qt's GUI application holds, for the X11 backends that
// send requests of their own beside Qt's. Internal to those backends.

#include <xcb/xcb.h>

namespace brev {

// Null when the program runs no GUI application or does not run on X11.
// Looked up once per application: asking Qt's native interface costs more
// than a fade step's own requests.
xcb_connection_t* ApplicationXConnection();

}  // namespace brev
