#pragma once
// Bringing a window back inside the desktop, as a dialog does when it is
// asked to reposition itself.

#include "platform/screen/screen.h"

namespace brev::meters {

// Where a window at `rect` moves to lie inside the work area of the monitor
// that shows most of it (its top-left corner wins when it is larger).
POINT RepositionInside(const IScreen& screen, const RECT& rect);

}  // namespace brev::meters
