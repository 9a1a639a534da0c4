#pragma once
// A window of the suite: a handle owned by the thread that created it, a
// message table, sent and posted messages and timers. What a window shows on
// screen is added by the classes built on it; this layer needs no display.

#include <string>
#include <string_view>

#include "platform/timer/timer_service.h"
#include "platform/win/types.h"
#include "platform/window/message_map.h"

namespace brev {

class CWnd {
public:
    explicit CWnd(ITimerService& timers);
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // Gives the object a window handle owned by the calling thread; a window
    // of class "#32770" with a title is what other programs find by name.
    BOOL CreateWindowHandle(std::string_view className, CWnd* parent = nullptr);
    // Stops the window's timers, answers pending sends with 0 and releases
    // the handle; later messages to it go nowhere. Safe to call twice.
    BOOL DestroyWindow();
    [[nodiscard]] HWND GetSafeHwnd() const { return m_hWnd; }
    [[nodiscard]] CWnd* GetParent() const { return m_parent; }
    [[nodiscard]] const std::string& GetClassName() const { return m_className; }

    void SetWindowText(std::string_view title);
    [[nodiscard]] std::string GetWindowText() const { return m_title; }
    // TRUE when other programs find this window by its title; FALSE when a
    // live window of another program already holds the title.
    [[nodiscard]] BOOL IsReachableByTitle() const;
    // Why other programs cannot reach this window by its title (a refused
    // socket folder, say), for the user; empty when they can or when an
    // older window of this title simply came first.
    [[nodiscard]] std::string TitleListenProblem() const;

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs);
    BOOL KillTimer(UINT_PTR id);

    // Sees posted messages bound for this window (and its children) before
    // they are dispatched; TRUE means handled, the message goes no further.
    virtual BOOL PreTranslateMessage(MSG* msg);
    // Routes a message through the message tables, then DefWindowProc.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    [[nodiscard]] ITimerService& Timers() const { return m_timers; }
    // The live object behind a handle of this program, or nullptr.
    static CWnd* FromHandle(HWND hwnd);

protected:
    static const MessageMap* GetThisMessageMap();
    virtual const MessageMap* GetMessageMap() const;
    // Hooks for the layers that give a window a face.
    virtual void OnHandleCreated() {}
    virtual void OnHandleDestroying() {}
    virtual void OnTitleChanged() {}

private:
    BOOL FindHandler(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

    ITimerService& m_timers;
    HWND m_hWnd = nullptr;
    CWnd* m_parent = nullptr;
    std::string m_className;
    std::string m_title;
};

// Free forms that take a handle, for code that holds only a handle.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
BOOL IsWindow(HWND hwnd);

// Runs every posted message and send already queued for this thread's
// windows; tests use it to let a queue drain without an event loop.
void PumpPostedMessages();

}  // namespace brev
