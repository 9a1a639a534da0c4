#pragma once
// How a hotkey registration reads to the desktop portal's GlobalShortcuts
// interface: a shortcut id that stays the same from one run to the next (the
// desktop keeps the trigger its user chose under it) and the preferred
// trigger in the XDG shortcuts notation ("CTRL+ALT+XF86AudioRaiseVolume").

#include <optional>
#include <string>
#include <string_view>

#include "platform/win/types.h"

namespace brev {

// "hotkey-" and the id in eight lower-case hex digits.
std::string PortalShortcutId(int id);
// The id back from a shortcut id the portal names; nothing for any text
// PortalShortcutId does not write.
std::optional<int> HotKeyIdFromPortalShortcut(std::string_view shortcut);
// Modifiers (CTRL, ALT, SHIFT, LOGO, in that order) and the key's keysym
// name, joined by '+'; empty when the key code names no key or `modifiers`
// has bits beyond the four hotkey modifiers.
std::string PortalTrigger(UINT modifiers, UINT vk);

}  // namespace brev
