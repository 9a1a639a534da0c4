#pragma once
// Which window of this thread holds the mouse capture and the keyboard
// focus, which windows asked for hover and leave notices, and which need
// repainting. A window has no face of its own here: the window that shows
// the picture (a popup with a layer) turns its layer's mouse and key events
// into messages to itself or its controls and asks these functions where
// they go. Every value is per thread, like the windows it names.

#include "platform/win/types.h"

namespace brev {

// The mouse goes to `hwnd` wherever the pointer is until ReleaseCapture.
// Returns the window that held the capture before.
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
// nullptr when no live window holds the capture.
HWND GetCapture();

// Sends WM_KILLFOCUS to the window losing the focus and WM_SETFOCUS to the
// one gaining it (wParam: the other window). Returns the window that had it.
HWND SetFocus(HWND hwnd);
HWND GetFocus();

inline constexpr DWORD TME_HOVER = 0x00000001;
inline constexpr DWORD TME_LEAVE = 0x00000002;

struct TRACKMOUSEEVENT {
    DWORD dwFlags = 0;
    HWND hwndTrack = nullptr;
    DWORD dwHoverTime = 0;
};

// Asks for one WM_MOUSEHOVER and / or one WM_MOUSELEAVE for the window.
// The hover notice comes with the next pointer report over the window: the
// hover times the suite asks for (1 ms) are shorter than any two reports.
BOOL TrackMouseEvent(TRACKMOUSEEVENT* track);

// For the window turning face events into messages: the pointer moved over
// `hwnd` (a WM_MOUSEMOVE has just been delivered) or left it. Each sends the
// notice asked for, once, and forgets the request.
void DeliverMouseHover(HWND hwnd, LPARAM point);
void DeliverMouseLeave(HWND hwnd);

// Marks the window's picture stale: the first mark posts one WM_PAINT to it;
// later marks before ValidateWindow add nothing.
void InvalidateWindow(HWND hwnd);
// Called by the WM_PAINT handler before it draws.
void ValidateWindow(HWND hwnd);

}  // namespace brev
