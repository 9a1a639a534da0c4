/*
 * Finds which monitor a desktop rectangle belongs to and turns its position into edge anchors on
 * that monitor. `OutputOf` picks the monitor by largest overlap, or by nearest centre when none
 * overlaps. `AnchorAxis` then runs once per axis on the gaps to the monitor's edges.
 */
#include "platform/layer/layer_anchor.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace brev {

namespace {

// Widened to 64 bits so the product of two large extents cannot overflow; rectangles that only
// touch or miss give 0.
std::int64_t Overlap(const RECT& a, const RECT& b) {
    const std::int64_t w = std::int64_t{std::min(a.right, b.right)} - std::max(a.left, b.left);
    const std::int64_t h = std::int64_t{std::min(a.bottom, b.bottom)} - std::max(a.top, b.top);
    return w > 0 && h > 0 ? w * h : 0;
}

std::int64_t DistanceSquared(const RECT& r, std::int64_t x, std::int64_t y) {
    // Right and bottom are exclusive, so a point at r.right is one pixel away: right 100, x 100
    // gives dx 1.
    const std::int64_t dx = x < r.left ? r.left - x : (x >= r.right ? x - r.right + 1 : 0);
    const std::int64_t dy = y < r.top ? r.top - y : (y >= r.bottom ? y - r.bottom + 1 : 0);
    return dx * dx + dy * dy;
}

int OutputOf(const RECT& layer, const std::vector<RECT>& outputs) {
    int best = -1;
    std::int64_t most = 0;
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const std::int64_t o = Overlap(layer, outputs[i]);
        // Strictly greater, so on equal overlaps the first monitor listed wins.
        if (o > most) {
            most = o;
            best = static_cast<int>(i);
        }
    }
    if (best >= 0) return best;
    // Reached only with no overlap at all; an empty list leaves best at -1.
    const std::int64_t cx = (std::int64_t{layer.left} + layer.right) / 2;
    const std::int64_t cy = (std::int64_t{layer.top} + layer.bottom) / 2;
    std::int64_t nearest = std::numeric_limits<std::int64_t>::max();
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const std::int64_t d = DistanceSquared(outputs[i], cx, cy);
        if (d < nearest) {
            nearest = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// One axis: the gaps before and after the layer; sets the anchors and margin.
void AnchorAxis(LONG before, LONG after, bool& low, bool& high, int& lowMargin, int& highMargin) {
    // Gaps 10 and 11 differ by 1, so neither anchor is set and both margins stay 0.
    if (std::abs(static_cast<long long>(before) - after) <= 1) return;  // in the middle
    if (before <= after) {
        low = true;
        lowMargin = static_cast<int>(before);
    } else {
        high = true;
        highMargin = static_cast<int>(after);
    }
}

}  // namespace

LayerAnchor AnchorOnOutputs(const RECT& layer, const std::vector<RECT>& outputs) {
    LayerAnchor a;
    a.output = OutputOf(layer, outputs);
    // No monitors: the layer's coordinates become the top-left margins.
    if (a.output < 0) {
        a.left = a.top = true;
        a.marginLeft = static_cast<int>(layer.left);
        a.marginTop = static_cast<int>(layer.top);
        return a;
    }
    const RECT& o = outputs[static_cast<std::size_t>(a.output)];
    // Layer left 110 on a monitor starting at 100 gives a leading gap of 10.
    AnchorAxis(layer.left - o.left, o.right - layer.right, a.left, a.right, a.marginLeft, a.marginRight);
    AnchorAxis(layer.top - o.top, o.bottom - layer.bottom, a.top, a.bottom, a.marginTop, a.marginBottom);
    return a;
}

}  // namespace brev
