#pragma once
// The primary screen and the desktop panel (taskbar), as the popups see them
// when they pick a corner. Backends are chosen once: the Qt one for the
// programs, the fake for tests that need a panel on a given edge.

#include "platform/win/types.h"

namespace brev {

class IScreen {
public:
    virtual ~IScreen() = default;
    // The primary screen's whole rectangle.
    [[nodiscard]] virtual RECT DesktopRect() const = 0;
    // The part of the primary screen no panel covers.
    [[nodiscard]] virtual RECT WorkArea() const = 0;
    // The panel's rectangle; empty when there is none. An auto-hidden panel
    // may report a rectangle while the work area is the whole screen.
    [[nodiscard]] virtual RECT PanelRect() const = 0;
};

// The strip a panel takes from one edge of `desktop`, judged from the work
// area; empty when the work area covers the whole desktop.
RECT PanelStripBetween(const RECT& desktop, const RECT& workArea);

[[nodiscard]] constexpr bool IsRectEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// A screen of fixed geometry for tests.
class FakeScreen final : public IScreen {
public:
    FakeScreen() = default;
    FakeScreen(RECT desktop, RECT workArea, RECT panel) : m_desktop(desktop), m_work(workArea), m_panel(panel) {}
    // A screen of `width` × `height` with a panel of `thickness` pixels on
    // one edge (0 bottom, 1 left, 2 right, 3 top), not hidden.
    static FakeScreen WithPanel(LONG width, LONG height, int edge, LONG thickness);

    [[nodiscard]] RECT DesktopRect() const override { return m_desktop; }
    [[nodiscard]] RECT WorkArea() const override { return m_work; }
    [[nodiscard]] RECT PanelRect() const override { return m_panel; }

    void Set(RECT desktop, RECT workArea, RECT panel) {
        m_desktop = desktop;
        m_work = workArea;
        m_panel = panel;
    }

private:
    RECT m_desktop{0, 0, 1024, 768};
    RECT m_work{0, 0, 1024, 768};
    RECT m_panel{};
};

}  // namespace brev
