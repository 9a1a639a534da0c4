#pragma once
// A dialog: a window of class "#32770" that can run modally, with its own
// event loop, until EndDialog.

#include <memory>

#include "platform/window/wnd.h"

namespace brev {

inline constexpr const char* kDialogClass = "#32770";

class CDialog : public CWnd {
public:
    explicit CDialog(ITimerService& timers, CWnd* parent = nullptr);
    ~CDialog() override;

    // Creates the window, runs OnInitDialog and then the event loop until
    // EndDialog; destroys the window and returns EndDialog's result.
    virtual std::intptr_t DoModal();
    // Creates the window and runs OnInitDialog without a loop of its own.
    BOOL Create();
    // The same with the owner chosen now: popups made before their owner.
    BOOL Create(CWnd* parent);
    void EndDialog(int result);
    [[nodiscard]] bool IsModalRunning() const { return m_modalRunning; }

    // Ends every modal loop of this thread that runs inside another (a
    // chooser opened over the main window), innermost first, as Cancel
    // does; the outermost one keeps running, so a message posted to the
    // program's main window can end it the program's own way. For a
    // program asked to end: an open dialog would otherwise hold the main
    // window's loop until someone closed it.
    static void EndNestedModalLoops();

    virtual BOOL OnInitDialog() { return TRUE; }
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }

    DECLARE_MESSAGE_MAP()

private:
    void OnOKCommand() { OnOK(); }
    void OnCancelCommand() { OnCancel(); }

    CWnd* m_parentWnd;
    struct ModalLoop;
    std::unique_ptr<ModalLoop> m_loop;
    bool m_modalRunning = false;
    bool m_endRequested = false;
    int m_result = 0;
};

}  // namespace brev
