/*
 * Keeps one thread_local ThreadInput per thread: the capture and focus handles, pending hover and
 * leave requests per window, and windows waiting for a repaint. Every stored handle goes through
 * Live before it is returned or used, so a destroyed window reads as nullptr. TrackMouseEvent
 * records requests, and DeliverMouseHover and DeliverMouseLeave consume them through TakeRequest.
 * InvalidateWindow and ValidateWindow bracket a paint: the first mark posts WM_PAINT, and the next
 * mark after validation posts again.
 */
#include "platform/window/input.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/window/wnd.h"

namespace brev {

namespace {

// One entry per window; flags holds TME_HOVER and/or TME_LEAVE bits, and TakeRequest erases the
// entry once its flags reach zero.
struct Tracking {
    HWND hwnd = nullptr;
    DWORD flags = 0;
};

struct ThreadInput {
    HWND capture = nullptr;
    HWND focus = nullptr;
    std::vector<Tracking> tracking;
    std::vector<HWND> invalid;
};

ThreadInput& State() {
    thread_local ThreadInput state;
    return state;
}

// Handles are never reused while a window lives, but a window may be gone.
HWND Live(HWND hwnd) { return hwnd && IsWindow(hwnd) ? hwnd : nullptr; }

// Takes the window's pending request for `flag`; TRUE when there was one.
bool TakeRequest(HWND hwnd, DWORD flag) {
    auto& list = State().tracking;
    auto it = std::find_if(list.begin(), list.end(), [hwnd](const Tracking& t) { return t.hwnd == hwnd; });
    if (it == list.end() || (it->flags & flag) == 0) return false;
    it->flags &= ~flag;
    if (it->flags == 0) list.erase(it);
    return true;
}

}  // namespace

// Stores the new holder, or nullptr if it is not live, and returns the old holder through Live, so
// a destroyed former holder reports nullptr.
HWND SetCapture(HWND hwnd) { return Live(std::exchange(State().capture, Live(hwnd))); }

BOOL ReleaseCapture() {
    State().capture = nullptr;
    return TRUE;
}

HWND GetCapture() { return Live(State().capture); }

HWND SetFocus(HWND hwnd) {
    hwnd = Live(hwnd);
    const HWND old = Live(State().focus);
    // No messages when the focus does not change, including nullptr to nullptr.
    if (old == hwnd) return old;
    // Updated before the sends, so a handler calling GetFocus already sees the new owner.
    State().focus = hwnd;
    if (old) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    if (hwnd) SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

HWND GetFocus() { return Live(State().focus); }

BOOL TrackMouseEvent(TRACKMOUSEEVENT* track) {
    if (!track || !Live(track->hwndTrack)) return FALSE;
    auto& list = State().tracking;
    // Requests of windows that are gone would pile up otherwise.
    std::erase_if(list, [](const Tracking& t) { return !Live(t.hwnd); });
    auto it = std::find_if(list.begin(), list.end(), [track](const Tracking& t) { return t.hwnd == track->hwndTrack; });
    // Other dwFlags bits and dwHoverTime are ignored; a repeated request is ORed into the existing
    // entry, so asking twice still yields one notice.
    const DWORD flags = track->dwFlags & (TME_HOVER | TME_LEAVE);
    if (it == list.end()) list.push_back({track->hwndTrack, flags});
    else it->flags |= flags;
    return TRUE;
}

void DeliverMouseHover(HWND hwnd, LPARAM point) {
    if (Live(hwnd) && TakeRequest(hwnd, TME_HOVER)) SendMessage(hwnd, WM_MOUSEHOVER, 0, point);
}

void DeliverMouseLeave(HWND hwnd) {
    if (!Live(hwnd)) return;
    // A window left is no longer hovered: its hover request lapses with it.
    const bool leave = TakeRequest(hwnd, TME_LEAVE);
    TakeRequest(hwnd, TME_HOVER);
    if (leave) SendMessage(hwnd, WM_MOUSELEAVE, 0, 0);
}

void InvalidateWindow(HWND hwnd) {
    if (!Live(hwnd)) return;
    auto& invalid = State().invalid;
    std::erase_if(invalid, [](HWND h) { return !Live(h); });
    // A WM_PAINT is already posted and not yet validated, so no second one goes out.
    if (std::find(invalid.begin(), invalid.end(), hwnd) != invalid.end()) return;
    invalid.push_back(hwnd);
    PostMessage(hwnd, WM_PAINT, 0, 0);
}

void ValidateWindow(HWND hwnd) { std::erase(State().invalid, hwnd); }

}  // namespace brev
