/*
 * Keeps hotkey registrations in a map from (window, id) to combination; RegisterHotKey accepts one
 * only while the fake is available, the window is set, FindVirtualKey and
 * XModifiersFromHotKeyModifiers both accept it, and no foreign mark or other registration holds
 * it. Press then finds the holder and posts WM_HOTKEY to its window.
 */
#include "platform/hotkey/fake_hotkeys.h"

#include "platform/window/wnd.h"

namespace brev {

BOOL FakeHotKeys::RegisterHotKey(HWND hwnd, int id, UINT modifiers, UINT vk) {
    if (!m_available || !hwnd || !FindVirtualKey(vk) || !XModifiersFromHotKeyModifiers(modifiers)) return FALSE;
    const Combination combo{modifiers, vk};
    if (m_foreign.contains(combo)) return FALSE;
    // Another (window, id) holding the combination refuses it, but the same window and id may
    // register it again, which leaves a single holder.
    for (const auto& [key, held] : m_registered) {
        if (held == combo && key != Key{hwnd, id}) return FALSE;
    }
    m_registered.insert_or_assign(Key{hwnd, id}, combo);
    return TRUE;
}

BOOL FakeHotKeys::UnregisterHotKey(HWND hwnd, int id) { return m_registered.erase(Key{hwnd, id}) ? TRUE : FALSE; }

BOOL FakeHotKeys::Press(UINT modifiers, UINT vk) {
    for (const auto& [key, held] : m_registered) {
        if (held == Combination{modifiers, vk}) {
            // The refusal in RegisterHotKey leaves at most one holder per combination, so the
            // first match found in the map is the only one.
            return PostMessage(key.first, WM_HOTKEY, static_cast<WPARAM>(static_cast<UINT>(key.second)),
                               HotKeyLParam(held.modifiers, held.vk));
        }
    }
    return FALSE;
}

std::optional<FakeHotKeys::Combination> FakeHotKeys::Registered(HWND hwnd, int id) const {
    const auto it = m_registered.find(Key{hwnd, id});
    if (it == m_registered.end()) return std::nullopt;
    return it->second;
}

}  // namespace brev
