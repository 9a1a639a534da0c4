#include "agent/hotkey_table.h"

#include "common/ini/ini.h"
#include "common/settings/settings.h"
#include "platform/hotkey/hotkeys.h"

namespace brev::agent {

void RegisterAllHotKeys(IHotKeys& hotkeys, HWND owner, const CIni& settings) {
    for (const HotKeyRow& row : kHotKeyTable) {
        const std::string keyName = settings::HotkeyKeyName(row.action, settings::kHotkeyWord);
        const std::string modName = settings::HotkeyKeyName(row.action, settings::kModifierWord);
        const int key = settings.ReadInt(settings::kSectionHotKeys, keyName.c_str(), 0);
        const int modifiers = settings.ReadInt(settings::kSectionHotKeys, modName.c_str(), 0);
        hotkeys.RegisterHotKey(owner, row.id, static_cast<UINT>(modifiers), static_cast<UINT>(key));
    }
}

void ReleaseAllHotKeys(IHotKeys& hotkeys, HWND owner) {
    for (const HotKeyRow& row : kHotKeyTable) hotkeys.UnregisterHotKey(owner, row.id);
}

}  // namespace brev::agent
