/*
 * Test menus keep a copy of the menu last opened; Choose looks the id up through PopupMenu::Find
 * and, when it finds an enabled item, closes the menu and posts WM_COMMAND to the owner given to
 * TrackPopupMenu.
 */
#include "platform/menu/fake_popup_menu.h"

#include "platform/window/wnd.h"

namespace brev {

BOOL FakePopupMenus::TrackPopupMenu(const PopupMenu& menu, int x, int y, HWND owner) {
    if (!IsWindow(owner) || menu.items.empty()) return FALSE;
    m_open = menu;
    m_at = {x, y};
    m_owner = owner;
    ++opened;
    return TRUE;
}

BOOL FakePopupMenus::Choose(UINT id) {
    if (!m_open) return FALSE;
    const MenuItem* item = m_open->Find(id);
    if (!item || !item->enabled) return FALSE;
    m_open.reset();
    return PostMessage(m_owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
}

}  // namespace brev
