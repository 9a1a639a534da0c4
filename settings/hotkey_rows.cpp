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

using Combination = HotkeyCombination;

// The combination the agent registers for a stored pair of values.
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

// What the row's controls say now.
Combination OnPage(const CTemplateDialog& page, const HotkeyRow& row) {
    const UINT modifier = settings::ModifierFromChecks(
        page.IsDlgButtonChecked(row.win) == BST_CHECKED, page.IsDlgButtonChecked(row.ctrl) == BST_CHECKED,
        page.IsDlgButtonChecked(row.alt) == BST_CHECKED, page.IsDlgButtonChecked(row.shift) == BST_CHECKED);
    return Registered(modifier, page.GetHotKeyCtrl(row.field).GetHotKey());
}

UINT Check(UINT modifiers, UINT flag) { return (modifiers & flag) != 0 ? BST_CHECKED : BST_UNCHECKED; }

}  // namespace

ShownHotkeys ReadHotkeyRows(CTemplateDialog& page, const CIni& settings, std::span<const HotkeyRow> rows) {
    ShownHotkeys shown;
    for (const HotkeyRow& row : rows) {
        // The check boxes' own keys are the settings program's notes; the
        // agent goes by the modifier key and the field's value.
        const Combination c = Registered(static_cast<UINT>(settings.ReadInt(kReadSection, row.modifierKey, 0)),
                                         static_cast<UINT>(settings.ReadInt(kReadSection, row.hotkeyKey, 0)));
        page.CheckDlgButton(row.win, Check(c.modifiers, settings::kModifierWin));
        page.CheckDlgButton(row.ctrl, Check(c.modifiers, settings::kModifierCtrl));
        page.CheckDlgButton(row.alt, Check(c.modifiers, settings::kModifierAlt));
        page.CheckDlgButton(row.shift, Check(c.modifiers, settings::kModifierShift));
        page.GetHotKeyCtrl(row.field).SetHotKey(static_cast<WORD>(c.vk), 0);
        shown.push_back(OnPage(page, row));
    }
    return shown;
}

void WriteHotkeyRows(CTemplateDialog& page, CIni& settings, std::span<const HotkeyRow> rows, IHotKeys* hotkeys,
                     ShownHotkeys& shown) {
    const char* section = settings::kSectionHotKeys;
    // With no global hotkeys at all (no X display), every probe would fail:
    // then nothing can be told about other programs.
    const bool canProbe = hotkeys && Free(*hotkeys, page.GetSafeHwnd(), {kHotKeyModifierMask, VK_F24});
    shown.resize(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const HotkeyRow& row = rows[i];
        if (OnPage(page, row) == shown[i]) continue;
        shown[i] = OnPage(page, row);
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
