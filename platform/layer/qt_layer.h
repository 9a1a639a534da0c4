#pragma once

#include "platform/layer/layer.h"

namespace brev {

// Layers as top-level Qt windows: frameless, translucent, tool windows
// without a taskbar entry or focus; click-through layers are transparent for
// input, so the window below gets the clicks. The window is shown on the
// first push of a non-empty surface and stays shown (alpha 0 is how a popup
// hides) until SetVisible(false). Needs a QApplication.
class QtLayerFactory final : public ILayerFactory {
public:
    std::unique_ptr<ILayer> CreateLayer(const LayerOptions& options) override;
};

}  // namespace brev
