#pragma once
// A layer's place on a desktop that places it against a monitor's edges
// (Wayland's layer shell) rather than at a point: the monitor that shows
// most of it, the edges it keeps its distance to, and those distances.

#include <vector>

#include "platform/win/types.h"

namespace brev {

struct LayerAnchor {
    // The monitor, as an index into the list given; -1 with none.
    int output = -1;
    // Anchored to these edges; on an axis with neither, the layer stands in
    // the monitor's middle.
    bool left = false;
    bool right = false;
    bool top = false;
    bool bottom = false;
    // Distances from the anchored edges (the others are 0).
    int marginLeft = 0;
    int marginRight = 0;
    int marginTop = 0;
    int marginBottom = 0;
    friend bool operator==(const LayerAnchor&, const LayerAnchor&) = default;
};

// `layer` (desktop coordinates) on the monitor among `outputs` that shows
// most of it (none showing any: the one nearest its centre): on each axis
// anchored to the nearer edge at its distance from it, or to none when it
// stands in the middle (its two distances differ by at most a pixel), so the
// same anchor stands at the same place on that monitor and at the like
// place on one of another size. With no monitor it is anchored to the
// top-left corner at its coordinates.
[[nodiscard]] LayerAnchor AnchorOnOutputs(const RECT& layer, const std::vector<RECT>& outputs);

}  // namespace brev
