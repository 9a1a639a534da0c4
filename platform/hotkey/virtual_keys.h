#pragma once
// The one table between the suite's key codes and the X keyboard: virtual-key
// codes and hotkey modifier flags on one side, keysyms and X modifier masks on
// the other, and a name for each key to show to the user. The agent grabs its
// hotkeys through it and the settings program shows and reads combinations
// through it, so both always agree on what a stored number means.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/win/types.h"

namespace brev {

// Hotkey modifier flags, as stored under MODIFIER in the settings file.
inline constexpr UINT MOD_ALT = 0x0001;
inline constexpr UINT MOD_CONTROL = 0x0002;
inline constexpr UINT MOD_SHIFT = 0x0004;
inline constexpr UINT MOD_WIN = 0x0008;
inline constexpr UINT kHotKeyModifierMask = MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN;

// The settings page's hotkey field keeps flags of its own in bits 8 to 15 of
// the stored HOTKEY value (note the different order from the MOD_ flags).
inline constexpr UINT HOTKEYF_SHIFT = 0x01;
inline constexpr UINT HOTKEYF_CONTROL = 0x02;
inline constexpr UINT HOTKEYF_ALT = 0x04;
inline constexpr UINT HOTKEYF_EXT = 0x08;

// Virtual-key codes the rest of the suite names directly.
inline constexpr UINT VK_VOLUME_MUTE = 0xAD;
inline constexpr UINT VK_VOLUME_DOWN = 0xAE;
inline constexpr UINT VK_VOLUME_UP = 0xAF;
inline constexpr UINT VK_MEDIA_NEXT_TRACK = 0xB0;
inline constexpr UINT VK_MEDIA_PREV_TRACK = 0xB1;
inline constexpr UINT VK_MEDIA_STOP = 0xB2;
inline constexpr UINT VK_MEDIA_PLAY_PAUSE = 0xB3;
inline constexpr UINT VK_F1 = 0x70;
inline constexpr UINT VK_F24 = 0x87;

// One key: its virtual-key code, the keysym an X keyboard produces for it
// (letters as their lower-case keysym, the one a key carries unshifted) and
// the name shown for it.
struct VirtualKey {
    UINT vk = 0;
    std::uint32_t keysym = 0;
    std::string_view name;
};

// Every key the suite can bind, in ascending virtual-key order.
std::span<const VirtualKey> VirtualKeyTable();

// The key a virtual-key code names, or nullopt. Codes above 0xFF name no key:
// bits 8 to 15 of a stored hotkey value are the settings field's flags, and a
// value passed with them still set does not describe a key press.
std::optional<VirtualKey> FindVirtualKey(UINT vk);
std::optional<std::uint32_t> KeysymFromVirtualKey(UINT vk);
// Upper- and lower-case letter keysyms both give the letter's code.
std::optional<UINT> VirtualKeyFromKeysym(std::uint32_t keysym);
// Empty for a code that names no key.
std::string_view VirtualKeyName(UINT vk);

// X core modifier masks of the four hotkey modifiers: Alt is Mod1 and the
// Windows key is Super on Mod4, as every current X keymap has them.
inline constexpr std::uint16_t kXShiftMask = 0x0001;
inline constexpr std::uint16_t kXLockMask = 0x0002;
inline constexpr std::uint16_t kXControlMask = 0x0004;
inline constexpr std::uint16_t kXMod1Mask = 0x0008;
inline constexpr std::uint16_t kXMod2Mask = 0x0010;
inline constexpr std::uint16_t kXMod4Mask = 0x0040;

// nullopt when `modifiers` has a bit beyond the four flags.
std::optional<std::uint16_t> XModifiersFromHotKeyModifiers(UINT modifiers);
// The hotkey flags of an X key event's state; lock and button bits are ignored.
UINT HotKeyModifiersFromXState(std::uint16_t state);
// The X mask that counts for matching a press against a grab.
inline constexpr std::uint16_t kXHotKeyModifierMask = kXShiftMask | kXControlMask | kXMod1Mask | kXMod4Mask;

// Between the settings field's flags (HOTKEYF_, bits 8-15 of its value
// shifted down) and the hotkey flags (MOD_): Shift and Alt trade places; the
// extended-key flag has no counterpart and is dropped.
UINT ModifiersFromHotKeyFieldFlags(UINT fieldFlags);
UINT HotKeyFieldFlagsFromModifiers(UINT modifiers);

// "Ctrl+Alt+F5"; the key's name alone without modifiers; empty when the
// code names no key.
std::string HotKeyText(UINT modifiers, UINT vk);

// lParam of WM_HOTKEY: the modifiers in the low word, the key in the high word.
constexpr LPARAM HotKeyLParam(UINT modifiers, UINT vk) {
    return static_cast<LPARAM>(MAKEWPARAM(static_cast<WORD>(modifiers), static_cast<WORD>(vk)));
}

}  // namespace brev
