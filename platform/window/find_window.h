#pragma once
// Finding windows by title and posting to them, in this program or another.

#include "platform/ipc/peer_windows.h"
#include "platform/win/types.h"

namespace brev {

// This program's top-level windows first, then other programs' through `peers`.
HWND FindWindowA(IPeerWindows& peers, const char* cls, const char* title);
BOOL PostMessageA(IPeerWindows& peers, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Asks the window to come to the front (WM_BRING_FORWARD); the window's
// program decides how.
BOOL BringWindowForward(IPeerWindows& peers, HWND hwnd);

}  // namespace brev
