/*
 * Turns a hotkey registration into the portal's terms: an id string of fixed width that parses
 * back to the same int, and a trigger built from the modifier flags and the xkb name of the key's
 * keysym, found through the virtual-key table.
 */
#include "platform/hotkey/portal_shortcuts.h"

#include <xkbcommon/xkbcommon.h>

#include <array>
#include <charconv>
#include <cstdio>

#include "platform/hotkey/virtual_keys.h"

namespace brev {

namespace {

constexpr std::string_view kShortcutPrefix = "hotkey-";
constexpr std::size_t kHexDigits = 8;

}  // namespace

std::string PortalShortcutId(int id) {
    std::array<char, kHexDigits + 1> hex{};
    // The cast gives negative ids a form too: -1 writes "ffffffff" and 42 writes "0000002a", so
    // the id reads "hotkey-0000002a"; the nine-byte buffer holds the eight digits and the
    // terminator.
    std::snprintf(hex.data(), hex.size(), "%08x", static_cast<unsigned>(id));
    return std::string(kShortcutPrefix) + hex.data();
}

std::optional<int> HotKeyIdFromPortalShortcut(std::string_view shortcut) {
    if (!shortcut.starts_with(kShortcutPrefix)) return std::nullopt;
    const std::string_view hex = shortcut.substr(kShortcutPrefix.size());
    if (hex.size() != kHexDigits) return std::nullopt;
    for (const char c : hex) {
        // Only the lower-case digits PortalShortcutId writes pass, so upper case, a sign or "0x"
        // are refused; eight checked digits always parse, and "ffffffff" casts back to -1.
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return std::nullopt;
    }
    unsigned value = 0;
    std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
    return static_cast<int>(value);
}

std::string PortalTrigger(UINT modifiers, UINT vk) {
    if ((modifiers & ~kHotKeyModifierMask) != 0) return {};
    const auto keysym = KeysymFromVirtualKey(vk);
    if (!keysym) return {};
    std::array<char, 64> name{};
    // The call returns the name's length, or -1 when the keysym has none, so zero or less gives no
    // trigger.
    if (xkb_keysym_get_name(*keysym, name.data(), name.size()) <= 0) return {};
    std::string trigger;
    // The order is fixed, CTRL, ALT, SHIFT, LOGO; MOD_CONTROL|MOD_SHIFT with vk 0x41 gives
    // "CTRL+SHIFT+a", the lower-case keysym's name.
    if (modifiers & MOD_CONTROL) trigger += "CTRL+";
    if (modifiers & MOD_ALT) trigger += "ALT+";
    if (modifiers & MOD_SHIFT) trigger += "SHIFT+";
    if (modifiers & MOD_WIN) trigger += "LOGO+";
    return trigger + name.data();
}

}  // namespace brev
