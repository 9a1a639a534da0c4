#pragma once
// What an X11 desktop says beyond the monitors Qt reports: the room each
// panel reserves (its strut), where the notification area stands, and which
// window has the focus. Read on the Qt application's own X connection, on
// the thread that runs it. All rectangles are in root window coordinates.

#include <memory>
#include <optional>
#include <vector>

#include "platform/win/types.h"

namespace brev {

class X11DesktopHints {
public:
    // Nothing when the Qt application does not run on an X server.
    static std::unique_ptr<X11DesktopHints> ForQtApplication();
    ~X11DesktopHints();
    X11DesktopHints(const X11DesktopHints&) = delete;
    X11DesktopHints& operator=(const X11DesktopHints&) = delete;

    // The rectangle every managed window's strut reserves (the partial strut
    // where a window gives one); empty when no window reserves any room.
    [[nodiscard]] std::vector<RECT> StrutPanels() const;
    // The window that owns the system tray selection of the default screen.
    [[nodiscard]] std::optional<RECT> TrayArea() const;
    // The window named by _NET_ACTIVE_WINDOW.
    [[nodiscard]] std::optional<RECT> ActiveWindowRect() const;

private:
    struct Impl;
    explicit X11DesktopHints(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

}  // namespace brev
