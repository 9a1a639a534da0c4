/*
 * Runs a dialog modally on a nested QEventLoop and keeps a per-thread list of the loops running,
 * so EndNestedModalLoops can cancel every one but the outermost. DoModal creates the window if
 * needed, runs the loop until EndDialog exits it, then destroys the window.
 */
#include "platform/window/dialog.h"

#include <QEventLoop>

#include <vector>

namespace brev {

namespace {

// The modal loops of this thread, outermost first.
std::vector<CDialog*>& RunningModals() {
    thread_local std::vector<CDialog*> running;
    return running;
}

}  // namespace

struct CDialog::ModalLoop {
    QEventLoop loop;
};

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, &CDialog::OnOKCommand)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancelCommand)
END_MESSAGE_MAP()

CDialog::CDialog(ITimerService& timers, CWnd* parent) : CWnd(timers), m_parentWnd(parent) {}

CDialog::~CDialog() = default;

BOOL CDialog::Create() {
    if (!CreateWindowHandle(kDialogClass, m_parentWnd)) return FALSE;
    OnInitDialog();
    return TRUE;
}

BOOL CDialog::Create(CWnd* parent) {
    if (GetSafeHwnd()) return FALSE;
    m_parentWnd = parent;
    return Create();
}

std::intptr_t CDialog::DoModal() {
    m_endRequested = false;
    m_result = IDCANCEL;
    if (!GetSafeHwnd() && !Create()) return -1;
    // m_endRequested catches an EndDialog made during OnInitDialog inside Create, when there is no
    // loop yet to exit; the loop is then skipped.
    if (!m_endRequested && GetSafeHwnd()) {
        m_loop = std::make_unique<ModalLoop>();
        m_modalRunning = true;
        RunningModals().push_back(this);
        m_loop->loop.exec();
        std::erase(RunningModals(), this);
        m_modalRunning = false;
        m_loop.reset();
    }
    DestroyWindow();
    return m_result;
}

void CDialog::EndNestedModalLoops() {
    // EndDialog only asks a loop to end: each returns once this is done, and
    // takes itself off the list then.
    const std::vector<CDialog*> running = RunningModals();
    // The list is copied because each loop erases itself from it once it ends. The index stops at
    // 1, so running[0], the outermost, survives: with three loops, the third and then the second
    // are cancelled.
    for (std::size_t i = running.size(); i > 1; --i) running[i - 1]->EndDialog(IDCANCEL);
}

void CDialog::EndDialog(int result) {
    m_result = result;
    m_endRequested = true;
    if (m_loop) m_loop->loop.exit(result);
}

}  // namespace brev
