#include "platform/layer/layer_backend.h"

#include <cstdlib>
#include <cstring>

#include "platform/layer/qt_layer.h"

namespace brev {

namespace {

constexpr char kNoXServer[] =
    "This Wayland desktop has no X server (XWayland), and a Wayland window cannot say where it stands, so no "
    "popup can be shown. Start XWayland (in sway: \"xwayland enable\").";

bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

LayerBackendChoice LayerBackendChoice::Choose() {
    LayerBackendChoice c;
    if (Set("QT_QPA_PLATFORM")) {
        // Qt on Wayland by the user's wish: its windows cannot stand where
        // the popups must.
        if (std::strncmp(std::getenv("QT_QPA_PLATFORM"), "wayland", 7) == 0) {
            c.m_kind = Kind::None;
            c.m_problem = kNoXServer;
        }
        return c;
    }
    if (!Set("WAYLAND_DISPLAY")) return c;  // X11, or no desktop: Qt's windows
    if (Set("DISPLAY")) {
        // XWayland places unmanaged windows exactly.
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        return c;
    }
    c.m_kind = Kind::None;
    c.m_problem = kNoXServer;
    // Qt on Wayland still shows the box that says so.
    ::setenv("QT_QPA_PLATFORM", "wayland", 1);
    return c;
}

void LayerBackendChoice::SayProblem(IMessageBox& box, const std::string& caption) const {
    // Standard error too: a box on a desktop that shows no popup may go unseen.
    if (!StderrIsTerminal()) StderrMessageBox{}.MessageBox(m_problem, caption);
    box.MessageBox(m_problem, caption, MB_ICONERROR);
}

std::unique_ptr<ILayerFactory> LayerBackendChoice::CreateFactory() const {
    if (m_kind == Kind::None) return nullptr;
    return std::make_unique<QtLayerFactory>();
}

}  // namespace brev
