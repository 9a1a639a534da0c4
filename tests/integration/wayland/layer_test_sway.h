#pragma once
// The headless sway the layer tests of one binary share: started by its
// main before the Qt application, with XWayland (Qt's windows go there;
// the native layers reach sway on their own connection).

#include "tests/support/wayland/sway_server.h"

namespace brev::test {

inline SwayServer*& SharedSway() {
    static SwayServer* sway = nullptr;
    return sway;
}

}  // namespace brev::test
