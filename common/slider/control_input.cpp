/*
 * Turns layer events into window messages for the popup and the child controls added with
 * AddControl. Target picks the receiver for each mouse event: a control holding the capture first,
 * then the first control whose rectangle holds the point, else the popup itself. The point is
 * shifted into the receiver's own pixels. m_under remembers the last window under the pointer, so
 * a change of window delivers a leave before the next move. m_leftDown turns press and release
 * into the MK_LBUTTON flag of later moves. Keys are offered to the focused control by
 * WM_GETDLGCODE and go to the popup otherwise.
 */
#include "common/slider/control_input.h"

#include <algorithm>
#include <utility>

#include "platform/window/input.h"
#include "platform/window/wnd.h"

namespace brev {

// Controls are tried in the order they were added, so the first one added wins where rectangles
// overlap.
void ControlInput::AddControl(CWnd& control, std::function<RECT()> rect) {
    m_controls.push_back({&control, std::move(rect)});
}

// Only windows in this set receive keys straight from OnKey. A focused window outside it leaves
// the key with the popup.
bool ControlInput::Owns(HWND hwnd) const {
    if (!hwnd) return false;
    if (hwnd == m_window.GetSafeHwnd()) return true;
    return std::any_of(m_controls.begin(), m_controls.end(),
                       [hwnd](const Control& c) { return c.wnd->GetSafeHwnd() == hwnd; });
}

// Example: a control at {10,20,110,40} gets (15,25) as local (5,5). A control holding the capture
// gets the point even outside its rectangle, so local can be negative. A capture held by any other
// window blocks the inside test, and the popup gets the point unchanged.
CWnd* ControlInput::Target(int x, int y, POINT& local) const {
    const HWND capture = GetCapture();
    for (const Control& c : m_controls) {
        if (!c.wnd->GetSafeHwnd()) continue;
        const RECT r = c.rect();
        const bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
        if (c.wnd->GetSafeHwnd() == capture || (!capture && inside)) {
            local = {x - r.left, y - r.top};
            return c.wnd;
        }
    }
    local = {x, y};
    return &m_window;
}

void ControlInput::MoveTo(const LayerMouseEvent& event) {
    POINT local;
    CWnd* target = Target(event.x, event.y, local);
    const HWND h = target->GetSafeHwnd();
    // DeliverMouseLeave goes to the previous window before m_under changes and before the new
    // window's move.
    if (h != m_under) {
        if (m_under) DeliverMouseLeave(m_under);
        m_under = h;
    }
    const LPARAM point = MAKELPARAM(local.x, local.y);
    // While the left button is held, moves carry MK_LBUTTON, so a dragged control can follow the
    // pointer.
    target->SendMessage(WM_MOUSEMOVE, m_leftDown ? MK_LBUTTON : 0, point);
    DeliverMouseHover(h, point);
}

void ControlInput::OnMouse(const LayerMouseEvent& event) {
    switch (event.kind) {
        case LayerMouseEvent::Enter:
        case LayerMouseEvent::Move: MoveTo(event); break;
        case LayerMouseEvent::Leave:
            // A drag goes on outside; the pointer's return is a move.
            if (m_under && !GetCapture()) {
                DeliverMouseLeave(std::exchange(m_under, nullptr));
            }
            break;
        case LayerMouseEvent::Press:
        case LayerMouseEvent::Release: {
            // Only button 1 is routed; every other button is dropped.
            if (event.button != 1) break;
            POINT local;
            CWnd* target = Target(event.x, event.y, local);
            const bool press = event.kind == LayerMouseEvent::Press;
            m_leftDown = press;
            target->SendMessage(press ? WM_LBUTTONDOWN : WM_LBUTTONUP, press ? MK_LBUTTON : 0,
                                MAKELPARAM(local.x, local.y));
            break;
        }
        case LayerMouseEvent::Wheel:
            // The low 16 bits of the wheel value go into the high word of wParam; for example,
            // -120 becomes 0xFF88. The point stays in the popup's pixels.
            m_window.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(event.wheel & 0xFFFF)),
                                 MAKELPARAM(event.x, event.y));
            break;
    }
}

void ControlInput::OnKey(const LayerKeyEvent& event) {
    // A key event with no virtual key code is ignored.
    if (event.vk == 0) return;
    MSG msg{nullptr, WM_KEYDOWN, event.vk, 0};
    const HWND focus = GetFocus();
    if (focus && focus != m_window.GetSafeHwnd() && Owns(focus)) {
        msg.hwnd = focus;
        // The key is passed inside an MSG, and the focused control gets it only when it answers
        // with DLGC_WANTALLKEYS.
        if ((SendMessage(focus, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(&msg)) & DLGC_WANTALLKEYS) != 0) {
            SendMessage(focus, WM_KEYDOWN, event.vk, 0);
            return;
        }
    }
    m_window.SendMessage(WM_KEYDOWN, event.vk, 0);
}

}  // namespace brev
