#pragma once
// Context menus for unit tests: the open menu is recorded, and a test
// chooses an item by hand; the choice is posted as the real menus post it.

#include <optional>

#include "platform/menu/popup_menu.h"

namespace brev {

class FakePopupMenus final : public IPopupMenus {
public:
    BOOL TrackPopupMenu(const PopupMenu& menu, int x, int y, HWND owner) override;

    // Chooses an item of the open menu, which closes it; FALSE (nothing
    // posted) when no menu is open or the item is missing or greyed.
    BOOL Choose(UINT id);
    void Dismiss() { m_open.reset(); }

    [[nodiscard]] const std::optional<PopupMenu>& Open() const { return m_open; }
    [[nodiscard]] POINT OpenedAt() const { return m_at; }
    int opened = 0;

private:
    std::optional<PopupMenu> m_open;
    POINT m_at;
    HWND m_owner = nullptr;
};

}  // namespace brev
