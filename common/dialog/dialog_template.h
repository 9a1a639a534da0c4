#pragma once
// Dialog templates as data. A template lists every control of a dialog with
// its id, kind, text, position and size in dialog units, the way a resource
// script does; CTemplateDialog turns the rows into Qt widgets at the matching
// pixel places. Keep one table per template, in one file, so a reader can
// hold it next to the dialog's description and see the same rows.
//
//   inline constexpr ControlTemplate kPageControls[] = {
//       {1009, ControlKind::CheckBox, "Play Skin Sounds", {14, 120, 90, 10}},
//       ...
//   };
//   inline constexpr DialogTemplate kPage{136, "", {0, 0, 290, 170}, kPageControls};
//
// Dialog units: a horizontal unit is a quarter of the dialog font's average
// character width, a vertical unit an eighth of its height (its base units).

#include <span>
#include <string>
#include <vector>

#include "platform/win/types.h"

namespace brev {

enum class ControlKind {
    PushButton,     // WM_COMMAND BN_CLICKED
    DefPushButton,  // the same, and the button Enter presses
    CheckBox,       // automatic check box: BN_CLICKED after the state changed
    RadioButton,    // automatic radio button; siblings exclude each other
    GroupBox,       // a frame with a caption; drawn beneath its siblings
    Label,          // left-aligned static text
    CenterLabel,    // centred static text
    RightLabel,     // right-aligned static text
    Link,           // static text meant for CHyperLink: STN_CLICKED
    Frame,          // an empty static rectangle, a place to paint into
    Edit,           // single-line edit: EN_CHANGE
    HistoryEdit,    // read-only multi-line edit for CHistoryEdit
    ListBox,        // LBN_SELCHANGE on the user's selection only
    DropDownList,   // combo box list: CBN_SELCHANGE on the user's choice only
    Trackbar,       // horizontal: NM_CUSTOMDRAW on each paint, WM_HSCROLL, NM_RELEASEDCAPTURE
    UpDown,         // arrows for the edit before it: UDN_DELTAPOS
    TabControl,     // tabs with a page area; the tab owner handles clicks
    HotKey,         // key-combination field: EN_CHANGE
};

// Style bits of a row, beyond what the kind implies.
inline constexpr DWORD kCtlHidden = 0x1;     // created hidden
inline constexpr DWORD kCtlDisabled = 0x2;   // created disabled
inline constexpr DWORD kCtlBold = 0x4;       // the dialog font, bold
inline constexpr DWORD kCtlNoWrap = 0x8;     // static text on one line
inline constexpr DWORD kCtlVCenter = 0x10;   // static text centred vertically
inline constexpr DWORD kCtlAutoSize = 0x20;  // size from the text (links): cx, cy may be 0

struct DialogRect {
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
};

struct ControlTemplate {
    int id = 0;
    ControlKind kind = ControlKind::Label;
    const char* text = "";
    DialogRect rect;
    DWORD style = 0;
};

struct DialogTemplate {
    int id = 0;
    const char* caption = "";
    DialogRect rect;  // x, y are ignored for pages; cx, cy size the dialog
    std::span<const ControlTemplate> controls;
};

// The dialog font's base units in pixels.
struct DialogBaseUnits {
    int x = 6;   // average character width
    int y = 13;  // character height
};

// Pixel rectangle of a dialog-unit rectangle, rounded as the platform does.
RECT MapDialogRect(const DialogRect& r, const DialogBaseUnits& units);
int DialogUnitsToPixelsX(int du, const DialogBaseUnits& units);
int DialogUnitsToPixelsY(int du, const DialogBaseUnits& units);

// Every fault of a template, one sentence each: ids used twice (id 0 and
// -1, the platform's "no id", may repeat), controls not wholly inside the
// dialog, empty sizes where the kind needs one. Empty for a sound template.
std::vector<std::string> TemplateProblems(const DialogTemplate& dlg);

// The row of `id`, or nullptr.
const ControlTemplate* FindControl(const DialogTemplate& dlg, int id);

}  // namespace brev
