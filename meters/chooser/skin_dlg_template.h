#pragma once
// The skin chooser's dialog template: every control with its id, kind, text
// and place in dialog units, as its resource lists them.

#include "common/dialog/dialog_template.h"

namespace brev::meters {

inline constexpr int IDD_SKIN_DLG = 134;
inline constexpr int IDC_SKIN_LIST = 1000;
inline constexpr int IDC_SKIN_WEBSITE = 1001;
inline constexpr int IDC_SKIN_EMAIL = 1002;
inline constexpr int IDC_DONATE_LINK = 1003;
inline constexpr int IDC_GLASS_MARKER = 1004;  // what lies inside it is kept out of the glass
inline constexpr int IDC_PREVIEW_FRAME = 1005;
inline constexpr int IDC_PREVIEW_LABEL = 1006;
inline constexpr int IDC_SKIN_DESCRIPTION = 1007;
inline constexpr int IDC_SELECT_LABEL = 1008;
inline constexpr int IDC_ABOUT_LABEL = 1009;

// The list's height is that of its open list, kept inside the dialog;
// closed it is one line high.
inline constexpr ControlTemplate kSkinDlgControls[] = {
    {1, ControlKind::DefPushButton, "OK", {154, 256, 60, 18}},
    {2, ControlKind::PushButton, "Cancel", {93, 256, 59, 18}},
    {IDC_SKIN_LIST, ControlKind::DropDownList, "", {53, 142, 131, 120}},
    {IDC_SKIN_DESCRIPTION, ControlKind::HistoryEdit, "", {55, 178, 121, 50}},
    {IDC_SKIN_WEBSITE, ControlKind::Link, "Skin Author Website", {42, 233, 66, 8}},
    {IDC_SKIN_EMAIL, ControlKind::Link, "Skin Author Email", {127, 233, 56, 8}},
    {IDC_DONATE_LINK, ControlKind::Link, "Donate Brevilune", {22, 260, 62, 8}},
    {IDC_GLASS_MARKER, ControlKind::GroupBox, "", {7, 122, 209, 127}, kCtlHidden},
    {IDC_PREVIEW_FRAME, ControlKind::Frame, "", {42, 17, 140, 97}, kCtlHidden},
    {IDC_PREVIEW_LABEL, ControlKind::Label, "Preview", {95, 7, 26, 8}},
    {IDC_SELECT_LABEL, ControlKind::CenterLabel, "Select Theme", {79, 132, 60, 8}},
    {IDC_ABOUT_LABEL, ControlKind::CenterLabel, "About Theme", {79, 168, 60, 8}},
};

inline constexpr DialogTemplate kSkinDlg{IDD_SKIN_DLG, "Change Skin", {0, 0, 223, 278}, kSkinDlgControls};

// The two pictures beside the list and the description (no control of
// their own: the dialog paints them), in dialog units.
inline constexpr DialogRect kThemeIconPlace{22, 139, 21, 20};
inline constexpr DialogRect kAboutIconPlace{22, 183, 21, 20};

}  // namespace brev::meters
