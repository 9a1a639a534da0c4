#pragma once
// Which windows the popups are made of, chosen once at start-up, before
// the Qt application (the choice sets the platform Qt's own windows use):
//
// - any desktop with an X server (X11, or XWayland on a Wayland desktop):
//   unmanaged X windows, which stand exactly where they are put;
// - a Wayland desktop without XWayland: nothing can show a popup (a
//   Wayland window cannot say where it stands), which the program says
//   and ends (problem() names it);
// - no desktop at all: Qt's own choice (offscreen in tests).
//
// A platform the user set (QT_QPA_PLATFORM) is kept.

#include <memory>
#include <string>

#include "platform/layer/layer.h"
#include "platform/msgbox/message_box.h"

namespace brev {

class LayerBackendChoice {
public:
    enum class Kind { QtWindows, None };

    // Looks at the environment.
    static LayerBackendChoice Choose();

    [[nodiscard]] Kind kind() const { return m_kind; }
    // What stops the popups from showing, for the user; empty when nothing does.
    [[nodiscard]] const std::string& problem() const { return m_problem; }
    // The layers; after the Qt application is made. Null for None.
    [[nodiscard]] std::unique_ptr<ILayerFactory> CreateFactory() const;
    // Says problem() on standard error and in a box with `caption`; the
    // program then ends.
    void SayProblem(IMessageBox& box, const std::string& caption) const;

private:
    Kind m_kind = Kind::QtWindows;
    std::string m_problem;
};

}  // namespace brev
