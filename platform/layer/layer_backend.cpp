#include "platform/layer/layer_backend.h"

#include <cstdlib>
#include <string_view>

#include "platform/layer/qt_layer.h"
#include "platform/layer/wayland_connection.h"
#include "platform/layer/wayland_layer.h"

namespace brev {

namespace {

constexpr char kNoWayToShow[] =
    "This Wayland desktop offers no layer shell (zwlr_layer_shell_v1) and has no X server (XWayland), and an "
    "ordinary Wayland window cannot say where it stands, so no popup can be shown. Use a compositor with the layer "
    "shell (sway, Hyprland, river, labwc, KDE Plasma), or start XWayland (in sway: \"xwayland enable\").";

bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

}  // namespace

LayerBackendChoice LayerBackendChoice::Decide(const LayerDesktop& d, const std::function<bool()>& offersLayerShell) {
    LayerBackendChoice c;
    const auto none = [&c] {
        c.m_kind = Kind::None;
        c.m_problem = kNoWayToShow;
    };
    if (!d.qtPlatform.empty()) {
        // The user's platform is kept: X windows on xcb, the layer shell on
        // Wayland, Qt's windows on any other (offscreen in tests).
        if (StartsWith(d.qtPlatform, "wayland")) {
            if (d.wayland && offersLayerShell()) c.m_kind = Kind::Wayland;
            else none();
        }
        return c;
    }
    if (!d.wayland) return c;  // X11, or no desktop: Qt's windows
    if (offersLayerShell()) {
        c.m_kind = Kind::Wayland;
        c.m_qtPlatform = "wayland";
    } else if (d.x) {
        // XWayland places unmanaged windows exactly.
        c.m_qtPlatform = "xcb";
    } else {
        none();
        // Qt on Wayland still shows the box that says so.
        c.m_qtPlatform = "wayland";
    }
    return c;
}

LayerBackendChoice LayerBackendChoice::Choose() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const LayerDesktop desktop{platform != nullptr ? platform : "", Set("WAYLAND_DISPLAY"), Set("DISPLAY")};
    std::shared_ptr<WaylandConnection> wayland;
    LayerBackendChoice c = Decide(desktop, [&wayland] {
        wayland = WaylandConnection::Connect();
        return wayland && wayland->OffersLayerShell();
    });
    if (c.m_kind == Kind::Wayland) c.m_wayland = std::move(wayland);
    if (!c.m_qtPlatform.empty()) ::setenv("QT_QPA_PLATFORM", c.m_qtPlatform.c_str(), 1);
    return c;
}

void LayerBackendChoice::SayProblem(IMessageBox& box, const std::string& caption) const {
    // Standard error too: a box on a desktop that shows no popup may go unseen.
    if (!StderrIsTerminal()) StderrMessageBox{}.MessageBox(m_problem, caption);
    box.MessageBox(m_problem, caption, MB_ICONERROR);
}

std::unique_ptr<ILayerFactory> LayerBackendChoice::CreateFactory() const {
    switch (m_kind) {
        case Kind::None: return nullptr;
        case Kind::Wayland:
            if (!m_wayland || m_wayland->Broken()) return nullptr;
            return std::make_unique<WaylandLayerFactory>(m_wayland);
        case Kind::QtWindows: break;
    }
    return std::make_unique<QtLayerFactory>();
}

}  // namespace brev
