#include "platform/screen/screen.h"

namespace brev {

RECT PanelStripBetween(const RECT& d, const RECT& w) {
    // One panel is assumed; the first edge where the work area stops short
    // of the desktop is the panel's edge.
    if (w.top > d.top) return {d.left, d.top, d.right, w.top};
    if (w.bottom < d.bottom) return {d.left, w.bottom, d.right, d.bottom};
    if (w.left > d.left) return {d.left, d.top, w.left, d.bottom};
    if (w.right < d.right) return {w.right, d.top, d.right, d.bottom};
    return {};
}

FakeScreen FakeScreen::WithPanel(LONG width, LONG height, int edge, LONG thickness) {
    const RECT desktop{0, 0, width, height};
    RECT work = desktop;
    switch (edge) {
        case 0: work.bottom -= thickness; break;
        case 1: work.left += thickness; break;
        case 2: work.right -= thickness; break;
        case 3: work.top += thickness; break;
        default: break;
    }
    return FakeScreen(desktop, work, PanelStripBetween(desktop, work));
}

}  // namespace brev
