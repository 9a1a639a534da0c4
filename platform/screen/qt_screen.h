#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/screen/screen.h"

class QObject;

namespace brev {

class X11DesktopHints;

// The monitors of the running Qt application. On X11 the panels come from
// the struts that docks and panels set, when any does; otherwise (and on
// other platforms) from the strips between each monitor and its available
// geometry (the work area, from _NET_WORKAREA on X11). The notification area
// and the focused window are known on X11 only. With no application yet,
// or no screen attached, there are no monitors.
//
// The monitors and panels are read once and kept until Qt reports a monitor
// or a work area changing. What X11 says in the root window's device pixels
// (struts, the notification area, the focused window) is brought to Qt's
// logical coordinates through the monitor it stands on, so a desktop scaled
// to 2 keeps its panels and windows where they are.
class QtScreen final : public IScreen {
public:
    QtScreen();
    ~QtScreen() override;
    QtScreen(const QtScreen&) = delete;
    QtScreen& operator=(const QtScreen&) = delete;

    [[nodiscard]] std::vector<ScreenArea> Screens() const override;
    [[nodiscard]] std::optional<POINT> PointerPos() const override;
    [[nodiscard]] std::optional<RECT> ActiveWindowRect() const override;
    [[nodiscard]] std::optional<RECT> TrayArea() const override;

private:
    void WatchScreens();
    [[nodiscard]] std::vector<ScreenArea> ReadScreens() const;
    [[nodiscard]] std::optional<RECT> InLogicalPixels(const std::optional<RECT>& device) const;

    std::unique_ptr<X11DesktopHints> m_x11;
    std::unique_ptr<QObject> m_watch;
    mutable std::optional<std::vector<ScreenArea>> m_cache;
};

}  // namespace brev
