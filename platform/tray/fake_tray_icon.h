#pragma once
// A notification area for unit tests: icons, tooltips and menus are recorded,
// and a test clicks the icon or chooses a menu item by hand. Deliveries go
// through the same sequence and posting rules as the real backend.

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/tray/tray_clicks.h"
#include "platform/tray/tray_icon.h"

namespace brev {

class FakeTrayIcon final : public ITrayIcon {
public:
    struct Shown {
        UINT callbackMessage = 0;
        TrayIconImage icon;
        std::string tip;
    };
    enum class Call { Add, Modify, Delete, ShowMenu };

    BOOL Add(const TrayIconData& data) override;
    BOOL Modify(const TrayIconData& data) override;
    BOOL Delete(HWND hwnd, UINT id) override;
    BOOL ShowMenu(HWND owner, const TrayMenu& menu) override;
    [[nodiscard]] std::optional<POINT> LastClickPoint() const override { return clickPoint; }
    // What LastClickPoint answers.
    std::optional<POINT> clickPoint;

    // The user's actions on an icon; FALSE when no such icon is shown.
    BOOL Click(HWND hwnd, UINT id);
    BOOL DoubleClick(HWND hwnd, UINT id);
    BOOL ContextRequest(HWND hwnd, UINT id);
    BOOL MiddleClick(HWND hwnd, UINT id);
    // The wheel turned by `delta` (WHEEL_DELTA a notch; high-resolution
    // wheels report less); whole notches reach the owner.
    BOOL Wheel(HWND hwnd, UINT id, int delta);
    // Chooses an item of the open menu, which closes it; FALSE (and nothing
    // posted) when no menu is open or the item is missing, a separator or
    // disabled - a disabled item cannot be chosen and leaves the menu open.
    BOOL ChooseMenuItem(UINT id);
    void DismissMenu() { m_openMenu.reset(); }

    [[nodiscard]] std::optional<Shown> Icon(HWND hwnd, UINT id) const;
    [[nodiscard]] std::size_t IconCount() const { return m_icons.size(); }
    [[nodiscard]] const std::optional<TrayMenu>& OpenMenu() const { return m_openMenu; }
    [[nodiscard]] const std::vector<Call>& Calls() const { return m_calls; }

private:
    using Key = std::pair<HWND, UINT>;
    BOOL Activate(HWND hwnd, UINT id, TrayActivation activation);

    std::map<Key, Shown> m_icons;
    std::map<Key, TrayClickSequence> m_sequences;
    std::map<Key, TrayWheel> m_wheels;
    std::optional<TrayMenu> m_openMenu;
    HWND m_menuOwner = nullptr;
    std::vector<Call> m_calls;
};

}  // namespace brev
