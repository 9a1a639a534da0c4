#pragma once
// The meters' context menu, built from the settings it marks.

#include "platform/menu/popup_menu.h"

namespace brev::meters {

struct MenuMarks {
    int setWinPos = 0;
    int lock = 0;
    int stickTaskbar = 0;
    int autoHide = 0;
    int outputType = 0;
    bool canChangeSkin = true;
};

// The title, "Stay on TOP", "Lock Position", "Stick with Taskbar", the two
// submenus, "Change Skin..." (the default item) and "Close", with check
// marks from `marks`: "Lock Position" is checked while the meters cannot be
// moved (Lock 0), and a Visual Type radio mark only for OutputType 0 or 1.
PopupMenu BuildMetersMenu(const MenuMarks& marks);

}  // namespace brev::meters
