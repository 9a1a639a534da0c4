// Global hotkeys as passive key grabs on the X root window.
//
// A grab matches the modifier state exactly, so each combination is grabbed
// four times: as registered, and with Caps Lock, Num Lock or both added; a
// press then arrives whatever the lock keys are set to. The grab is on the key
// (keycode), so a keysym found on several keys is grabbed on each of them.
//
// Registration waits for the server's answer to the grab requests: that answer
// is the only way to learn that another program holds the combination, and the
// caller is owed a truthful result. Presses are read only when the
// connection's socket is readable, from the event loop, so the user-interface
// thread never waits for a key.

#include <X11/keysym.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <QSocketNotifier>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/hotkey/hotkeys.h"
#include "platform/window/wnd.h"
#include "platform/x11/xcb_handles.h"

namespace brev {

namespace {

struct KeySymbolsDeleter {
    void operator()(xcb_key_symbols_t* s) const noexcept { xcb_key_symbols_free(s); }
};
using KeySymbols = std::unique_ptr<xcb_key_symbols_t, KeySymbolsDeleter>;

class RefusingHotKeys final : public IHotKeys {
public:
    BOOL RegisterHotKey(HWND, int, UINT, UINT) override { return FALSE; }
    BOOL UnregisterHotKey(HWND, int) override { return FALSE; }
    [[nodiscard]] bool Offered() const override { return false; }
};

class X11HotKeys final : public IHotKeys {
public:
    X11HotKeys(xcb::Connection conn, xcb_window_t root);
    ~X11HotKeys() override;
    X11HotKeys(const X11HotKeys&) = delete;
    X11HotKeys& operator=(const X11HotKeys&) = delete;

    BOOL RegisterHotKey(HWND hwnd, int id, UINT modifiers, UINT vk) override;
    BOOL UnregisterHotKey(HWND hwnd, int id) override;

private:
    using Key = std::pair<HWND, int>;
    struct Registration {
        UINT modifiers = 0;
        UINT vk = 0;
        std::uint16_t xmods = 0;
        std::vector<xcb_keycode_t> keycodes;  // empty while the keymap has no such key
    };

    [[nodiscard]] bool Broken() const { return xcb_connection_has_error(m_conn.get()) != 0; }
    std::vector<xcb_keycode_t> KeycodesFor(std::uint32_t keysym);
    [[nodiscard]] std::array<std::uint16_t, 4> LockVariants() const;
    [[nodiscard]] bool ClashesWithOwn(const Key& self, std::uint16_t xmods,
                                      const std::vector<xcb_keycode_t>& keycodes) const;
    bool Grab(const Registration& r);
    void Ungrab(const Registration& r);
    void FindNumLock();
    void RegrabAll();
    void ReadEvents();
    void OnKeyPress(const xcb_key_press_event_t& ev);

    xcb::Connection m_conn;
    KeySymbols m_symbols;
    xcb_window_t m_root = XCB_NONE;
    std::uint16_t m_numLock = kXMod2Mask;
    std::map<Key, Registration> m_registered;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

X11HotKeys::X11HotKeys(xcb::Connection conn, xcb_window_t root)
    : m_conn(std::move(conn)), m_symbols(xcb_key_symbols_alloc(m_conn.get())), m_root(root) {
    FindNumLock();
    m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_conn.get()), QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] { ReadEvents(); });
}

X11HotKeys::~X11HotKeys() {
    m_notifier.reset();
    if (Broken()) return;
    for (const auto& [key, r] : m_registered) Ungrab(r);
    xcb_flush(m_conn.get());
}

std::vector<xcb_keycode_t> X11HotKeys::KeycodesFor(std::uint32_t keysym) {
    std::vector<xcb_keycode_t> out;
    if (!m_symbols) return out;
    const xcb::Reply<xcb_keycode_t> codes(xcb_key_symbols_get_keycode(m_symbols.get(), keysym));
    if (!codes) return out;
    for (const xcb_keycode_t* c = codes.get(); *c != XCB_NO_SYMBOL; ++c) {
        if (std::ranges::find(out, *c) == out.end()) out.push_back(*c);
    }
    return out;
}

