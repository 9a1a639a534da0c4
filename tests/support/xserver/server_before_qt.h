#pragma once
// For test programs whose Qt application must talk to an X server of their
// own: the server has to exist before the application connects to it.

#include <memory>

#include "tests/support/xserver/xvfb_server.h"

namespace brev::test {

// Starts a private server of width × height and points Qt's xcb platform at
// it, unless the program was only asked to list its tests (at build time,
// where no server is needed). Qt falls back to offscreen when there is no
// server; the caller keeps the result alive for the whole run.
std::unique_ptr<XvfbServer> StartServerBeforeQt(int argc, char** argv, int width, int height,
                                                XServerKind kind = XServerKind::Xvfb);

}  // namespace brev::test
