#pragma once
// The hotkey rows of the Brightness, Power Mode, CD/DVD and Sound pages:
// four modifier check boxes and a key field per row, read when the page is
// made and written, row by row, only when its "Update HotKeys" is pressed.

#include <span>
#include <vector>

#include "platform/win/types.h"

namespace brev {

class CIni;
class CTemplateDialog;
class IHotKeys;

struct HotkeyRow {
    const char* prefix;  // "BRIGHTUP", "Volup", ...: the check boxes' keys are "<prefix> WIN" etc.
    int win;
    int ctrl;
    int alt;
    int shift;
    int field;
    int note;                 // "in use", shown when another program holds the combination
    const char* modifierKey;  // spelled as the settings program writes it
    const char* hotkeyKey;
};

// A row's combination as the agent registers it: its modifier flags and key.
struct HotkeyCombination {
    UINT modifiers = 0;
    UINT vk = 0;
    friend bool operator==(const HotkeyCombination&, const HotkeyCombination&) = default;
};
// What a page shows of each of its rows, in order.
using ShownHotkeys = std::vector<HotkeyCombination>;

// Each row shows the combination the agent registers from [HotKeys]: the
// check boxes from the modifier key together with modifiers typed into the
// field, the field the key alone. Returns what the rows show.
ShownHotkeys ReadHotkeyRows(CTemplateDialog& page, const CIni& settings, std::span<const HotkeyRow> rows);

// For each row the user changed since `shown`, in order: "<prefix> WIN",
// " CTRL", " ALT", " SHIFT" (1 or 0), the modifier key (ALT 1 + CTRL 2 +
// SHIFT 4 + WIN 8), the hotkey key (the field's whole value), all to
// [HotKeys]; `shown` then holds the new combination. A row left as it was
// is not written, so a combination another program stored meanwhile stays.
// A combination that changed and that `hotkeys` finds held by another
// program is written all the same, and the row's note says so; without
// `hotkeys` no note shows.
void WriteHotkeyRows(CTemplateDialog& page, CIni& settings, std::span<const HotkeyRow> rows, IHotKeys* hotkeys,
                     ShownHotkeys& shown);

}  // namespace brev
