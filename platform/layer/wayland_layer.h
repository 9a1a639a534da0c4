#pragma once
// Layers as surfaces of a Wayland compositor's layer shell: each popup a
// surface of the overlay layer (the top layer for "normal" stacking, the
// bottom one for "below"), placed by anchors and margins on the output
// that shows its desktop coordinates, or, following the user, on the
// output the compositor chooses. A layer made with an owner is a
// subsurface of the owner's surface, so it stays above it. Pictures go in
// shared memory buffers, two per layer, the alpha scaled into the pixels;
// one the compositor holds is never written. Click-through layers have an
// empty input region. Needs the Qt event loop on the thread that makes
// the layers.

#include <memory>

#include "platform/layer/layer.h"

namespace brev {

class WaylandConnection;

class WaylandLayerFactory final : public ILayerFactory {
public:
    // On `connection`, which from now on is read by the event loop.
    explicit WaylandLayerFactory(std::shared_ptr<WaylandConnection> connection);
    ~WaylandLayerFactory() override;
    WaylandLayerFactory(const WaylandLayerFactory&) = delete;
    WaylandLayerFactory& operator=(const WaylandLayerFactory&) = delete;

    // Connects to the compositor `display` names (null: WAYLAND_DISPLAY);
    // null when none answers or it offers no layer shell.
    static std::unique_ptr<WaylandLayerFactory> Connect(const char* display = nullptr);

    std::unique_ptr<ILayer> CreateLayer(const LayerOptions& options) override;

    struct Layers;

private:
    std::shared_ptr<WaylandConnection> m_connection;
    std::shared_ptr<Layers> m_layers;
};

}  // namespace brev
