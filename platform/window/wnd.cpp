/*
 * Ties an object to a handle in window_table: CreateWindowHandle registers it, and DestroyWindow
 * or the destructor stops its timers and unregisters it. Messages reach WindowProc through the
 * table, which searches the message maps from the most derived class through each base, then falls
 * back to DefWindowProc. The free SendMessage, PostMessage and IsWindow reach bare handles through
 * the same table.
 */
#include "platform/window/wnd.h"

#include <utility>

#include "platform/window/window_table.h"

namespace brev {

CWnd::CWnd(ITimerService& timers) : m_timers(timers) {}

CWnd::~CWnd() {
    // Clears the record only in the destroying thread's queue.
    window_table::ForgetMainWindow(this);
    // Derived parts are gone by now, so their hook cannot run; the handle and
    // the timers must still be released.
    if (m_hWnd) {
        m_timers.StopAll(m_hWnd);
        window_table::Unregister(std::exchange(m_hWnd, nullptr));
    }
}

BOOL CWnd::CreateWindowHandle(std::string_view className, CWnd* parent) {
    // A second call fails and leaves the parent and class unchanged.
    if (m_hWnd) return FALSE;
    m_parent = parent;
    m_className = std::string(className);
    m_hWnd = window_table::Register(this, m_className);
    // A title set before the handle existed is published now, so its listener can start.
    if (!m_title.empty()) window_table::SetTitle(m_hWnd, m_title);
    OnHandleCreated();
    return TRUE;
}

BOOL CWnd::DestroyWindow() {
    if (!m_hWnd) return FALSE;
    // The hook runs while the handle is still registered and the derived object is whole.
    OnHandleDestroying();
    m_timers.StopAll(m_hWnd);
    window_table::Unregister(std::exchange(m_hWnd, nullptr));
    return TRUE;
}

void CWnd::SetWindowText(std::string_view title) {
    m_title = std::string(title);
    // Without a handle the title is only stored; CreateWindowHandle publishes it later.
    if (m_hWnd) window_table::SetTitle(m_hWnd, m_title);
    OnTitleChanged();
}

BOOL CWnd::IsReachableByTitle() const { return m_hWnd ? window_table::IsReachableByTitle(m_hWnd) : FALSE; }

std::string CWnd::TitleListenProblem() const { return m_hWnd ? window_table::ListenProblem(m_hWnd) : std::string{}; }

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return m_hWnd ? window_table::Send(m_hWnd, message, wParam, lParam) : 0;
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return m_hWnd ? window_table::Post(m_hWnd, message, wParam, lParam) : FALSE;
}

// Returns id, or 0 without a handle. Each tick is a WM_TIMER sent through the table, so it runs on
// the window's owning thread, whichever thread the service fires on.
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs) {
    if (!m_hWnd) return 0;
    const HWND h = m_hWnd;
    // Through the table, not `this`: a tick that lands after the window is
    // gone finds no window and does nothing.
    m_timers.Start({h, id}, elapseMs, [h, id] { window_table::Send(h, WM_TIMER, id, 0); });
    return id;
}

BOOL CWnd::KillTimer(UINT_PTR id) { return m_hWnd ? m_timers.Stop({m_hWnd, id}) : FALSE; }

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

LRESULT CWnd::DefWindowProc(UINT, WPARAM, LPARAM) { return 0; }

const MessageMap* CWnd::GetThisMessageMap() {
    static const MessageEntry kEntries[] = {{0, 0, 0, 0, nullptr}};
    static const MessageMap kMap{nullptr, kEntries};
    return &kMap;
}

const MessageMap* CWnd::GetMessageMap() const { return GetThisMessageMap(); }

// For WM_COMMAND the id is LOWORD(wParam) and the code HIWORD(wParam); for WM_NOTIFY both come
// from the NMHDR at lParam, and a null lParam finds nothing. For example, wParam 0x00008006 gives
// id 32774 and code 0, matching ON_COMMAND(32774, ...). The first matching row wins, so a derived
// class's entry hides its base's.
BOOL CWnd::FindHandler(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    UINT code = 0;
    UINT id = 0;
    if (message == WM_COMMAND) {
        id = LOWORD(wParam);
        code = HIWORD(wParam);
    } else if (message == WM_NOTIFY) {
        const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
        if (!hdr) return FALSE;
        id = static_cast<UINT>(hdr->idFrom);
        code = hdr->code;
    }
    const bool routed = message == WM_COMMAND || message == WM_NOTIFY;
    // CWnd's map has no base, so the walk ends there.
    for (const MessageMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr) {
        for (const MessageEntry* e = map->entries; e->handler; ++e) {
            if (e->message != message) continue;
            if (routed && (e->code != code || id < e->idFirst || id > e->idLast)) continue;
            result = e->handler(*this, wParam, lParam);
            return TRUE;
        }
    }
    return FALSE;
}

// DefWindowProc runs only when no row matched; CWnd's returns 0.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (FindHandler(message, wParam, lParam, result)) return result;
    return DefWindowProc(message, wParam, lParam);
}

CWnd* CWnd::FromHandle(HWND hwnd) { return window_table::Lookup(hwnd); }

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return window_table::Send(hwnd, message, wParam, lParam);
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return window_table::Post(hwnd, message, wParam, lParam);
}

// TRUE from any thread while the handle is registered.
BOOL IsWindow(HWND hwnd) { return window_table::Lookup(hwnd) != nullptr; }

void PumpPostedMessages() { window_table::PumpPostedMessages(); }

}  // namespace brev
