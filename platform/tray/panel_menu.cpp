#include "platform/tray/panel_menu.h"

#include <algorithm>
#include <set>

namespace brev {

namespace {

// Items without a command of their own (separators, a second item with the
// same command) are numbered past any command's: commands travel in 16 bits.
constexpr std::int32_t kUncommanded = 0x10000;

}  // namespace

std::string PanelMenuLabel(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') {
                out += '&';
                ++i;
            } else if (i + 1 < text.size()) {
                out += '_';
            }
            // A '&' at the very end marks nothing and is dropped, as a menu
            // drops it.
        } else if (c == '_') {
            out += "__";
        } else {
            out += c;
        }
    }
    return out;
}

bool PanelMenu::Ask() {
    if (m_asking) return false;
    m_asking = true;
    return true;
}

bool PanelMenu::Answer(const TrayMenu* menu) {
    m_asking = false;
    std::vector<Entry> entries;
    if (menu) {
        std::set<std::int32_t> used;
        for (std::size_t i = 0; i < menu->items.size(); ++i) {
            const TrayMenuItem& item = menu->items[i];
            auto id = static_cast<std::int32_t>(item.id);
            if (item.separator || item.id == 0 || item.id > 0xFFFF || used.contains(id)) {
                id = kUncommanded + static_cast<std::int32_t>(i);
            }
            used.insert(id);
            entries.push_back({id, item});
        }
    }
    const bool same = std::ranges::equal(entries, m_entries, [](const Entry& a, const Entry& b) {
        return a.id == b.id && a.item == b.item;
    });
    if (same) return false;
    m_entries = std::move(entries);
    ++m_revision;
    return true;
}

std::vector<std::int32_t> PanelMenu::Children() const {
    std::vector<std::int32_t> ids;
    ids.reserve(m_entries.size());
    for (const Entry& e : m_entries) ids.push_back(e.id);
    return ids;
}

const PanelMenu::Entry* PanelMenu::Find(std::int32_t id) const {
    const auto it = std::ranges::find(m_entries, id, &Entry::id);
    return it == m_entries.end() ? nullptr : &*it;
}

bool PanelMenu::Has(std::int32_t id) const { return id == kRoot || Find(id) != nullptr; }

PanelMenuProperties PanelMenu::PropertiesOf(std::int32_t id) const {
    if (id == kRoot) return {{"children-display", std::string("submenu")}};
    const Entry* e = Find(id);
    if (!e) return {};
    if (e->item.separator) return {{"type", std::string("separator")}};
    // What dbusmenu assumes (enabled, visible, no toggle) is left unsaid.
    PanelMenuProperties props{{"label", PanelMenuLabel(e->item.text)}};
    if (!e->item.enabled) props.emplace_back("enabled", false);
    // A checked item shows its mark; an unchecked one shows none, as in
    // the menu the program opens itself.
    if (e->item.checked) {
        props.emplace_back("toggle-type", std::string("checkmark"));
        props.emplace_back("toggle-state", 1);
    }
    return props;
}

std::optional<UINT> PanelMenu::CommandFor(std::int32_t id) const {
    const Entry* e = Find(id);
    if (!e || e->item.separator || !e->item.enabled) return std::nullopt;
    return e->item.id;
}

}  // namespace brev