std::array<std::uint16_t, 4> X11HotKeys::LockVariants() const {
    return {0, kXLockMask, m_numLock, static_cast<std::uint16_t>(kXLockMask | m_numLock)};
}

bool X11HotKeys::ClashesWithOwn(const Key& self, std::uint16_t xmods,
                                const std::vector<xcb_keycode_t>& keycodes) const {
    // The server lets a client grab what it already holds, so two of our own
    // registrations on one combination would both "succeed"; refuse here.
    for (const auto& [key, r] : m_registered) {
        if (key == self || r.xmods != xmods) continue;
        for (const xcb_keycode_t c : keycodes) {
            if (std::ranges::find(r.keycodes, c) != r.keycodes.end()) return true;
        }
    }
    return false;
}

bool X11HotKeys::Grab(const Registration& r) {
    std::vector<xcb_void_cookie_t> cookies;
    for (const xcb_keycode_t code : r.keycodes) {
        for (const std::uint16_t lock : LockVariants()) {
            cookies.push_back(xcb_grab_key_checked(m_conn.get(), 1, m_root, static_cast<std::uint16_t>(r.xmods | lock),
                                                   code, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        }
    }
    bool ok = !cookies.empty();
    for (const xcb_void_cookie_t cookie : cookies) {
        // Every cookie is checked, so no error is left to arrive as an event.
        if (xcb::Reply<xcb_generic_error_t> error(xcb_request_check(m_conn.get(), cookie)); error) ok = false;
    }
    if (!ok) Ungrab(r);
    return ok && !Broken();
}

void X11HotKeys::Ungrab(const Registration& r) {
    for (const xcb_keycode_t code : r.keycodes) {
        for (const std::uint16_t lock : LockVariants()) {
            xcb_ungrab_key(m_conn.get(), code, m_root, static_cast<std::uint16_t>(r.xmods | lock));
        }
    }
}

void X11HotKeys::FindNumLock() {
    // Num Lock sits on Mod2 on every common keymap, but the keymap decides.
    const std::vector<xcb_keycode_t> numLockKeys = KeycodesFor(XK_Num_Lock);
    const xcb::Reply<xcb_get_modifier_mapping_reply_t> reply(
        xcb_get_modifier_mapping_reply(m_conn.get(), xcb_get_modifier_mapping(m_conn.get()), nullptr));
    if (!reply || numLockKeys.empty()) return;
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(reply.get());
    const int perModifier = reply->keycodes_per_modifier;
    for (int mod = 0; mod < 8; ++mod) {
        for (int i = 0; i < perModifier; ++i) {
            const xcb_keycode_t c = codes[mod * perModifier + i];
            if (c != 0 && std::ranges::find(numLockKeys, c) != numLockKeys.end()) {
                m_numLock = static_cast<std::uint16_t>(1U << mod);
                return;
            }
        }
    }
}

BOOL X11HotKeys::RegisterHotKey(HWND hwnd, int id, UINT modifiers, UINT vk) {
    if (Broken() || !hwnd) return FALSE;
    const auto keysym = KeysymFromVirtualKey(vk);
    const auto xmods = XModifiersFromHotKeyModifiers(modifiers);
    if (!keysym || !xmods) return FALSE;
    const Key key{hwnd, id};
    Registration r{modifiers, vk, *xmods, KeycodesFor(*keysym)};
    if (r.keycodes.empty() || ClashesWithOwn(key, r.xmods, r.keycodes)) return FALSE;

    if (const auto old = m_registered.find(key); old != m_registered.end()) {
        Ungrab(old->second);
        m_registered.erase(old);
    }
    const bool ok = Grab(r);
    if (ok) m_registered.emplace(key, std::move(r));
    xcb_flush(m_conn.get());
    // Waiting for the grab replies may have pulled presses off the socket.
    ReadEvents();
    return ok ? TRUE : FALSE;
}

BOOL X11HotKeys::UnregisterHotKey(HWND hwnd, int id) {
    const auto it = m_registered.find(Key{hwnd, id});
    if (it == m_registered.end()) return FALSE;
    if (!Broken()) {
        Ungrab(it->second);
        // Wait until the server has done it: another program (or the next
        // registration of this one) may take the combination right after we
        // return, and a grab the server has not yet released refuses it.
        xcb::Reply<xcb_get_input_focus_reply_t> sync(
            xcb_get_input_focus_reply(m_conn.get(), xcb_get_input_focus(m_conn.get()), nullptr));
        ReadEvents();
    }
    m_registered.erase(it);
    return TRUE;
}

void X11HotKeys::RegrabAll() {
    for (auto& [key, r] : m_registered) {
        Ungrab(r);
        r.keycodes.clear();
    }
    FindNumLock();
    for (auto& [key, r] : m_registered) {
        std::vector<xcb_keycode_t> codes = KeycodesFor(*KeysymFromVirtualKey(r.vk));
        if (ClashesWithOwn(key, r.xmods, codes)) continue;
        r.keycodes = std::move(codes);
        // A key that left the keymap or a grab now held elsewhere stays
        // registered but silent until the keymap changes again.
        if (!Grab(r)) r.keycodes.clear();
    }
    xcb_flush(m_conn.get());
}

void X11HotKeys::ReadEvents() {
    bool mappingChanged = false;
    while (xcb::Reply<xcb_generic_event_t> ev{xcb_poll_for_event(m_conn.get())}) {
        switch (ev->response_type & 0x7F) {
        case XCB_KEY_PRESS:
            OnKeyPress(*reinterpret_cast<const xcb_key_press_event_t*>(ev.get()));
            break;
        case XCB_MAPPING_NOTIFY: {
            auto* notify = reinterpret_cast<xcb_mapping_notify_event_t*>(ev.get());
            if (notify->request != XCB_MAPPING_POINTER) {
                xcb_refresh_keyboard_mapping(m_symbols.get(), notify);
                mappingChanged = true;
            }
            break;
        }
        default:
            break;  // errors of unchecked ungrabs and anything else: nothing to do
        }
    }
    if (Broken()) {
        // The server went away; registrations stay, inert, and new ones fail.
        if (m_notifier) m_notifier->setEnabled(false);
        return;
    }
    if (mappingChanged) RegrabAll();
}

void X11HotKeys::OnKeyPress(const xcb_key_press_event_t& ev) {
    const auto xmods = static_cast<std::uint16_t>(ev.state & kXHotKeyModifierMask);
    for (const auto& [key, r] : m_registered) {
        if (r.xmods != xmods || std::ranges::find(r.keycodes, ev.detail) == r.keycodes.end()) continue;
        PostMessage(key.first, WM_HOTKEY, static_cast<WPARAM>(static_cast<UINT>(key.second)),
                    HotKeyLParam(r.modifiers, r.vk));
        return;
    }
}

bool IsWaylandSession() {
    const char* type = std::getenv("XDG_SESSION_TYPE");
    if (type && std::string_view(type) == "wayland") return true;
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return wayland && *wayland;
}

}  // namespace

std::unique_ptr<IHotKeys> CreateX11HotKeys(const std::string& display) {
    int screenNumber = 0;
    xcb::Connection conn(xcb_connect(display.empty() ? nullptr : display.c_str(), &screenNumber));
    if (!conn || xcb_connection_has_error(conn.get())) return std::make_unique<RefusingHotKeys>();
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(conn.get()));
    for (int i = 0; i < screenNumber && it.rem; ++i) xcb_screen_next(&it);
    if (!it.rem) return std::make_unique<RefusingHotKeys>();
    const xcb_window_t root = it.data->root;
    return std::make_unique<X11HotKeys>(std::move(conn), root);
}

std::unique_ptr<IHotKeys> CreateSystemHotKeys() {
    // Under Wayland an X client's grabs see keys only while one of its own X
    // windows has focus, so they would be global in name only.
    // There the desktop portal may offer keys of its own.
    if (IsWaylandSession()) {
        if (auto portal = CreatePortalHotKeys()) return portal;
        return std::make_unique<RefusingHotKeys>();
    }
    return CreateX11HotKeys({});
}

}  // namespace brev
