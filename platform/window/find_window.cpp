/*
 * Looks up and posts to windows, either in this process's own window table or, through
 * IPeerWindows, in other programs.
 */
#include "platform/window/find_window.h"

#include "platform/window/window_table.h"

namespace brev {

HWND FindWindowA(IPeerWindows& peers, const char* cls, const char* title) {
    // A local window matching both class and title wins over any peer's window.
    if (HWND local = window_table::FindLocal(cls, title)) return local;
    return peers.FindWindowA(cls, title);
}

BOOL PostMessageA(IPeerWindows& peers, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (IsPeerHandle(hwnd)) return peers.PostMessageA(hwnd, message, wParam, lParam);
    return window_table::Post(hwnd, message, wParam, lParam);
}

BOOL BringWindowForward(IPeerWindows& peers, HWND hwnd) { return PostMessageA(peers, hwnd, WM_BRING_FORWARD, 0, 0); }

}  // namespace brev
