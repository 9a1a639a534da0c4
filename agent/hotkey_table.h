#pragma once
// The agent's thirteen hotkey registrations and the [HotKeys] keys they come
// from.

#include <array>

#include "platform/win/types.h"

namespace brev {
class CIni;
class IHotKeys;
}

namespace brev::agent {

struct HotKeyRow {
    const char* action;  // first word of its [HotKeys] keys
    int id;              // the identifier WM_HOTKEY brings back
};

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

inline constexpr std::array<HotKeyRow, 12> kHotKeyTable = {{
    {"CD1", HOTKEY_CD1},
    {"CD2", HOTKEY_CD2},
    {"CD3", HOTKEY_CD3},
    {"CD4", HOTKEY_CD4},
    {"CD5", HOTKEY_CD5},
    {"VOLUP", HOTKEY_VOLUP},
    {"VOLDN", HOTKEY_VOLDN},
    {"MUTE", HOTKEY_MUTE},
    {"BRIGHTUP", HOTKEY_BRIGHTUP},
    {"BRIGHTDN", HOTKEY_BRIGHTDN},
    {"BRIGHTDEF", HOTKEY_BRIGHTDEF},
    {"POWERDOWN", HOTKEY_POWERDOWN},
}};

// Registers every row from [HotKeys] "<ACTION> HOTKEY" and "<ACTION> MODIFIER"
// (decimal, default 0). Results are not checked: a combination someone else
// holds, or a key of 0, simply never arrives.
void RegisterAllHotKeys(IHotKeys& hotkeys, HWND owner, const CIni& settings);
void ReleaseAllHotKeys(IHotKeys& hotkeys, HWND owner);

}  // namespace brev::agent
