/*
 * Describes the settings program's window and its eight pages as constant tables: each
 * `ControlTemplate` row gives one control its id, kind, text, rectangle and flags, and each
 * `DialogTemplate` ties a table to its template number, title and rectangle. The named ids belong
 * to the template whose section declares them. Numbers repeat across sections: 1043 is the fade
 * speed list on Home and the About Skin label on Appearance. Two macros stamp out the repeated
 * rows. A hotkey row is nine controls, and a CD/DVD row adds a drive list in front of it. Both
 * macros are undefined once their last table is built, so they do not reach files that include
 * this header.
 */
#pragma once
// Every dialog template of the settings program, one table each: control id,
// kind, text, and place and size in dialog units. The window's template
// (102) keeps the places it was designed with; the pages are laid out on a
// 292 × 168 grid that fills the tab control's page area.

#include "common/dialog/dialog_template.h"

namespace brev::settings_ui {

// Template 102: the window.
inline constexpr int IDC_APPLY = 1001;
inline constexpr int IDC_TAB = 1003;
inline constexpr int IDC_DONATE_LINK = 1056;
inline constexpr int IDC_EMAIL_LINK = 1057;
inline constexpr int IDC_HOMEPAGE_LINK = 1058;
// A hidden group box that frames the tab control. It spans 16..328 across and 63..271 down, which
// encloses the tab's 22..320 and 72..264 by 6 to 9 units on each side.
inline constexpr int IDC_GLASS_MARKER = 1000;
// Hidden, like the glass marker, so it draws nothing of its own. Its rectangle of 19..79 across
// and 276..297 down sits among the links at the window's foot.
inline constexpr int IDC_FOOTER_AREA = 1066;

// Ids 1 and 2 are the standard OK and Cancel ids. These two buttons have no size and are hidden
// and disabled, so the user can neither see nor click them. Links give 0 × 0 and `kCtlAutoSize`,
// which leaves their size to be worked out from their text.
inline constexpr ControlTemplate kSettingsWindowControls[] = {
    {IDC_APPLY, ControlKind::PushButton, "&Apply", {260, 279, 67, 23}},
    {IDC_TAB, ControlKind::TabControl, "", {22, 72, 298, 192}},
    {1, ControlKind::PushButton, "Button1", {0, 0, 0, 0}, kCtlHidden | kCtlDisabled},
    {2, ControlKind::PushButton, "Button1", {0, 0, 0, 0}, kCtlHidden | kCtlDisabled},
    {IDC_DONATE_LINK, ControlKind::Link, "Donate Brevilune", {18, 296, 0, 0}, kCtlAutoSize},
    {IDC_EMAIL_LINK, ControlKind::Link, "Send a email to Author", {129, 291, 0, 0}, kCtlAutoSize},
    {IDC_HOMEPAGE_LINK, ControlKind::Link, "Visit Brevilune's Homepage", {122, 281, 0, 0}, kCtlAutoSize},
    {IDC_GLASS_MARKER, ControlKind::GroupBox, "", {16, 63, 312, 208}, kCtlHidden},
    {IDC_FOOTER_AREA, ControlKind::Frame, "", {19, 276, 60, 21}, kCtlHidden},
};
// The window is 347 × 311 units. The Apply button ends at 260 + 67 = 327 across and 279 + 23 = 302
// down, inside that size.
inline constexpr DialogTemplate kSettingsWindow{102, "Brevilune Settings", {0, 0, 347, 311}, kSettingsWindowControls};

// The pages' common size.
inline constexpr DialogRect kPageRect{0, 0, 292, 168};

// Template 129: Home.
inline constexpr int IDC_WINDOW_LEVEL = 1004;
inline constexpr int IDC_OPACITY = 1005;
inline constexpr int IDC_SHOW_TIME = 1006;
inline constexpr int IDC_AUTO_START = 1008;
inline constexpr int IDC_USE_FADE = 1009;
inline constexpr int IDC_SYNC_METERS = 1010;
inline constexpr int IDC_FADE_SPEED = 1043;
inline constexpr int IDC_NOTIFY_VOLUME = 1063;
inline constexpr int IDC_NOTIFY_GROUP = 1064;
inline constexpr int IDC_NOTIFY_BRIGHT = 1065;
inline constexpr int IDC_NOTIFY_USB = 1066;
inline constexpr int IDC_NOTIFY_BATTERY = 1067;
inline constexpr int IDC_NOTIFY_DVD = 1068;
inline constexpr int IDC_NOTIFY_POWER = 1069;

// Labels take the column 10..72 and their controls begin at 76. Each trackbar has an end label on
// either side: a right-aligned one at 70..92, the bar at 96..246 and a left-aligned one at
// 250..278. A drop-down list's height (80, 60) is far taller than its row, so it also covers the
// list while open. The six notification boxes form a 3 × 2 grid at x 20, 106 and 192 inside the
// group box at 10..280.
inline constexpr ControlTemplate kHomeControls[] = {
    {-1, ControlKind::Label, "Level of Window:", {10, 11, 62, 10}, kCtlNoWrap},
    {IDC_WINDOW_LEVEL, ControlKind::DropDownList, "", {76, 8, 200, 80}},
    {-1, ControlKind::Label, "Fade Speed:", {10, 31, 62, 10}, kCtlNoWrap},
    {IDC_FADE_SPEED, ControlKind::DropDownList, "", {76, 28, 80, 60}},
    {IDC_USE_FADE, ControlKind::CheckBox, "Use Fade-In Effect.", {170, 30, 106, 10}},
    {-1, ControlKind::Label, "Opacity:", {10, 52, 62, 10}, kCtlNoWrap},
    {-1, ControlKind::RightLabel, "10%", {70, 52, 22, 10}, kCtlNoWrap},
    {IDC_OPACITY, ControlKind::Trackbar, "", {96, 48, 150, 18}},
    {-1, ControlKind::Label, "100%", {250, 52, 28, 10}, kCtlNoWrap},
    {-1, ControlKind::Label, "Show/Hide Time:", {10, 74, 62, 10}, kCtlNoWrap},
    {-1, ControlKind::RightLabel, "Fast", {70, 74, 22, 10}, kCtlNoWrap},
    {IDC_SHOW_TIME, ControlKind::Trackbar, "", {96, 70, 150, 18}},
    {-1, ControlKind::Label, "Slow", {250, 74, 28, 10}, kCtlNoWrap},
    {IDC_NOTIFY_GROUP, ControlKind::GroupBox, "Show Notifications for", {10, 94, 270, 42}},
    {IDC_NOTIFY_VOLUME, ControlKind::CheckBox, "Volume", {20, 107, 80, 10}},
    {IDC_NOTIFY_BRIGHT, ControlKind::CheckBox, "Brightness", {106, 107, 80, 10}},
    {IDC_NOTIFY_USB, ControlKind::CheckBox, "USB Plug In/Out", {192, 107, 84, 10}},
    {IDC_NOTIFY_BATTERY, ControlKind::CheckBox, "Battery", {20, 120, 80, 10}},
    {IDC_NOTIFY_DVD, ControlKind::CheckBox, "CD/DVD", {106, 120, 80, 10}},
    {IDC_NOTIFY_POWER, ControlKind::CheckBox, "Power Switch", {192, 120, 84, 10}},
    {IDC_SYNC_METERS, ControlKind::CheckBox, "Sync Brev Meters with Brev.", {10, 146, 134, 10}},
    {IDC_AUTO_START, ControlKind::CheckBox, "Auto Load when Windows Start.", {146, 146, 134, 10}},
};
inline constexpr DialogTemplate kHomePage{129, "", kPageRect, kHomeControls};

// Template 136: Appearance.
inline constexpr int IDC_POS_CENTER = 1036;
inline constexpr int IDC_POS_BOTTOM_LEFT = 1037;
inline constexpr int IDC_POS_BOTTOM_RIGHT = 1038;
inline constexpr int IDC_POS_TOP_LEFT = 1039;
inline constexpr int IDC_SKINS_LABEL = 1040;
inline constexpr int IDC_POSITION_GROUP = 1041;
inline constexpr int IDC_POS_TOP_RIGHT = 1042;
inline constexpr int IDC_ABOUT_SKIN_LABEL = 1043;
inline constexpr int IDC_SKIN_LIST = 1044;
inline constexpr int IDC_SKIN_DESCRIPTION = 1047;
inline constexpr int IDC_PLAY_SOUNDS = 1009;
inline constexpr int IDC_PREVIEW_FRAME = 1011;
inline constexpr int IDC_SKIN_WEBSITE = 1051;
inline constexpr int IDC_SKIN_EMAIL = 1052;
inline constexpr int IDC_PREVIEW_LABEL = 1058;

// The five position radio buttons sit in the group box at 168..286. Center is 44 wide at x 205, so
// its middle is 205 + 22 = 227, the same as the box's (168 + 286) / 2 = 227. The other four form
// its corners. Play Skin Sounds sits at y 156, below the group's bottom edge at 95 + 56 = 151.
// Both skin links start disabled.
inline constexpr ControlTemplate kAppearanceControls[] = {
    {IDC_SKINS_LABEL, ControlKind::Label, "Installed Skins:", {10, 6, 120, 10}, kCtlNoWrap},
    {IDC_SKIN_LIST, ControlKind::ListBox, "", {10, 17, 146, 66}},
    {IDC_PREVIEW_LABEL, ControlKind::Label, "Skin Preview:", {168, 6, 110, 10}, kCtlNoWrap},
    {IDC_PREVIEW_FRAME, ControlKind::Frame, "", {168, 17, 110, 74}},
    {IDC_ABOUT_SKIN_LABEL, ControlKind::Label, "About Skin:", {10, 88, 120, 10}, kCtlNoWrap},
    {IDC_SKIN_DESCRIPTION, ControlKind::HistoryEdit, "", {10, 99, 146, 46}},
    {IDC_SKIN_WEBSITE, ControlKind::Link, "Skin Author Webpage", {10, 147, 0, 0}, kCtlAutoSize | kCtlDisabled},
    {IDC_SKIN_EMAIL, ControlKind::Link, "Skin Author Email", {96, 147, 0, 0}, kCtlAutoSize | kCtlDisabled},
    {IDC_PLAY_SOUNDS, ControlKind::CheckBox, "Play Skin Sounds", {168, 156, 110, 10}},
    {IDC_POSITION_GROUP, ControlKind::GroupBox, "Position On-Screen", {168, 95, 118, 56}},
    {IDC_POS_TOP_LEFT, ControlKind::RadioButton, "Top Left", {173, 107, 54, 10}},
    {IDC_POS_TOP_RIGHT, ControlKind::RadioButton, "Top Right", {230, 107, 54, 10}},
    {IDC_POS_CENTER, ControlKind::RadioButton, "Center", {205, 119, 44, 10}},
    {IDC_POS_BOTTOM_LEFT, ControlKind::RadioButton, "Bottom Left", {173, 132, 54, 10}},
    {IDC_POS_BOTTOM_RIGHT, ControlKind::RadioButton, "Bottom Right", {230, 132, 54, 10}},
};
inline constexpr DialogTemplate kAppearancePage{136, "", kPageRect, kAppearanceControls};

// Template 135: About.
inline constexpr int IDC_ABOUT_TITLE = 1059;
inline constexpr int IDC_ABOUT_THANKS = 1060;
inline constexpr int IDC_ABOUT_SUBTITLE = 1061;
inline constexpr int IDC_ABOUT_DEVELOPER = 1063;
inline constexpr int IDC_ABOUT_DEVELOPER_LINK = 1064;
inline constexpr int IDC_ABOUT_CREDIT1 = 1065;
inline constexpr int IDC_ABOUT_CREDIT2 = 1066;
inline constexpr int IDC_ABOUT_CREDIT3 = 1067;
inline constexpr int IDC_ABOUT_CREDIT4 = 1068;
inline constexpr int IDC_ABOUT_CREDIT_LINK = 1069;
inline constexpr int IDC_ABOUT_ICON = 1070;

// Every label and link here has empty text in the template, so anything they show must be set
// after the page is made. The four credit lines are 13 units apart, from y 80 to y 119, inside the
// group box that runs from 66 to 158.
inline constexpr ControlTemplate kAboutControls[] = {
    {IDC_ABOUT_ICON, ControlKind::Frame, "", {12, 10, 42, 42}},
    {IDC_ABOUT_TITLE, ControlKind::Label, "", {64, 12, 216, 14}, kCtlNoWrap},
    {IDC_ABOUT_SUBTITLE, ControlKind::Label, "", {64, 29, 216, 10}, kCtlNoWrap},
    {IDC_ABOUT_DEVELOPER, ControlKind::Label, "", {64, 43, 130, 10}, kCtlNoWrap},
    {IDC_ABOUT_DEVELOPER_LINK, ControlKind::Link, "", {196, 43, 0, 0}, kCtlAutoSize},
    {IDC_ABOUT_THANKS, ControlKind::GroupBox, "Special Thanks to:", {10, 66, 272, 92}},
    {IDC_ABOUT_CREDIT1, ControlKind::Label, "", {22, 80, 250, 10}, kCtlNoWrap},
    {IDC_ABOUT_CREDIT2, ControlKind::Label, "", {22, 93, 250, 10}, kCtlNoWrap},
    {IDC_ABOUT_CREDIT3, ControlKind::Label, "", {22, 106, 250, 10}, kCtlNoWrap},
    {IDC_ABOUT_CREDIT4, ControlKind::Label, "", {22, 119, 250, 10}, kCtlNoWrap},
    {IDC_ABOUT_CREDIT_LINK, ControlKind::Link, "", {22, 137, 0, 0}, kCtlAutoSize},
};
inline constexpr DialogTemplate kAboutPage{135, "", kPageRect, kAboutControls};

// A hotkey row: its label, WIN + CTRL + ALT + SHIFT + the key field, and a
// note that shows when the combination is held by another program. The
// check boxes begin at `x`.
#define BREV_HOTKEY_ROW(label, labelWidth, y, x, win, ctrl, alt, shift, field, note)        \
    {-1, ControlKind::Label, label, {8, (y) + 2, labelWidth, 10}, kCtlNoWrap},              \
    {win, ControlKind::CheckBox, "WIN", {(x), (y) + 1, 27, 10}},                             \
    {-1, ControlKind::CenterLabel, "+", {(x) + 27, (y) + 2, 5, 10}, kCtlNoWrap},            \
    {ctrl, ControlKind::CheckBox, "CTRL", {(x) + 32, (y) + 1, 29, 10}},                      \
    {-1, ControlKind::CenterLabel, "+", {(x) + 61, (y) + 2, 5, 10}, kCtlNoWrap},            \
    {alt, ControlKind::CheckBox, "ALT", {(x) + 66, (y) + 1, 24, 10}},                        \
    {-1, ControlKind::CenterLabel, "+", {(x) + 90, (y) + 2, 5, 10}, kCtlNoWrap},            \
    {shift, ControlKind::CheckBox, "SHIFT", {(x) + 95, (y) + 1, 31, 10}},                    \
    {-1, ControlKind::CenterLabel, "+", {(x) + 126, (y) + 2, 5, 10}, kCtlNoWrap},           \
    {field, ControlKind::HotKey, "", {(x) + 131, (y), 58, 13}},                              \
    {note, ControlKind::Label, "in use", {(x) + 191, (y) + 2, 24, 10}, kCtlNoWrap | kCtlHidden}

// The Brightness, Power Mode, CD/DVD and Sound tables each use this one id for their update
// button. Each of those buttons sits at x 201, which is a hotkey row's key field at x + 131 when x
// is 70, so the button lines up under the fields.
inline constexpr int IDC_UPDATE_HOTKEYS = 1049;

// Template 132: Brightness.
inline constexpr int IDC_BRIGHT_HEADING = 1044;
inline constexpr int IDC_BRIGHT_TICK_LABEL = 1045;
inline constexpr int IDC_BRIGHT_GROUP = 1046;
inline constexpr int IDC_BRIGHT_TRACKBAR = 1006;
inline constexpr int IDC_BRIGHT_RESTORE = 1019;
inline constexpr int IDC_BRIGHT_TICK = 1020;
// The up-down control is placed at x 184, the right edge of the edit field (158 + 26), so the two
// touch.
inline constexpr int IDC_BRIGHT_TICK_SPIN = 1021;
// How the brightness is set: [Settings] BrightnessMethod.
inline constexpr int IDC_BRIGHT_METHOD = 1105;

// Traced for x = 70: WIN spans 70..97, CTRL 102..131, ALT 136..160, SHIFT 165..196, the key field
// 201..259 and the "in use" note 261..285, all inside the 292-unit page. The check boxes sit one
// unit and the labels two units below the row's y, which lines their text up with the 13-unit-high
// field. Rows are 16 units apart, at y 20, 36 and 52.
inline constexpr ControlTemplate kBrightnessControls[] = {
    {IDC_BRIGHT_HEADING, ControlKind::Label, "Select the Hotkeys to Increase/Decrease the Brightness Level:",
     {8, 6, 276, 10}, kCtlNoWrap},
    BREV_HOTKEY_ROW("Brightness UP:", 62, 20, 70, 1022, 1007, 1010, 1013, 1016, 1101),
    BREV_HOTKEY_ROW("Brightness Down:", 62, 36, 70, 1023, 1008, 1011, 1014, 1017, 1102),
    BREV_HOTKEY_ROW("Brightness Default:", 62, 52, 70, 1024, 1009, 1012, 1015, 1018, 1103),
    {IDC_UPDATE_HOTKEYS, ControlKind::PushButton, "Update HotKeys", {201, 68, 58, 14}},
    {IDC_BRIGHT_TICK_LABEL, ControlKind::Label, "Increase/Decrease Brightness Level by:", {8, 89, 148, 10}, kCtlNoWrap},
    {IDC_BRIGHT_TICK, ControlKind::Edit, "", {158, 87, 26, 12}},
    {IDC_BRIGHT_TICK_SPIN, ControlKind::UpDown, "", {184, 87, 10, 12}},
    {-1, ControlKind::Label, "Points", {200, 89, 40, 10}, kCtlNoWrap},
    {IDC_BRIGHT_GROUP, ControlKind::GroupBox, "Set Default Level of Brightness", {8, 104, 276, 62}},
    {IDC_BRIGHT_TRACKBAR, ControlKind::Trackbar, "", {16, 117, 260, 16}},
    {-1, ControlKind::Label, "Dimmer", {18, 134, 50, 10}, kCtlNoWrap},
    {-1, ControlKind::CenterLabel, "Default", {121, 134, 50, 10}, kCtlNoWrap},
    {-1, ControlKind::RightLabel, "Brighter", {224, 134, 50, 10}, kCtlNoWrap},
    {-1, ControlKind::Label, "Method:", {18, 150, 32, 10}, kCtlNoWrap},
    {IDC_BRIGHT_METHOD, ControlKind::DropDownList, "", {52, 148, 120, 16}},
    {IDC_BRIGHT_RESTORE, ControlKind::PushButton, "Restore Default", {212, 148, 64, 14}},
};
// The three labels under the trackbar are placed left, middle and right. Default spans 121..171,
// whose middle, 146, is also the middle of the bar's 16..276. Dimmer and Brighter start and end 2
// units inside the bar's ends.
inline constexpr DialogTemplate kBrightnessPage{132, "", kPageRect, kBrightnessControls};

// Template 139: Power Mode.
inline constexpr int IDC_POWER_HEADING = 1031;
inline constexpr int IDC_IDLE_LABEL = 1036;
inline constexpr int IDC_POWER_GROUP = 1056;
inline constexpr int IDC_POWER_ACTION = 1057;
inline constexpr int IDC_IDLE_TIMER = 1023;
inline constexpr int IDC_IDLE_SPIN = 1035;

// With a single hotkey row at y 20, the update button moves up to y 36, the spot a second row
// would take. The idle edit and its up-down control touch at x 206.
inline constexpr ControlTemplate kPowerModeControls[] = {
    {IDC_POWER_HEADING, ControlKind::Label, "Choose the Hotkey to perform selected action:", {8, 6, 276, 10}, kCtlNoWrap},
    BREV_HOTKEY_ROW("Hotkey for Action:", 62, 20, 70, 1024, 1025, 1026, 1027, 1028, 1104),
    {IDC_UPDATE_HOTKEYS, ControlKind::PushButton, "Update HotKey", {201, 36, 58, 14}},
    {IDC_POWER_GROUP, ControlKind::GroupBox, "Power features", {8, 58, 276, 62}},
    {-1, ControlKind::Label, "Action:", {18, 74, 60, 10}, kCtlNoWrap},
    {IDC_POWER_ACTION, ControlKind::DropDownList, "", {80, 72, 110, 90}},
    {IDC_IDLE_LABEL, ControlKind::Label, "Idle Time before Performing selected Action:", {18, 96, 160, 10}, kCtlNoWrap},
    {IDC_IDLE_TIMER, ControlKind::Edit, "", {180, 94, 26, 12}},
    {IDC_IDLE_SPIN, ControlKind::UpDown, "", {206, 94, 10, 12}},
    {-1, ControlKind::Label, "Seconds", {222, 96, 50, 10}, kCtlNoWrap},
};
inline constexpr DialogTemplate kPowerModePage{139, "", kPageRect, kPowerModeControls};

// Template 140: USB Detection.
inline constexpr int IDC_HW_MEDIA = 1030;
inline constexpr int IDC_HW_NET = 1031;
inline constexpr int IDC_HW_COM = 1032;
inline constexpr int IDC_HW_ALL = 1033;
inline constexpr int IDC_HW_GROUP = 1034;

// The four check boxes are 16 units apart, at y 26 to 74. The group box ends at 8 + 86 = 94, just
// below the last one.
inline constexpr ControlTemplate kUsbControls[] = {
    {IDC_HW_GROUP, ControlKind::GroupBox, "Select the Type of Hardware Notifications you want", {8, 8, 276, 86}},
    {IDC_HW_MEDIA, ControlKind::CheckBox, "Removable Media (like Mass Storage, CD/DVD...etc)", {20, 26, 256, 10}},
    {IDC_HW_NET, ControlKind::CheckBox, "Removable Network Cards", {20, 42, 256, 10}},
    {IDC_HW_COM, ControlKind::CheckBox, "Communication Devices(like BlueTooth...etc)", {20, 58, 256, 10}},
    {IDC_HW_ALL, ControlKind::CheckBox, "All Type of Hardware Notifications (No Filter)", {20, 74, 256, 10}},
};
inline constexpr DialogTemplate kUsbPage{140, "", kPageRect, kUsbControls};

// Template 133: CD/DVD. Each row: its number, the drive, the hotkey.
inline constexpr int IDC_CD_HEADING = 1047;
inline constexpr int IDC_CD_TIME_LABEL = 1048;
inline constexpr int IDC_CD_TIME = 1034;
inline constexpr int IDC_CD_TIME_SPIN = 1035;

// The row's label is only 9 units wide (8..17) and holds its number. The drive list fills 18..66,
// and the hotkey check boxes begin at 70 as on the other pages. The list's height of 60 also
// covers its opened entries.
#define BREV_CD_ROW(label, y, drive, win, ctrl, alt, shift, field, note) \
    {drive, ControlKind::DropDownList, "", {18, (y), 48, 60}},            \
    BREV_HOTKEY_ROW(label, 9, y, 70, win, ctrl, alt, shift, field, note)

// Five rows at y 20 to 84 put the update button at 100. No fixed step leads from one row's ids to
// the next's: the drive lists go 1012, 1016, 1020, 1024, then 1029. So any code that walks the
// rows has to list their ids instead of computing them.
inline constexpr ControlTemplate kCdDvdControls[] = {
    {IDC_CD_HEADING, ControlKind::Label, "Select the CD/DVD Drive's Hotkey to Load/Unload Door:", {8, 6, 276, 10},
     kCtlNoWrap},
    BREV_CD_ROW("1:", 20, 1012, 1036, 1014, 1015, 1009, 1013, 1105),
    BREV_CD_ROW("2:", 36, 1016, 1038, 1017, 1018, 1010, 1019, 1106),
    BREV_CD_ROW("3:", 52, 1020, 1039, 1021, 1022, 1011, 1023, 1107),
    BREV_CD_ROW("4:", 68, 1024, 1040, 1025, 1026, 1027, 1028, 1108),
    BREV_CD_ROW("5:", 84, 1029, 1041, 1030, 1031, 1032, 1033, 1109),
    {IDC_UPDATE_HOTKEYS, ControlKind::PushButton, "Update HotKeys", {201, 100, 58, 14}},
    {IDC_CD_TIME_LABEL, ControlKind::Label, "CD/DVD Auto Door Close Time:", {8, 124, 120, 10}, kCtlNoWrap},
    {IDC_CD_TIME, ControlKind::Edit, "", {130, 122, 26, 12}},
    {IDC_CD_TIME_SPIN, ControlKind::UpDown, "", {156, 122, 10, 12}},
    {-1, ControlKind::Label, "Seconds", {172, 124, 50, 10}, kCtlNoWrap},
};
// 1105, the note of row 1 here, is also the Brightness method list. They never meet, because each
// belongs to its own template.
inline constexpr DialogTemplate kCdDvdPage{133, "", kPageRect, kCdDvdControls};

#undef BREV_CD_ROW

// Template 134: Sound.
inline constexpr int IDC_CUSTOM_MIXER = 1007;
inline constexpr int IDC_VOL_STEP = 1037;
inline constexpr int IDC_VOL_STEP_SPIN = 1038;
inline constexpr int IDC_MIXER_NAME = 1039;
inline constexpr int IDC_MIXER_BROWSE = 1040;
inline constexpr int IDC_MIXER_RUN = 1041;
inline constexpr int IDC_SOUND_HEADING = 1053;
inline constexpr int IDC_VOL_STEP_LABEL = 1054;
inline constexpr int IDC_MIXER_RUN_LABEL = 1055;
inline constexpr int IDC_MIXER_CHOSEN = 1110;
// Shown where the desktop gives programs no global keys.
inline constexpr int IDC_SOUND_DESKTOP_KEYS = 1114;

// The hidden desktop note fills 8..198 across and 66..84 down. That space lies beside the update
// button (201..259 at y 68) and above the volume-step line at y 89. Its text breaks onto two lines
// at the `\n`. The Browse button starts disabled.
inline constexpr ControlTemplate kSoundControls[] = {
    {IDC_SOUND_HEADING, ControlKind::Label, "Select the Hotkeys to Increase/Decrease the Volume Level:", {8, 6, 276, 10},
     kCtlNoWrap},
    BREV_HOTKEY_ROW("Volume UP:", 62, 20, 70, 1050, 1045, 1046, 1047, 1048, 1111),
    BREV_HOTKEY_ROW("Volume Down:", 62, 36, 70, 1051, 1029, 1030, 1031, 1032, 1112),
    BREV_HOTKEY_ROW("Mute:", 62, 52, 70, 1052, 1033, 1034, 1035, 1036, 1113),
    {IDC_UPDATE_HOTKEYS, ControlKind::PushButton, "Update HotKeys", {201, 68, 58, 14}},
    {IDC_SOUND_DESKTOP_KEYS, ControlKind::Label,
     "This desktop takes no keys from programs: bind them in its own\nsettings to BrevVolCtrl -KEY VOLUP, -KEY VOLDN, -KEY MUTE",
     {8, 66, 190, 18}, kCtlHidden},
    {IDC_VOL_STEP_LABEL, ControlKind::Label, "Level of Volume to Increase and Decrease:", {8, 89, 156, 10}, kCtlNoWrap},
    {IDC_VOL_STEP, ControlKind::Edit, "", {166, 87, 26, 12}},
    {IDC_VOL_STEP_SPIN, ControlKind::UpDown, "", {192, 87, 10, 12}},
    {-1, ControlKind::Label, "Points", {208, 89, 40, 10}, kCtlNoWrap},
    {IDC_CUSTOM_MIXER, ControlKind::CheckBox, "Use Custom Mixer", {8, 106, 120, 10}},
    {-1, ControlKind::Label, "Select your Custom Mixer:", {8, 120, 120, 10}, kCtlNoWrap},
    {IDC_MIXER_NAME, ControlKind::Edit, "", {8, 131, 196, 13}},
    {IDC_MIXER_BROWSE, ControlKind::PushButton, "Browse...", {208, 130, 52, 14}, kCtlDisabled},
    {IDC_MIXER_RUN_LABEL, ControlKind::Label, "Execute Mixer:", {8, 152, 62, 10}, kCtlNoWrap},
    {IDC_MIXER_RUN, ControlKind::PushButton, ">", {70, 150, 20, 14}},
    {IDC_MIXER_CHOSEN, ControlKind::Label, "", {96, 152, 188, 10}, kCtlNoWrap},
};
inline constexpr DialogTemplate kSoundPage{134, "", kPageRect, kSoundControls};

#undef BREV_HOTKEY_ROW

}  // namespace brev::settings_ui
