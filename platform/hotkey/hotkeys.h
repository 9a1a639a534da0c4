#pragma once
// System-wide hotkeys: a key combination registered for a window under an id;
// each press of it posts WM_HOTKEY to that window (wParam = the id, lParam =
// HotKeyLParam(modifiers, key) of the registration).

#include <memory>
#include <string>
#include <string_view>

#include "platform/hotkey/virtual_keys.h"
#include "platform/win/types.h"

namespace brev {

class IHotKeys {
public:
    virtual ~IHotKeys() = default;

    // FALSE, and nothing is registered, when the key code names no key (0,
    // codes above 0xFF and codes outside the table), when `modifiers` has bits
    // beyond MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN, when the combination
    // is already held (by another registration or another program), or when
    // the desktop offers no global hotkeys, or for no window (there is no
    // thread queue to post to instead). Registering a window and id again
    // replaces its earlier combination.
    virtual BOOL RegisterHotKey(HWND hwnd, int id, UINT modifiers, UINT vk) = 0;
    // FALSE when the window has nothing registered under `id`.
    virtual BOOL UnregisterHotKey(HWND hwnd, int id) = 0;
    // False where the desktop gives programs no global hotkeys at all (a
    // Wayland session, no display): every registration is refused there,
    // and the desktop's own keyboard settings must bind the keys instead.
    [[nodiscard]] virtual bool Offered() const { return true; }
    // What the hotkey registered under `id` does, in the user's words, for a
    // desktop that lists the keys it was asked for (the shortcut portal shows
    // it beside each key); X grabs have no use for it.
    virtual void DescribeHotKey(int id, std::string_view text) {
        (void)id;
        (void)text;
    }
};

// X key grabs on the display named by $DISPLAY; on a Wayland session the
// desktop portal's global shortcuts where it offers them; elsewhere (a Wayland
// session without them, no X display) a backend that refuses every
// registration. Must be created on
// the user-interface thread of a running Qt application: presses are read in
// its event loop.
std::unique_ptr<IHotKeys> CreateSystemHotKeys();
// X key grabs on `display` ("" means $DISPLAY) whatever the session type; a
// display that cannot be opened gives a backend that refuses everything.
std::unique_ptr<IHotKeys> CreateX11HotKeys(const std::string& display);
// The desktop portal's global shortcuts (org.freedesktop.portal.GlobalShortcuts
// on the session bus), or nothing where the session bus has no portal that
// offers them. Needs a running Qt application on the calling thread.
std::unique_ptr<IHotKeys> CreatePortalHotKeys();

}  // namespace brev
