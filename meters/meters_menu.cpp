/*
 * Builds the meters' context menu as plain data from a MenuMarks snapshot. Two small helpers make
 * checked and radio command items, and BuildMetersMenu lays out the title, the toggles, two
 * submenus, the skin command and Close; showing the menu and acting on its commands is left to the
 * caller.
 */
#include "meters/meters_menu.h"

#include "meters/meters_texts.h"
#include "meters/skin/meter_skin_keys.h"

namespace brev::meters {

namespace {

MenuItem Checked(UINT id, const char* text, bool checked) {
    MenuItem item = MenuItem::Command(id, text);
    item.checked = checked;
    return item;
}

// Radio builds on Checked, so the check state is set the same way and only the radio flag is
// added.
MenuItem Radio(UINT id, const char* text, bool checked) {
    MenuItem item = Checked(id, text, checked);
    item.radio = true;
    return item;
}

}  // namespace

PopupMenu BuildMetersMenu(const MenuMarks& marks) {
    MenuItem title = MenuItem::Command(ID_METERS_TITLE, kMenuTitle);
    // The title is disabled: it shows the program's name but cannot be picked as a command.
    title.enabled = false;
    MenuItem changeSkin = MenuItem::Command(ID_CHANGE_SKIN, kMenuChangeSkin);
    // Disabled when canChangeSkin is false, yet it still stays the menu's default item below.
    changeSkin.enabled = marks.canChangeSkin;

    PopupMenu menu;
    menu.items = {
        title,
        MenuItem::Separator(),
        Checked(ID_STAY_ON_TOP, kMenuStayOnTop, marks.setWinPos != 0),
        Checked(ID_LOCK_POSITION, kMenuLockPosition, marks.lock == 0),
        Checked(ID_STICK_TASKBAR, kMenuStickTaskbar, marks.stickTaskbar != 0),
        MenuItem::Separator(),
        MenuItem::Submenu(kMenuAutoHide, {Checked(ID_FADE_WHEN_SILENT, kMenuFadeWhenSilent, marks.autoHide != 0)}),
        MenuItem::Submenu(kMenuVisualType, {Radio(ID_STEREO_CHANNELS, kMenuStereo, marks.outputType == kOutputStereo),
                                            Radio(ID_PEAK_OUTPUT, kMenuPeakOutput, marks.outputType == kOutputPeak)}),
        MenuItem::Separator(),
        changeSkin,
        MenuItem::Separator(),
        MenuItem::Command(ID_CLOSE, kMenuClose),
    };
    menu.defaultItem = ID_CHANGE_SKIN;
    return menu;
}

}  // namespace brev::meters
