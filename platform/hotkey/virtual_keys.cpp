/*
 * One sorted constant table maps each bindable virtual-key code to its keysym and display name.
 * Lookups by code binary-search it, and the lookup by keysym scans it. The other functions
 * translate modifier sets between the MOD_ flags, the X core masks and the settings field's
 * HOTKEYF_ flags, and build the text shown for a combination.
 */
#include "platform/hotkey/virtual_keys.h"

#include <X11/XF86keysym.h>
#include <X11/keysym.h>

#include <algorithm>
#include <array>

namespace brev {

namespace {

// Lock keys (Caps, Num, Scroll Lock) and the modifier keys themselves are not
// here: grabs ignore the lock states, so a lock key cannot be a hotkey.
// Number-pad digits share their keys with the cursor block; a grab is on the
// key, so Num 0 fires whether Num Lock is on or off.
constexpr std::array kTable = std::to_array<VirtualKey>({
    {0x08, XK_BackSpace, "Backspace"},
    {0x09, XK_Tab, "Tab"},
    {0x0C, XK_Clear, "Clear"},
    {0x0D, XK_Return, "Enter"},
    {0x13, XK_Pause, "Pause"},
    {0x1B, XK_Escape, "Esc"},
    {0x20, XK_space, "Space"},
    {0x21, XK_Prior, "Page Up"},
    {0x22, XK_Next, "Page Down"},
    {0x23, XK_End, "End"},
    {0x24, XK_Home, "Home"},
    {0x25, XK_Left, "Left"},
    {0x26, XK_Up, "Up"},
    {0x27, XK_Right, "Right"},
    {0x28, XK_Down, "Down"},
    {0x2C, XK_Print, "Print Screen"},
    {0x2D, XK_Insert, "Insert"},
    {0x2E, XK_Delete, "Delete"},
    {0x2F, XK_Help, "Help"},
    {0x30, XK_0, "0"},
    {0x31, XK_1, "1"},
    {0x32, XK_2, "2"},
    {0x33, XK_3, "3"},
    {0x34, XK_4, "4"},
    {0x35, XK_5, "5"},
    {0x36, XK_6, "6"},
    {0x37, XK_7, "7"},
    {0x38, XK_8, "8"},
    {0x39, XK_9, "9"},
    {0x41, XK_a, "A"},
    {0x42, XK_b, "B"},
    {0x43, XK_c, "C"},
    {0x44, XK_d, "D"},
    {0x45, XK_e, "E"},
    {0x46, XK_f, "F"},
    {0x47, XK_g, "G"},
    {0x48, XK_h, "H"},
    {0x49, XK_i, "I"},
    {0x4A, XK_j, "J"},
    {0x4B, XK_k, "K"},
    {0x4C, XK_l, "L"},
    {0x4D, XK_m, "M"},
    {0x4E, XK_n, "N"},
    {0x4F, XK_o, "O"},
    {0x50, XK_p, "P"},
    {0x51, XK_q, "Q"},
    {0x52, XK_r, "R"},
    {0x53, XK_s, "S"},
    {0x54, XK_t, "T"},
    {0x55, XK_u, "U"},
    {0x56, XK_v, "V"},
    {0x57, XK_w, "W"},
    {0x58, XK_x, "X"},
    {0x59, XK_y, "Y"},
    {0x5A, XK_z, "Z"},
    {0x5D, XK_Menu, "Menu"},
    {0x5F, XF86XK_Sleep, "Sleep"},
    {0x60, XK_KP_0, "Num 0"},
    {0x61, XK_KP_1, "Num 1"},
    {0x62, XK_KP_2, "Num 2"},
    {0x63, XK_KP_3, "Num 3"},
    {0x64, XK_KP_4, "Num 4"},
    {0x65, XK_KP_5, "Num 5"},
    {0x66, XK_KP_6, "Num 6"},
    {0x67, XK_KP_7, "Num 7"},
    {0x68, XK_KP_8, "Num 8"},
    {0x69, XK_KP_9, "Num 9"},
    {0x6A, XK_KP_Multiply, "Num *"},
    {0x6B, XK_KP_Add, "Num +"},
    {0x6C, XK_KP_Separator, "Num Separator"},
    {0x6D, XK_KP_Subtract, "Num -"},
    {0x6E, XK_KP_Decimal, "Num Del"},
    {0x6F, XK_KP_Divide, "Num /"},
    {0x70, XK_F1, "F1"},
    {0x71, XK_F2, "F2"},
    {0x72, XK_F3, "F3"},
    {0x73, XK_F4, "F4"},
    {0x74, XK_F5, "F5"},
    {0x75, XK_F6, "F6"},
    {0x76, XK_F7, "F7"},
    {0x77, XK_F8, "F8"},
    {0x78, XK_F9, "F9"},
    {0x79, XK_F10, "F10"},
    {0x7A, XK_F11, "F11"},
    {0x7B, XK_F12, "F12"},
    {0x7C, XK_F13, "F13"},
    {0x7D, XK_F14, "F14"},
    {0x7E, XK_F15, "F15"},
    {0x7F, XK_F16, "F16"},
    {0x80, XK_F17, "F17"},
    {0x81, XK_F18, "F18"},
    {0x82, XK_F19, "F19"},
    {0x83, XK_F20, "F20"},
    {0x84, XK_F21, "F21"},
    {0x85, XK_F22, "F22"},
    {0x86, XK_F23, "F23"},
    {0x87, XK_F24, "F24"},
    {0xA6, XF86XK_Back, "Browser Back"},
    {0xA7, XF86XK_Forward, "Browser Forward"},
    {0xA8, XF86XK_Refresh, "Browser Refresh"},
    {0xA9, XF86XK_Stop, "Browser Stop"},
    {0xAA, XF86XK_Search, "Browser Search"},
    {0xAB, XF86XK_Favorites, "Browser Favorites"},
    {0xAC, XF86XK_HomePage, "Browser Home"},
    {0xAD, XF86XK_AudioMute, "Volume Mute"},
    {0xAE, XF86XK_AudioLowerVolume, "Volume Down"},
    {0xAF, XF86XK_AudioRaiseVolume, "Volume Up"},
    {0xB0, XF86XK_AudioNext, "Next Track"},
    {0xB1, XF86XK_AudioPrev, "Previous Track"},
    {0xB2, XF86XK_AudioStop, "Stop Media"},
    {0xB3, XF86XK_AudioPlay, "Play/Pause Media"},
    {0xB4, XF86XK_Mail, "Start Mail"},
    {0xB5, XF86XK_AudioMedia, "Select Media"},
    {0xB6, XF86XK_MyComputer, "Start Application 1"},
    {0xB7, XF86XK_Calculator, "Start Application 2"},
    {0xBA, XK_semicolon, ";"},
    {0xBB, XK_equal, "="},
    {0xBC, XK_comma, ","},
    {0xBD, XK_minus, "-"},
    {0xBE, XK_period, "."},
    {0xBF, XK_slash, "/"},
    {0xC0, XK_grave, "`"},
    {0xDB, XK_bracketleft, "["},
    {0xDC, XK_backslash, "\\"},
    {0xDD, XK_bracketright, "]"},
    {0xDE, XK_apostrophe, "'"},
    {0xE2, XK_less, "<"},
});

// FindVirtualKey's binary search relies on this order, so an entry added out of place stops the
// build instead of making lookups miss.
static_assert(std::ranges::is_sorted(kTable, {}, &VirtualKey::vk));

}  // namespace

// The span views a static table, so it stays valid for the whole run.
std::span<const VirtualKey> VirtualKeyTable() { return kTable; }

std::optional<VirtualKey> FindVirtualKey(UINT vk) {
    // lower_bound finds the first entry with a code not below vk, so the code must be checked:
    // 0x3A lands on the 0x41 entry and gives nullopt, and any code above 0xE2 reaches the end.
    const auto it = std::ranges::lower_bound(kTable, vk, {}, &VirtualKey::vk);
    if (it == kTable.end() || it->vk != vk) return std::nullopt;
    return *it;
}

std::optional<std::uint32_t> KeysymFromVirtualKey(UINT vk) {
    const auto key = FindVirtualKey(vk);
    if (!key) return std::nullopt;
    return key->keysym;
}

std::optional<UINT> VirtualKeyFromKeysym(std::uint32_t keysym) {
    // A shifted letter arrives as its upper-case keysym.
    if (keysym >= XK_A && keysym <= XK_Z) keysym += XK_a - XK_A;
    // A linear scan that returns the first entry carrying the keysym; XK_A becomes XK_a above and
    // gives 0x41.
    const auto it = std::ranges::find(kTable, keysym, &VirtualKey::keysym);
    if (it == kTable.end()) return std::nullopt;
    return it->vk;
}

std::string_view VirtualKeyName(UINT vk) {
    const auto key = FindVirtualKey(vk);
    // The name views a string literal in the table, so the caller may keep it; an empty view means
    // no key.
    return key ? key->name : std::string_view{};
}

std::optional<std::uint16_t> XModifiersFromHotKeyModifiers(UINT modifiers) {
    // A stray bit gives nullopt, unlike an empty set, which gives 0 and grabs the bare key;
    // MOD_ALT|MOD_WIN (0x9) gives Mod1|Mod4, 0x48.
    if (modifiers & ~kHotKeyModifierMask) return std::nullopt;
    std::uint16_t x = 0;
    if (modifiers & MOD_ALT) x |= kXMod1Mask;
    if (modifiers & MOD_CONTROL) x |= kXControlMask;
    if (modifiers & MOD_SHIFT) x |= kXShiftMask;
    if (modifiers & MOD_WIN) x |= kXMod4Mask;
    return x;
}

// Only four masks are tested, so Lock, Num Lock's Mod2 and button bits fall away: a state of
// 0x0012 gives 0.
UINT HotKeyModifiersFromXState(std::uint16_t state) {
    UINT m = 0;
    if (state & kXMod1Mask) m |= MOD_ALT;
    if (state & kXControlMask) m |= MOD_CONTROL;
    if (state & kXShiftMask) m |= MOD_SHIFT;
    if (state & kXMod4Mask) m |= MOD_WIN;
    return m;
}

// Shift and Alt trade places, so field flag 0x01 (Shift) gives 0x04 (MOD_SHIFT); HOTKEYF_EXT is
// not tested and drops out.
UINT ModifiersFromHotKeyFieldFlags(UINT fieldFlags) {
    UINT m = 0;
    if (fieldFlags & HOTKEYF_SHIFT) m |= MOD_SHIFT;
    if (fieldFlags & HOTKEYF_CONTROL) m |= MOD_CONTROL;
    if (fieldFlags & HOTKEYF_ALT) m |= MOD_ALT;
    return m;
}

// MOD_WIN has no field flag, so a Win combination loses it on the way to the field and does not
// come back in a round trip.
UINT HotKeyFieldFlagsFromModifiers(UINT modifiers) {
    UINT f = 0;
    if (modifiers & MOD_SHIFT) f |= HOTKEYF_SHIFT;
    if (modifiers & MOD_CONTROL) f |= HOTKEYF_CONTROL;
    if (modifiers & MOD_ALT) f |= HOTKEYF_ALT;
    return f;
}

// The order here is Win, Ctrl, Shift, Alt, not the portal's, and bits beyond the four are ignored:
// MOD_CONTROL|MOD_ALT with 0x74 gives "Ctrl+Alt+F5".
std::string HotKeyText(UINT modifiers, UINT vk) {
    const std::string_view name = VirtualKeyName(vk);
    if (name.empty()) return {};
    std::string text;
    if (modifiers & MOD_WIN) text += "Win+";
    if (modifiers & MOD_CONTROL) text += "Ctrl+";
    if (modifiers & MOD_SHIFT) text += "Shift+";
    if (modifiers & MOD_ALT) text += "Alt+";
    text += name;
    return text;
}

}  // namespace brev
