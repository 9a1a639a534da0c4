/*
 * Sets Qt's platform through the environment before the application exists: an Xvfb that started
 * gets xcb on its display, and everything else gets offscreen.
 */
#include "tests/support/xserver/server_before_qt.h"

#include <cstdlib>
#include <cstring>

namespace brev::test {

std::unique_ptr<XvfbServer> StartServerBeforeQt(int argc, char** argv, int width, int height, XServerKind kind) {
    bool listing = false;
    // Compares 18 characters, so any argument starting with "--gtest_list_tests" counts as
    // listing.
    for (int i = 1; i < argc; ++i) listing = listing || std::strncmp(argv[i], "--gtest_list_tests", 18) == 0;
    std::unique_ptr<XvfbServer> server;
    // When listing, no server is made, so Qt is set to offscreen and the result is null.
    if (!listing) server = std::make_unique<XvfbServer>(width, height, kind);
    if (server && server->started()) {
        ::setenv("DISPLAY", server->display().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    } else {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    return server;
}

}  // namespace brev::test
