#pragma once
// The monitors of the desktop, the panels on them, the mouse pointer and the
// focused window, as the popups see them when they pick a place. Backends are
// chosen once: the Qt one (with X11 hints where there is an X server) for the
// programs, the fake for tests.
//
// Every rectangle is in desktop coordinates: a monitor left of or above the
// primary one has negative coordinates, and the primary one need not start
// at (0, 0).

#include <optional>
#include <vector>

#include "platform/win/types.h"

namespace brev {

// One monitor.
struct ScreenArea {
    RECT rect{};      // the whole monitor
    RECT workArea{};  // the part no panel reserves
    // Every panel on this monitor: a strip along one of its edges. A panel
    // that reserves no room (auto-hidden) lies inside the work area.
    std::vector<RECT> panels;
    bool primary = false;
    friend bool operator==(const ScreenArea&, const ScreenArea&) = default;
};

class IScreen {
public:
    virtual ~IScreen() = default;

    // Every monitor; empty when there is no screen at all.
    [[nodiscard]] virtual std::vector<ScreenArea> Screens() const = 0;
    // The mouse pointer, when it can be read.
    [[nodiscard]] virtual std::optional<POINT> PointerPos() const = 0;
    // The rectangle of the window that has the focus, when one has it and it
    // can be read.
    [[nodiscard]] virtual std::optional<RECT> ActiveWindowRect() const = 0;
    // Where the notification area stands, when the desktop says.
    [[nodiscard]] virtual std::optional<RECT> TrayArea() const = 0;

    // The primary monitor (the first one when none is marked primary); all
    // empty with no screen.
    [[nodiscard]] ScreenArea Primary() const;
    // The primary monitor's whole rectangle, its work area, and the panel
    // that counts as its taskbar (the one holding the notification area,
    // else the largest; empty when there is none).
    [[nodiscard]] RECT DesktopRect() const { return Primary().rect; }
    [[nodiscard]] RECT WorkArea() const { return Primary().workArea; }
    [[nodiscard]] RECT PanelRect() const;
};

[[nodiscard]] constexpr bool IsRectEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
[[nodiscard]] RECT IntersectRects(const RECT& a, const RECT& b);
[[nodiscard]] bool PtInRect(const RECT& r, POINT p);

// The strips between a monitor and its work area, one for each edge where
// the work area stops short (each runs the monitor's full length).
[[nodiscard]] std::vector<RECT> PanelStripsBetween(const RECT& monitor, const RECT& workArea);
// The first of those strips (top, bottom, left, right); empty when none.
[[nodiscard]] RECT PanelStripBetween(const RECT& monitor, const RECT& workArea);

// The X server's root window counts device pixels, while Qt's monitors and
// windows are in logical pixels, a device pixel ratio apart (a desktop
// scaled to 2). Qt keeps a monitor's top-left corner and divides its extent
// by the ratio; what X says of a monitor (a panel's strut, the work area, a
// window's place) comes back through the same rule.
// The monitor `logical` as the root window counts it.
[[nodiscard]] RECT MonitorInDevicePixels(const RECT& logical, double ratio);
// `device` (within the monitor) in logical coordinates: the monitor's
// corner plus the distance from it over the ratio, outward to whole pixels.
[[nodiscard]] RECT DeviceToLogical(const RECT& device, const RECT& monitorLogical, double ratio);

// Edges of a monitor.
enum class ScreenEdge { Bottom, Left, Right, Top };
// The edge a panel stands along: a wide panel along the top or bottom,
// whichever is nearer; a tall one along the left or right.
[[nodiscard]] ScreenEdge PanelEdge(const RECT& monitor, const RECT& panel);
// How far the panels reach into the monitor from each edge.
struct EdgeInsets {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
    friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};
[[nodiscard]] EdgeInsets PanelInsets(const RECT& monitor, const std::vector<RECT>& panels);
// The panels of a monitor; when it reports none but its work area stops
// short, the strips between the two.
[[nodiscard]] std::vector<RECT> PanelsOf(const ScreenArea& screen);
// A panel that reserves room lies outside the work area; an auto-hidden one
// inside it.
[[nodiscard]] bool ReservesRoom(const ScreenArea& screen, const RECT& panel);
// The monitor less the room every panel takes, reserved or hidden.
[[nodiscard]] RECT ClearOfPanels(const ScreenArea& screen);
// The panel that counts as the monitor's taskbar: among the panels that
// reserve room, the one holding the notification area (`tray`), else the
// largest; with none reserving room, the same among the hidden ones; empty
// when the monitor has no panel.
[[nodiscard]] RECT TaskbarPanel(const ScreenArea& screen, const std::optional<RECT>& tray);

// A desktop of fixed geometry for tests.
class FakeScreen final : public IScreen {
public:
    FakeScreen() = default;
    // One primary monitor with one panel (empty for none).
    FakeScreen(RECT desktop, RECT workArea, RECT panel) { Set(desktop, workArea, panel); }
    explicit FakeScreen(std::vector<ScreenArea> screens) : m_screens(std::move(screens)) {}
    // A monitor of `width` × `height` at (0, 0) with a panel of `thickness`
    // pixels on one edge (0 bottom, 1 left, 2 right, 3 top), not hidden.
    static FakeScreen WithPanel(LONG width, LONG height, int edge, LONG thickness);
    // A monitor at `rect` whose panels reserve their room: its work area is
    // what they leave.
    static ScreenArea Monitor(RECT rect, std::vector<RECT> panels = {}, bool primary = false);

    [[nodiscard]] std::vector<ScreenArea> Screens() const override { return m_screens; }
    [[nodiscard]] std::optional<POINT> PointerPos() const override { return m_pointer; }
    [[nodiscard]] std::optional<RECT> ActiveWindowRect() const override { return m_active; }
    [[nodiscard]] std::optional<RECT> TrayArea() const override { return m_tray; }

    void Set(RECT desktop, RECT workArea, RECT panel);
    void SetScreens(std::vector<ScreenArea> screens) { m_screens = std::move(screens); }
    void SetPointer(std::optional<POINT> p) { m_pointer = p; }
    void SetActiveWindow(std::optional<RECT> r) { m_active = r; }
    void SetTrayArea(std::optional<RECT> r) { m_tray = r; }

private:
    std::vector<ScreenArea> m_screens{Monitor({0, 0, 1024, 768}, {}, true)};
    std::optional<POINT> m_pointer;
    std::optional<RECT> m_active;
    std::optional<RECT> m_tray;
};

}  // namespace brev
