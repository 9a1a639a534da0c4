#include "settings/hotkey_rows.h"

#include <string>

#include "common/dialog/template_dialog.h"
#include "common/ini/ini.h"
#include "common/settings/settings.h"
#include "platform/hotkey/hotkeys.h"
#include "platform/hotkey/virtual_keys.h"

namespace brev {

namespace {

constexpr char kReadSection[] = "Hotkeys";  // the same section as [HotKeys]: names ignore case
constexpr int kProbeId = 0x7B00;

std::string Key(const char* prefix, const char* word) { return std::string(prefix) + " " + word; }

// The combination the agent registers for a stored pair of values.
struct Combination {
    UINT modifiers = 0;
    UINT vk = 0;
    friend bool operator==(const Combination&, const Combination&) = default;
};

Combination Registered(UINT modifier, UINT hotkey) {
    return {modifier | ModifiersFromHotKeyFieldFlags((hotkey >> 8) & 0xFF), hotkey & 0xFF};
}

// TRUE when nobody holds the combination: this page can take it for a
// moment (and gives it back at once).
bool Free(IHotKeys& hotkeys, HWND owner, const Combination& c) {
    if (!hotkeys.RegisterHotKey(owner, kProbeId, c.modifiers, c.vk)) return false;
    hotkeys.UnregisterHotKey(owner, kProbeId);
    return true;
}

}  // namespace

void ReadHotkeyRows(CTemplateDialog& page, const CIni& settings, std::span<const HotkeyRow> rows) {
    for (const HotkeyRow& row : rows) {
        page.CheckDlgButton(row.win, static_cast<UINT>(settings.ReadInt(kReadSection, Key(row.prefix, "WIN").c_str(), 0)));
        page.CheckDlgButton(row.ctrl, static_cast<UINT>(settings.ReadInt(kReadSection, Key(row.prefix, "CTRL").c_str(), 0)));
        page.CheckDlgButton(row.alt, static_cast<UINT>(settings.ReadInt(kReadSection, Key(row.prefix, "ALT").c_str(), 0)));
        page.CheckDlgButton(row.shift, static_cast<UINT>(settings.ReadInt(kReadSection, Key(row.prefix, "SHIFT").c_str(), 0)));
        const auto stored = static_cast<UINT>(settings.ReadInt(settings::kSectionHotKeys, row.hotkeyKey, 0));
        page.GetHotKeyCtrl(row.field).SetHotKey(stored & 0xFF, 0);
    }
}

void WriteHotkeyRows(CTemplateDialog& page, CIni& settings, std::span<const HotkeyRow> rows, IHotKeys* hotkeys) {
    const char* section = settings::kSectionHotKeys;
    // With no global hotkeys at all (no X display), every probe would fail:
    // then nothing can be told about other programs.
    const bool canProbe = hotkeys && Free(*hotkeys, page.GetSafeHwnd(), {kHotKeyModifierMask, VK_F24});
    for (const HotkeyRow& row : rows) {
        const bool win = page.IsDlgButtonChecked(row.win) == BST_CHECKED;
        const bool ctrl = page.IsDlgButtonChecked(row.ctrl) == BST_CHECKED;
        const bool alt = page.IsDlgButtonChecked(row.alt) == BST_CHECKED;
        const bool shift = page.IsDlgButtonChecked(row.shift) == BST_CHECKED;
        const UINT modifier = settings::ModifierFromChecks(win, ctrl, alt, shift);
        const UINT hotkey = page.GetHotKeyCtrl(row.field).GetHotKey();
        const Combination before = Registered(static_cast<UINT>(settings.ReadInt(section, row.modifierKey, 0)),
                                              static_cast<UINT>(settings.ReadInt(section, row.hotkeyKey, 0)));
        settings.WriteInt(section, Key(row.prefix, "WIN").c_str(), win ? 1 : 0);
        settings.WriteInt(section, Key(row.prefix, "CTRL").c_str(), ctrl ? 1 : 0);
        settings.WriteInt(section, Key(row.prefix, "ALT").c_str(), alt ? 1 : 0);
        settings.WriteInt(section, Key(row.prefix, "SHIFT").c_str(), shift ? 1 : 0);
        settings.WriteInt(section, row.modifierKey, static_cast<int>(modifier));
        settings.WriteInt(section, row.hotkeyKey, static_cast<int>(hotkey));
        // The running agent holds the row's old combination itself; only a
        // new one can be held by someone else.
        // A combination written unchanged keeps what was said about it.
        const Combination now = Registered(modifier, hotkey);
        if (now.vk == 0 || !canProbe) page.ShowDlgItem(row.note, FALSE);
        else if (!(now == before)) page.ShowDlgItem(row.note, Free(*hotkeys, page.GetSafeHwnd(), now) ? FALSE : TRUE);
    }
}

}  // namespace brev
