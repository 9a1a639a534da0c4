#pragma once
// A window's place on a private X server as a user's tools read it
// (xdotool), for tests that click into another program's window.

#include <string>

#include <QRect>

namespace brev::test {

// The rectangle of the window with X id `window` on `display`; empty when
// it cannot be read.
QRect WindowGeometry(const std::string& display, const std::string& window);

}  // namespace brev::test
