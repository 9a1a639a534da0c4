#include "agent/hotkey_table.h"

#include "common/ini/ini.h"
#include "common/settings/settings.h"
#include "platform/hotkey/hotkeys.h"
#include "platform/hotkey/virtual_keys.h"

namespace brev::agent {

int RegisterAllHotKeys(IHotKeys& hotkeys, HWND owner, const CIni& settings) {
    int set = 0;
    for (const HotKeyRow& row : kHotKeyTable) {
        const std::string keyName = settings::HotkeyKeyName(row.action, settings::kHotkeyWord);
        const std::string modName = settings::HotkeyKeyName(row.action, settings::kModifierWord);
        const auto stored = static_cast<UINT>(settings.ReadInt(settings::kSectionHotKeys, keyName.c_str(), 0));
        auto modifiers = static_cast<UINT>(settings.ReadInt(settings::kSectionHotKeys, modName.c_str(), 0));
        // The settings page stores its hotkey field whole: the key in the low
        // byte and, when modifiers were typed into the field, the field's own
        // flags above it (Ctrl+F5 is 628). Passed on whole, such a value names
        // no key and the hotkey would silently never fire, so the key is the
        // low byte and the typed modifiers join the check boxes' ones.
        const UINT key = stored & 0xFF;
        modifiers |= ModifiersFromHotKeyFieldFlags((stored >> 8) & 0xFF);
        if (key != 0) ++set;
        hotkeys.DescribeHotKey(row.id, row.description);
        hotkeys.RegisterHotKey(owner, row.id, modifiers, key);
    }
    return set;
}

void ReleaseAllHotKeys(IHotKeys& hotkeys, HWND owner) {
    for (const HotKeyRow& row : kHotKeyTable) hotkeys.UnregisterHotKey(owner, row.id);
}

}  // namespace brev::agent
