/*
 * Records the main window on the application object and in the thread's queue.
 */
#include "platform/window/win_app.h"

#include "platform/window/window_table.h"
#include "platform/window/wnd.h"

namespace brev {

void CWinApp::SetMainWnd(CWnd* wnd) {
    m_pMainWnd = wnd;
    window_table::SetThreadMainWindow(wnd);
}

}  // namespace brev
