#pragma once
// The process's table of live windows: which object and thread own a handle,
// and the per-thread queue that posted and cross-thread sent messages go to.

#include <string>
#include <vector>

#include "platform/win/types.h"

namespace brev {
class CWnd;
}

namespace brev::window_table {

HWND Register(CWnd* wnd, const std::string& className);
void Unregister(HWND hwnd);
CWnd* Lookup(HWND hwnd);
void SetTitle(HWND hwnd, const std::string& title);
// TRUE when other programs reach this window by its title: the first live
// window with a title keeps it, a later one stays unreachable.
BOOL IsReachableByTitle(HWND hwnd);
// Why other programs cannot reach this window by its title, for the user;
// empty when they can, or when an older window of that title came first.
std::string ListenProblem(HWND hwnd);

// Top-level windows of this program titled `title` (of class `cls` when given).
HWND FindLocal(const char* cls, const char* title);

LRESULT Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The window whose PreTranslateMessage sees every posted message of its
// thread after the target's own chain (the running program's main window).
void SetThreadMainWindow(CWnd* wnd);
void ForgetMainWindow(CWnd* wnd);

void PumpPostedMessages();

}  // namespace brev::window_table
