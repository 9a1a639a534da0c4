/*
 * Moves a window's rectangle inside its monitor's work area, keeping its size and changing only
 * its top-left corner.
 */
#include "meters/reposition.h"

#include <algorithm>

#include "common/placement/placement.h"

namespace brev::meters {

POINT RepositionInside(const IScreen& screen, const RECT& rect) {
    const RECT area = ScreenOf(screen, rect).workArea;
    const LONG width = rect.right - rect.left;
    const LONG height = rect.bottom - rect.top;
    POINT at{rect.left, rect.top};
    // Clamping with min first, then max: a window wider than the area ends at the area's left
    // edge.
    at.x = std::max(std::min(at.x, area.right - width), area.left);
    at.y = std::max(std::min(at.y, area.bottom - height), area.top);
    return at;
}

}  // namespace brev::meters
