/*
 * Finds command items by id, searching submenus depth first; the first match in item order wins,
 * and separators and submenus never match.
 */
#include "platform/menu/popup_menu.h"

namespace brev {

namespace {

// One template serves both Find overloads: decltype(&items.front()) makes the result const
// MenuItem* for a const vector and MenuItem* otherwise.
template <class Items>
auto FindIn(Items& items, UINT id) -> decltype(&items.front()) {
    for (auto& item : items) {
        if (item.kind == MenuItem::Kind::Command && item.id == id) return &item;
        if (item.kind == MenuItem::Kind::Submenu) {
            if (auto* found = FindIn(item.items, id)) return found;
        }
    }
    return nullptr;
}

}  // namespace

const MenuItem* PopupMenu::Find(UINT id) const { return FindIn(items, id); }
MenuItem* PopupMenu::Find(UINT id) { return FindIn(items, id); }

}  // namespace brev
