#pragma once
// The agent's hotkey actions: the id WM_HOTKEY carries for each and the name
// it goes by, both in [HotKeys] ("<NAME> HOTKEY", "<NAME> MODIFIER") and on
// BrevVolCtrl's -KEY switch. The tool posts WM_HOTKEY with one of these ids,
// so a key the desktop binds to it takes the very path a grabbed key takes.

#include <array>
#include <optional>
#include <string_view>

namespace brev {

inline constexpr int HOTKEY_CD1 = 0x10000010;
inline constexpr int HOTKEY_CD2 = 0x10000020;
inline constexpr int HOTKEY_CD3 = 0x10000030;
inline constexpr int HOTKEY_CD4 = 0x10000040;
inline constexpr int HOTKEY_CD5 = 0x10000050;
inline constexpr int HOTKEY_VOLUP = 0x10000060;
inline constexpr int HOTKEY_VOLDN = 0x10000070;
inline constexpr int HOTKEY_MUTE = 0x10000080;
inline constexpr int HOTKEY_BRIGHTUP = 0x10000090;
inline constexpr int HOTKEY_BRIGHTDN = 0x10000100;
inline constexpr int HOTKEY_BRIGHTDEF = 0x10000120;
inline constexpr int HOTKEY_POWERDOWN = 0x10000130;

struct HotKeyRow {
    const char* action;       // upper case; first word of its [HotKeys] keys
    int id;                   // the identifier WM_HOTKEY brings back
    const char* description;  // what it does, for a desktop that lists the keys
};

inline constexpr std::array<HotKeyRow, 12> kHotKeyTable = {{
    {"CD1", HOTKEY_CD1, "Open or close CD/DVD drive 1"},
    {"CD2", HOTKEY_CD2, "Open or close CD/DVD drive 2"},
    {"CD3", HOTKEY_CD3, "Open or close CD/DVD drive 3"},
    {"CD4", HOTKEY_CD4, "Open or close CD/DVD drive 4"},
    {"CD5", HOTKEY_CD5, "Open or close CD/DVD drive 5"},
    {"VOLUP", HOTKEY_VOLUP, "Volume up"},
    {"VOLDN", HOTKEY_VOLDN, "Volume down"},
    {"MUTE", HOTKEY_MUTE, "Mute or unmute"},
    {"BRIGHTUP", HOTKEY_BRIGHTUP, "Brightness up"},
    {"BRIGHTDN", HOTKEY_BRIGHTDN, "Brightness down"},
    {"BRIGHTDEF", HOTKEY_BRIGHTDEF, "Default brightness"},
    {"POWERDOWN", HOTKEY_POWERDOWN, "Power action after a countdown"},
}};

// The id of the action called `name` in any letter case ("Volup", "mute");
// nothing for any other text, the empty one included.
inline std::optional<int> HotKeyIdByName(std::string_view name) {
    for (const HotKeyRow& row : kHotKeyTable) {
        const std::string_view action = row.action;
        if (action.size() != name.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i) {
            char c = name[i];
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            same = c == action[i];
        }
        if (same) return row.id;
    }
    return std::nullopt;
}

}  // namespace brev
