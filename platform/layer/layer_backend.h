#pragma once
// Which windows the popups are made of, chosen once at start-up, before
// the Qt application (the choice sets the platform Qt's own windows use):
//
// - a Wayland desktop whose compositor offers the layer shell (sway,
//   Hyprland, river, labwc, KDE Plasma, ...): layer surfaces of our own,
//   placed by the compositor against an output's edges; Qt's own windows
//   (boxes, dialogs) are Wayland windows. Chosen over XWayland where both
//   are there;
// - any other desktop with an X server (X11, or XWayland on a Wayland
//   desktop without the layer shell, such as GNOME): unmanaged X windows,
//   which stand exactly where they are put;
// - a Wayland desktop with neither: nothing can show a popup (a Wayland
//   window cannot say where it stands), which the program says and ends
//   (problem() names it);
// - no desktop at all: Qt's own choice (offscreen in tests).
//
// A platform the user set (QT_QPA_PLATFORM) is kept: xcb means X windows,
// wayland the layer shell.

#include <functional>
#include <memory>
#include <string>

#include "platform/layer/layer.h"
#include "platform/msgbox/message_box.h"

namespace brev {

class WaylandConnection;

// What the choice looks at.
struct LayerDesktop {
    std::string qtPlatform;  // QT_QPA_PLATFORM; empty when unset
    bool wayland = false;    // WAYLAND_DISPLAY is set
    bool x = false;          // DISPLAY is set
};

class LayerBackendChoice {
public:
    enum class Kind { QtWindows, Wayland, None };

    // Looks at the environment and, on a Wayland desktop, asks the
    // compositor once whether it offers the layer shell; sets
    // QT_QPA_PLATFORM where the choice needs Qt on a platform of its own.
    static LayerBackendChoice Choose();
    // The same choice for `desktop`; `offersLayerShell` is asked only where
    // the answer matters, at most once.
    static LayerBackendChoice Decide(const LayerDesktop& desktop, const std::function<bool()>& offersLayerShell);

    [[nodiscard]] Kind kind() const { return m_kind; }
    // The Qt platform the choice needs; empty: Qt's own (or the user's).
    [[nodiscard]] const std::string& qtPlatform() const { return m_qtPlatform; }
    // What stops the popups from showing, for the user; empty when nothing does.
    [[nodiscard]] const std::string& problem() const { return m_problem; }
    // The layers; after the Qt application is made. Null for None, and for
    // Wayland when the compositor can no longer be reached.
    [[nodiscard]] std::unique_ptr<ILayerFactory> CreateFactory() const;
    // Says problem() on standard error and in a box with `caption`; the
    // program then ends.
    void SayProblem(IMessageBox& box, const std::string& caption) const;

private:
    Kind m_kind = Kind::QtWindows;
    std::string m_qtPlatform;
    std::string m_problem;
    // The connection the probe made, kept for the layers.
    std::shared_ptr<WaylandConnection> m_wayland;
};

}  // namespace brev
