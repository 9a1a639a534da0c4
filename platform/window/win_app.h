#pragma once
// The application object: each program's start-up lives in InitInstance,
// usually running its main dialog modally.

#include <string>

#include "platform/win/types.h"

namespace brev {

class CWnd;

class CWinApp {
public:
    CWinApp() = default;
    virtual ~CWinApp() = default;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance() { return TRUE; }

    // Makes `wnd` the window whose PreTranslateMessage sees every posted
    // message of this thread.
    void SetMainWnd(CWnd* wnd);
    [[nodiscard]] CWnd* GetMainWnd() const { return m_pMainWnd; }

    std::string m_lpCmdLine;  // the command line after the program name

private:
    CWnd* m_pMainWnd = nullptr;
};

}  // namespace brev
