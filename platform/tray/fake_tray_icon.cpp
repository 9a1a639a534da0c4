/*
 * Stands in for the desktop tray in tests: every ITrayIcon call is appended to m_calls, and icons
 * are kept in a map keyed by window and id. Test-driven clicks and wheel turns look the icon up
 * and post its callback message through per-icon TrayClickSequence and TrayWheel state. ShowMenu
 * only stores the menu, which ChooseMenuItem or DismissMenu later closes.
 */
#include "platform/tray/fake_tray_icon.h"

#include <algorithm>

#include "platform/window/wnd.h"

namespace brev {

BOOL FakeTrayIcon::Add(const TrayIconData& data) {
    // Recorded before any check, so calls that fail still appear in Calls().
    m_calls.push_back(Call::Add);
    const Key key{data.hWnd, data.uID};
    // A duplicate key fails and leaves the shown icon untouched.
    if (m_icons.contains(key)) return FALSE;
    m_icons.emplace(key, Shown{data.uCallbackMessage, data.icon, CutTrayTip(data.tip)});
    return TRUE;
}

BOOL FakeTrayIcon::Modify(const TrayIconData& data) {
    m_calls.push_back(Call::Modify);
    const auto it = m_icons.find(Key{data.hWnd, data.uID});
    if (it == m_icons.end()) return FALSE;
    it->second = Shown{data.uCallbackMessage, data.icon, CutTrayTip(data.tip)};
    return TRUE;
}

BOOL FakeTrayIcon::Delete(HWND hwnd, UINT id) {
    m_calls.push_back(Call::Delete);
    // Click and wheel state is dropped even when no icon exists, so an icon added again starts
    // with fresh sequences.
    m_sequences.erase(Key{hwnd, id});
    m_wheels.erase(Key{hwnd, id});
    return m_icons.erase(Key{hwnd, id}) ? TRUE : FALSE;
}

BOOL FakeTrayIcon::ShowMenu(HWND owner, const TrayMenu& menu) {
    m_calls.push_back(Call::ShowMenu);
    // A refused menu leaves any menu already open in place.
    if (!IsWindow(owner) || menu.items.empty()) return FALSE;
    m_openMenu = menu;
    m_menuOwner = owner;
    return TRUE;
}

BOOL FakeTrayIcon::Activate(HWND hwnd, UINT id, TrayActivation activation) {
    const auto it = m_icons.find(Key{hwnd, id});
    if (it == m_icons.end()) return FALSE;
    // operator[] creates the sequence on first use; it then persists between activations of that
    // icon.
    for (const UINT mouse : m_sequences[it->first].MessagesFor(activation)) {
        PostMessage(hwnd, it->second.callbackMessage, id, TrayCallbackLParam(mouse));
    }
    return TRUE;
}

BOOL FakeTrayIcon::Click(HWND hwnd, UINT id) { return Activate(hwnd, id, TrayActivation::Click); }
BOOL FakeTrayIcon::DoubleClick(HWND hwnd, UINT id) { return Activate(hwnd, id, TrayActivation::DoubleClick); }
BOOL FakeTrayIcon::ContextRequest(HWND hwnd, UINT id) { return Activate(hwnd, id, TrayActivation::Context); }
BOOL FakeTrayIcon::MiddleClick(HWND hwnd, UINT id) { return Activate(hwnd, id, TrayActivation::Middle); }

BOOL FakeTrayIcon::Wheel(HWND hwnd, UINT id, int delta) {
    const auto it = m_icons.find(Key{hwnd, id});
    if (it == m_icons.end()) return FALSE;
    const int notches = m_wheels[it->first].NotchesFor(delta);
    // E.g. notches -2 posts two messages, each carrying -WHEEL_DELTA.
    for (int i = 0; i < (notches < 0 ? -notches : notches); ++i) {
        PostMessage(hwnd, it->second.callbackMessage, id,
                    TrayCallbackLParam(WM_MOUSEWHEEL, notches > 0 ? WHEEL_DELTA : -WHEEL_DELTA));
    }
    return TRUE;
}

BOOL FakeTrayIcon::ChooseMenuItem(UINT id) {
    if (!m_openMenu) return FALSE;
    const auto& items = m_openMenu->items;
    const auto it = std::ranges::find_if(items, [id](const TrayMenuItem& i) { return !i.separator && i.id == id; });
    if (it == items.end() || !it->enabled) return FALSE;
    // The menu closes even if the post fails; the result is PostMessage's.
    m_openMenu.reset();
    return PostMessage(m_menuOwner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
}

std::optional<FakeTrayIcon::Shown> FakeTrayIcon::Icon(HWND hwnd, UINT id) const {
    const auto it = m_icons.find(Key{hwnd, id});
    if (it == m_icons.end()) return std::nullopt;
    return it->second;
}

}  // namespace brev
