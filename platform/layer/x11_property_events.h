#pragma once
// A layer window that does not hear of its own property changes. Qt asks X
// for every property change of its windows; under a compositor a fade step
// is one (the window's opacity), and each step's notice came back to wake
// the program a second time, for nothing: a layer never minimises, and its
// state changes are the program's own.

#include <QWidget>

namespace brev {

// Stops the application's X connection hearing of `window`'s property
// changes; nothing off X11. Asks the server once (the window's event mask).
// Qt sets the mask anew when it changes the window's flags: call again then.
void StopPropertyEvents(WId window);

}  // namespace brev
