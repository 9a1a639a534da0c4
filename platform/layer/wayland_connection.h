#pragma once
// The connection the Wayland layers share: the compositor's globals they
// need and its outputs, its descriptor watched by the Qt event loop.
// Internal to the Wayland layer backend (it names Wayland types); the
// programs see only platform/layer/wayland_layer.h.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/layer/wayland_handles.h"
#include "platform/layer/wayland_input.h"
#include "platform/win/types.h"

class QObject;
class QSocketNotifier;

namespace brev {

// One output as the compositor lays it out: its logical rectangle (the
// desktop coordinates Qt's screens have too) and its name.
class WaylandConnection;

struct WaylandOutput {
    WaylandConnection* connection = nullptr;
    std::uint32_t global = 0;  // its name in the registry
    wl::Output output;
    wl::XdgOutput xdgOutput;
    std::string name;
    RECT rect{};
    // What wl_output says, for a compositor without xdg-output.
    int modeWidth = 0;
    int modeHeight = 0;
    int scale = 1;
    bool logical = false;  // rect came from xdg-output
};

class WaylandConnection {
public:
    // Connects to the compositor `display` names (WAYLAND_DISPLAY's value:
    // a name in XDG_RUNTIME_DIR or a full path; null for WAYLAND_DISPLAY)
    // and learns its globals and its outputs' places. Null when no
    // compositor answers.
    static std::unique_ptr<WaylandConnection> Connect(const char* display = nullptr);
    ~WaylandConnection();
    WaylandConnection(const WaylandConnection&) = delete;
    WaylandConnection& operator=(const WaylandConnection&) = delete;

    // Whether the compositor offers what the layers need: the layer shell,
    // shared memory buffers and surfaces.
    [[nodiscard]] bool OffersLayerShell() const;

    // From now on the running Qt event loop reads the compositor's events
    // as they come and sends the requests made before it next waits. On the
    // thread of the event loop, once the application exists; once.
    void WatchInEventLoop();
    // Sends the requests made so far.
    void Flush();
    // Whether the connection failed (the compositor went away, or refused a
    // request); nothing reaches it any more.
    [[nodiscard]] bool Broken() const;

    [[nodiscard]] wl_display* display() const { return m_display.get(); }
    [[nodiscard]] wl_compositor* compositor() const { return m_compositor.get(); }
    [[nodiscard]] wl_subcompositor* subcompositor() const { return m_subcompositor.get(); }
    [[nodiscard]] wl_shm* shm() const { return m_shm.get(); }
    [[nodiscard]] zwlr_layer_shell_v1* layerShell() const { return m_layerShell.get(); }
    [[nodiscard]] const std::vector<std::unique_ptr<WaylandOutput>>& Outputs() const { return m_outputs; }
    // The seat's pointer and keys, handed to the layers.
    [[nodiscard]] WaylandInput& Input() { return *m_input; }
    // The outputs' rectangles, in the order of Outputs().
    [[nodiscard]] std::vector<RECT> OutputRects() const;

    // Called after an output came, went or moved.
    void SetOutputsChanged(std::function<void()> changed) { m_outputsChanged = std::move(changed); }
    // An output's change is complete.
    void OutputChanged();

    // The registry's events.
    static void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                       std::uint32_t version);
    static void GlobalRemove(void* data, wl_registry* registry, std::uint32_t name);

private:
    WaylandConnection() = default;
    void AddOutput(std::uint32_t name, std::uint32_t version);
    void WatchOutput(WaylandOutput& output);
    void ReadEvents();
    void Fail();

    wl::Display m_display;
    wl::Registry m_registry;
    wl::Compositor m_compositor;
    wl::Subcompositor m_subcompositor;
    wl::Shm m_shm;
    wl::LayerShell m_layerShell;
    wl::XdgOutputManager m_xdgOutputs;
    std::vector<std::unique_ptr<WaylandOutput>> m_outputs;
    std::unique_ptr<WaylandInput> m_input = std::make_unique<WaylandInput>();
    std::function<void()> m_outputsChanged;
    // The event loop's watch: the context of its connections, and the
    // descriptor read when it can be, written when a flush could not finish.
    std::unique_ptr<QObject> m_context;
    std::unique_ptr<QSocketNotifier> m_read;
    std::unique_ptr<QSocketNotifier> m_write;
    bool m_failed = false;
};

}  // namespace brev
