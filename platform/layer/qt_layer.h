#pragma once

#include "platform/layer/layer.h"

namespace brev {

// Layers as top-level Qt windows: frameless, translucent and unmanaged
// (override-redirect on X11, so no window manager moves, centres or
// decorates them), without a taskbar entry or focus; click-through layers
// are transparent for input, so the window below gets the clicks. The
// constant alpha is drawn into the window's pixels. The window is shown by
// a push of a non-empty surface at an alpha above 0 and unmapped by one at
// alpha 0 or by SetVisible(false). Needs a QApplication.
class QtLayerFactory final : public ILayerFactory {
public:
    std::unique_ptr<ILayer> CreateLayer(const LayerOptions& options) override;
};

}  // namespace brev
