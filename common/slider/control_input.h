#pragma once
// Turns the mouse and key events of a popup's layer into the window
// messages the popup and its controls take: the control under the pointer,
// or the window holding the capture, gets the mouse in its own pixels, the
// popup itself otherwise; hover and leave notices follow the requests made
// with TrackMouseEvent; keys go to the focused control when it wants them
// (WM_GETDLGCODE), to the popup otherwise; the wheel goes to the popup.

#include <functional>
#include <vector>

#include "platform/layer/layer.h"
#include "platform/win/types.h"

namespace brev {

class CWnd;

class ControlInput {
public:
    // `window` shows the layer whose events arrive; it must outlive this.
    explicit ControlInput(CWnd& window) : m_window(window) {}

    // A child of the window covering `rect()` of the window's pixels. The
    // rectangle is asked at each event, so a control may change its size.
    void AddControl(CWnd& control, std::function<RECT()> rect);

    void OnMouse(const LayerMouseEvent& event);
    void OnKey(const LayerKeyEvent& event);

private:
    struct Control {
        CWnd* wnd;
        std::function<RECT()> rect;
    };
    // The window (the popup or one of its controls) the mouse goes to at
    // (x, y), and the point in that window's pixels.
    CWnd* Target(int x, int y, POINT& local) const;
    [[nodiscard]] bool Owns(HWND hwnd) const;
    void MoveTo(const LayerMouseEvent& event);

    CWnd& m_window;
    std::vector<Control> m_controls;
    HWND m_under = nullptr;  // the window the pointer was last over
    bool m_leftDown = false;
};

}  // namespace brev
