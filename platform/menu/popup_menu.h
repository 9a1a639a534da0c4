#pragma once
// Context menus a window opens at a screen point: items with ids, check and
// radio marks, greyed items, separators, one default (bold) item and
// submenus. The choice reaches the owner window as a posted WM_COMMAND
// (wParam = the item's id), so no caller waits inside a menu loop.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/win/types.h"

namespace brev {

struct MenuItem {
    enum class Kind { Command, Separator, Submenu };
    Kind kind = Kind::Command;
    UINT id = 0;
    std::string text;
    bool enabled = true;
    bool checked = false;
    bool radio = false;  // the check shows as a radio mark
    std::vector<MenuItem> items;  // of a submenu

    static MenuItem Command(UINT id, std::string text) { return {Kind::Command, id, std::move(text), true, false, false, {}}; }
    static MenuItem Separator() { return {Kind::Separator, 0, {}, true, false, false, {}}; }
    static MenuItem Submenu(std::string text, std::vector<MenuItem> items) {
        return {Kind::Submenu, 0, std::move(text), true, false, false, std::move(items)};
    }
};

struct PopupMenu {
    std::vector<MenuItem> items;
    UINT defaultItem = 0;  // shown in bold; 0 for none

    // The item with this command id, in any submenu; nullptr if none.
    [[nodiscard]] const MenuItem* Find(UINT id) const;
    [[nodiscard]] MenuItem* Find(UINT id);
};

class IPopupMenus {
public:
    virtual ~IPopupMenus() = default;
    // Opens `menu` with its top-left corner at screen point (x, y) and
    // returns at once; a menu still open is closed first. FALSE when
    // `owner` is no window or the menu has no items.
    virtual BOOL TrackPopupMenu(const PopupMenu& menu, int x, int y, HWND owner) = 0;
};

// QMenu; needs a QApplication on the calling thread. Without a display the
// menu is not shown and nothing is chosen.
std::unique_ptr<IPopupMenus> CreateQtPopupMenus();

}  // namespace brev
