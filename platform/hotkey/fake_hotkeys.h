#pragma once
// Hotkeys for unit tests: registrations are only recorded, and a test presses
// a combination by hand. Acceptance follows the same rules as the real
// backend, so a test learns what the desktop would have refused.

#include <map>
#include <optional>
#include <set>
#include <utility>

#include "platform/hotkey/hotkeys.h"

namespace brev {

class FakeHotKeys final : public IHotKeys {
public:
    struct Combination {
        UINT modifiers = 0;
        UINT vk = 0;
        friend bool operator==(const Combination&, const Combination&) = default;
    };
    using Key = std::pair<HWND, int>;

    BOOL RegisterHotKey(HWND hwnd, int id, UINT modifiers, UINT vk) override;
    BOOL UnregisterHotKey(HWND hwnd, int id) override;
    [[nodiscard]] bool Offered() const override { return m_available; }

    // Posts WM_HOTKEY for the registration holding this combination; FALSE
    // when none holds it (the press goes to whoever has focus instead).
    BOOL Press(UINT modifiers, UINT vk);

    // Like a session without global hotkeys: every registration is refused.
    void SetAvailable(bool available) { m_available = available; }
    // Like another program holding the combination.
    void HoldElsewhere(UINT modifiers, UINT vk) { m_foreign.insert(Combination{modifiers, vk}); }

    [[nodiscard]] std::optional<Combination> Registered(HWND hwnd, int id) const;
    [[nodiscard]] std::size_t Count() const { return m_registered.size(); }
    [[nodiscard]] const std::map<Key, Combination>& Registrations() const { return m_registered; }

private:
    struct CombinationLess {
        bool operator()(const Combination& a, const Combination& b) const {
            return std::pair(a.modifiers, a.vk) < std::pair(b.modifiers, b.vk);
        }
    };
    bool m_available = true;
    std::map<Key, Combination> m_registered;
    std::set<Combination, CombinationLess> m_foreign;
};

}  // namespace brev
