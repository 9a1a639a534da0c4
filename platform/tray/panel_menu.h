#pragma once
// The owner's tray menu as a desktop panel shows it itself, over
// com.canonical.dbusmenu: where no program of ours can open a menu at the
// icon (a Wayland session: a client neither learns where the pointer is nor
// grabs it over another client's panel), the panel draws the menu with its
// own grab, in place, and reports the item chosen.
//
// The owner keeps building its menu when asked, as for a right click: when
// the panel is about to show the menu, the owner is asked (Ask) and its
// answer (Answer) becomes the menu the panel reads. Everything a panel
// names (an item's number) is checked against the menu as it stands, so a
// stale or made-up number does nothing.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/tray/tray_icon.h"

namespace brev {

// One property of a menu item as dbusmenu names it ("label", "enabled",
// "type", "toggle-type", "toggle-state", "children-display").
using PanelMenuValue = std::variant<std::string, bool, int>;
using PanelMenuProperties = std::vector<std::pair<std::string, PanelMenuValue>>;

// A menu text with '&' marking the access key as dbusmenu writes it: '_'
// marks the key, a literal '_' is doubled, "&&" is a literal '&'.
[[nodiscard]] std::string PanelMenuLabel(std::string_view text);

class PanelMenu {
public:
    // The root item, whose children are the menu's items.
    static constexpr std::int32_t kRoot = 0;

    // The panel wants the menu: TRUE when the owner must be asked now, FALSE
    // when it already is and its answer will serve this request too.
    bool Ask();
    [[nodiscard]] bool Asking() const { return m_asking; }
    // The owner's menu (nullptr: it gave none, and the panel shows nothing);
    // ends the request. TRUE when the menu differs from the one before, which
    // starts a new revision.
    bool Answer(const TrayMenu* menu);

    // Counts the menus that differ: a panel holding an older one reads again.
    [[nodiscard]] std::uint32_t Revision() const { return m_revision; }
    // The items' numbers, in the menu's order (the root's children).
    [[nodiscard]] std::vector<std::int32_t> Children() const;
    [[nodiscard]] bool Has(std::int32_t id) const;
    // An item's properties (the root's too); empty for an unknown number.
    [[nodiscard]] PanelMenuProperties PropertiesOf(std::int32_t id) const;
    // The command a click on item `id` sends the owner: nothing for the root,
    // a separator, a disabled item or a number not in the menu.
    [[nodiscard]] std::optional<UINT> CommandFor(std::int32_t id) const;

private:
    struct Entry {
        std::int32_t id = 0;
        TrayMenuItem item;
    };
    [[nodiscard]] const Entry* Find(std::int32_t id) const;

    std::vector<Entry> m_entries;
    std::uint32_t m_revision = 0;
    bool m_asking = false;
};

}  // namespace brev
