#pragma once
// Notification codes with which template controls report to their dialog,
// and the records WM_NOTIFY carries. A handler sees
//   WM_COMMAND: LOWORD(wParam) = control id, HIWORD(wParam) = code, lParam 0;
//   WM_NOTIFY:  wParam = control id, lParam = NMHDR* (or a record starting with one);
//   WM_HSCROLL: LOWORD(wParam) = TB_ code, HIWORD(wParam) = position, lParam = control id.

#include "platform/win/types.h"
#include "platform/window/message_map.h"

namespace brev {

// Non-client messages a template dialog sends itself while the pointer is
// over a part that the hit test called HTCAPTION (dragging by the surface).
inline constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
inline constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;

// WM_COMMAND codes.
inline constexpr UINT BN_CLICKED = 0;
inline constexpr UINT STN_CLICKED = 0;
inline constexpr UINT CBN_SELCHANGE = 1;
inline constexpr UINT LBN_SELCHANGE = 1;
inline constexpr UINT EN_SETFOCUS = 0x0100;
inline constexpr UINT EN_CHANGE = 0x0300;

// WM_NOTIFY codes (negative numbers in the platform's unsigned field).
inline constexpr UINT NM_CUSTOMDRAW = static_cast<UINT>(-12);
inline constexpr UINT NM_RELEASEDCAPTURE = static_cast<UINT>(-16);
inline constexpr UINT UDN_DELTAPOS = static_cast<UINT>(-722);

// WM_HSCROLL codes of a trackbar.
inline constexpr WORD TB_LINEUP = 0;
inline constexpr WORD TB_LINEDOWN = 1;
inline constexpr WORD TB_THUMBTRACK = 5;
inline constexpr WORD TB_ENDTRACK = 8;

// Check states.
inline constexpr UINT BST_UNCHECKED = 0;
inline constexpr UINT BST_CHECKED = 1;

// UDN_DELTAPOS: the position before the step and the step; a handler that
// answers non-zero refuses the step.
struct NMUPDOWN {
    NMHDR hdr;
    int iPos = 0;
    int iDelta = 0;
};

// Result of a combo box or list box query that finds nothing.
inline constexpr int CB_ERR = -1;
inline constexpr int LB_ERR = -1;

namespace detail {
template <class T, void (T::*F)(UINT)>
LRESULT ControlRangeThunk(CWnd& w, WPARAM wp, LPARAM) {
    (static_cast<T&>(w).*F)(LOWORD(wp));
    return 0;
}
}  // namespace detail

}  // namespace brev

// A message-table entry for the controls first..last sending `code`; the
// handler is told which control it was: void OnCheck(UINT id).
#define ON_CONTROL_RANGE(code, first, last, memberFn) \
    {::brev::WM_COMMAND, (code), (first), (last), &::brev::detail::ControlRangeThunk<ThisClass, memberFn>},
