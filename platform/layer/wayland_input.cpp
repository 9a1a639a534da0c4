/*
 * Turns a Wayland seat's pointer and keyboard events into LayerMouseEvent and virtual-key calls on
 * per-surface targets. AddSeat binds the seat, and its capabilities event creates or drops the
 * pointer and keyboard objects. Their listeners forward each event into a member method through
 * the user-data pointer. Route maps surfaces to targets: pointer events go to the target of the
 * surface last entered, with the last position kept in m_x and m_y, while keys go only to the
 * target set as keyboard holder. Keys are decoded through the XKB keymap the compositor sends,
 * kept in step by Modifiers, so no key is delivered before a keymap arrives.
 */
#include "platform/layer/wayland_input.h"

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>

#include <xkbcommon/xkbcommon-keysyms.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace brev {

namespace {

// The seat version asked for: axis_discrete (wheel notches) came in 5.
constexpr std::uint32_t kSeatVersion = 5;
// One notch of the wheel, as LayerMouseEvent counts it.
constexpr int kNotch = 120;
// The axis value a notch makes where the compositor sends no discrete
// steps (libinput's 15 degrees).
constexpr double kAxisPerNotch = 15.0;

// Every listener here is added with this as its user data, so the cast gets the WaylandInput back.
WaylandInput* InputOf(void* data) { return static_cast<WaylandInput*>(data); }

// Entries follow the field order of wl_pointer_listener; events with no use here still get a no-op
// lambda so no slot is left empty.
const wl_pointer_listener kPointerListener = {
    [](void* data, wl_pointer*, std::uint32_t, wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
        InputOf(data)->PointerEnter(surface, x, y);
    },
    [](void* data, wl_pointer*, std::uint32_t, wl_surface* surface) { InputOf(data)->PointerLeave(surface); },
    [](void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) { InputOf(data)->PointerMotion(x, y); },
    [](void* data, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t button, std::uint32_t state) {
        InputOf(data)->PointerButton(button, state);
    },
    [](void* data, wl_pointer*, std::uint32_t, std::uint32_t axis, wl_fixed_t value) {
        InputOf(data)->PointerAxis(axis, value);
    },
    [](void*, wl_pointer*) {},                              // frame
    [](void*, wl_pointer*, std::uint32_t) {},               // axis_source
    [](void*, wl_pointer*, std::uint32_t, std::uint32_t) {},  // axis_stop
    [](void* data, wl_pointer*, std::uint32_t axis, std::int32_t discrete) {
        // A discrete step is followed by its axis value, so PointerAxis has to skip that value.
        InputOf(data)->PointerAxisDiscrete(axis, discrete);
    },
    [](void*, wl_pointer*, std::uint32_t, std::int32_t) {},  // axis_value120 (seat 8)
};

// Enter and leave are ignored because keys go to whichever target SetKeyboardHolder named, not to
// the focused surface.
const wl_keyboard_listener kKeyboardListener = {
    [](void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd, std::uint32_t size) {
        InputOf(data)->Keymap(format, fd, size);
    },
    [](void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {},
    [](void*, wl_keyboard*, std::uint32_t, wl_surface*) {},
    [](void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key, std::uint32_t state) {
        InputOf(data)->Key(key, state);
    },
    [](void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
       std::uint32_t group) { InputOf(data)->Modifiers(depressed, latched, locked, group); },
    [](void*, wl_keyboard*, std::int32_t, std::int32_t) {},  // repeat_info
};

const wl_seat_listener kSeatListener = {
    [](void* data, wl_seat*, std::uint32_t capabilities) { InputOf(data)->Capabilities(capabilities); },
    [](void*, wl_seat*, const char*) {},  // name
};

}  // namespace

namespace xkb {
// These overloads let std::unique_ptr release each XKB object through its own unref function.
void Unref::operator()(xkb_context* p) const noexcept { xkb_context_unref(p); }
void Unref::operator()(xkb_keymap* p) const noexcept { xkb_keymap_unref(p); }
void Unref::operator()(xkb_state* p) const noexcept { xkb_state_unref(p); }
}  // namespace xkb

// The table is tried first, then digit and letter ranges. For example, XKB_KEY_b gives 'A' + 1 =
// 'B', and XKB_KEY_B is returned as is, so both cases of a letter share one code.
UINT VirtualKeyOfKeysym(std::uint32_t keysym) {
    static constexpr struct {
        std::uint32_t keysym;
        UINT vk;
    } kKeys[] = {
        {XKB_KEY_BackSpace, 0x08}, {XKB_KEY_Tab, VK_TAB},         {XKB_KEY_ISO_Left_Tab, VK_TAB},
        {XKB_KEY_Return, 0x0D},    {XKB_KEY_KP_Enter, 0x0D},      {XKB_KEY_Escape, 0x1B},
        {XKB_KEY_space, 0x20},     {XKB_KEY_Prior, VK_PRIOR},     {XKB_KEY_Next, VK_NEXT},
        {XKB_KEY_End, VK_END},     {XKB_KEY_Home, VK_HOME},       {XKB_KEY_Left, VK_LEFT},
        {XKB_KEY_Up, VK_UP},       {XKB_KEY_Right, VK_RIGHT},     {XKB_KEY_Down, VK_DOWN},
        {XKB_KEY_Delete, 0x2E},
    };
    for (const auto& k : kKeys) {
        if (k.keysym == keysym) return k.vk;
    }
    if (keysym >= XKB_KEY_0 && keysym <= XKB_KEY_9) return static_cast<UINT>('0' + (keysym - XKB_KEY_0));
    if (keysym >= XKB_KEY_a && keysym <= XKB_KEY_z) return static_cast<UINT>('A' + (keysym - XKB_KEY_a));
    if (keysym >= XKB_KEY_A && keysym <= XKB_KEY_Z) return static_cast<UINT>(keysym);
    // Any other keysym, such as a function key or punctuation, gives 0.
    return 0;
}

// The XKB objects are released from state to context, and the pointer and keyboard before the seat
// they were obtained from.
WaylandInput::~WaylandInput() {
    m_keyState.reset();
    m_keymap.reset();
    m_xkb.reset();
    m_pointer.reset();
    m_keyboard.reset();
    m_seat.reset();
}

// Only the first seat is kept. The version is capped at 5, so events added in later seat versions
// are never sent.
void WaylandInput::AddSeat(wl_registry* registry, std::uint32_t name, std::uint32_t version) {
    if (m_seat) return;
    m_seat.reset(static_cast<wl_seat*>(
        wl_registry_bind(registry, name, &wl_seat_interface, std::min(version, kSeatVersion))));
    wl_seat_add_listener(m_seat.get(), &kSeatListener, this);
}

// Capabilities can arrive again whenever the seat changes, so each device is created when it is
// gained and dropped when it is lost.
void WaylandInput::Capabilities(std::uint32_t capabilities) {
    const bool pointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
    const bool keyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    if (pointer && !m_pointer) {
        m_pointer.reset(wl_seat_get_pointer(m_seat.get()));
        wl_pointer_add_listener(m_pointer.get(), &kPointerListener, this);
    } else if (!pointer && m_pointer) {
        m_pointer.reset();
        // Without a pointer surface, Send finds no target, so no pointer events go out.
        m_pointerOn = nullptr;
    }
    if (keyboard && !m_keyboard) {
        m_keyboard.reset(wl_seat_get_keyboard(m_seat.get()));
        wl_keyboard_add_listener(m_keyboard.get(), &kKeyboardListener, this);
    } else if (!keyboard && m_keyboard) {
        m_keyboard.reset();
    }
}

// A non-null target replaces any earlier entry for the surface. Forgetting a surface also clears
// the keyboard holder and the pointer surface if they point at it, so no later event reaches a
// target that has gone.
void WaylandInput::Route(wl_surface* surface, WaylandInputTarget* target) {
    if (target != nullptr) {
        m_targets[surface] = target;
        return;
    }
    const auto it = m_targets.find(surface);
    if (it == m_targets.end()) return;
    if (m_keysTo == it->second) m_keysTo = nullptr;
    m_targets.erase(it);
    if (m_pointerOn == surface) m_pointerOn = nullptr;
}

WaylandInputTarget* WaylandInput::TargetOf(wl_surface* surface) const {
    const auto it = m_targets.find(surface);
    return it == m_targets.end() ? nullptr : it->second;
}

// Nothing is sent when no surface is entered or the entered surface has no route.
void WaylandInput::Send(LayerMouseEvent::Kind kind, int button, int wheel) {
    WaylandInputTarget* target = TargetOf(m_pointerOn);
    if (target == nullptr) return;
    LayerMouseEvent e;
    e.kind = kind;
    e.x = m_x;
    e.y = m_y;
    e.button = button;
    e.wheel = wheel;
    target->PointerEvent(e);
}

void WaylandInput::PointerEnter(wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
    m_pointerOn = surface;
    // wl_fixed_to_int truncates the 24.8 fixed-point value, so 10.75 becomes 10.
    m_x = wl_fixed_to_int(x);
    m_y = wl_fixed_to_int(y);
    Send(LayerMouseEvent::Enter, 0, 0);
}

void WaylandInput::PointerLeave(wl_surface* surface) {
    // A null surface is accepted as leaving whatever surface is currently entered.
    if (surface != m_pointerOn && surface != nullptr) return;
    // The Leave event goes out before the surface is cleared, so the target still gets it.
    Send(LayerMouseEvent::Leave, 0, 0);
    m_pointerOn = nullptr;
}

void WaylandInput::PointerMotion(wl_fixed_t x, wl_fixed_t y) {
    m_x = wl_fixed_to_int(x);
    m_y = wl_fixed_to_int(y);
    Send(LayerMouseEvent::Move, 0, 0);
}

void WaylandInput::PointerButton(std::uint32_t button, std::uint32_t state) {
    int number = 0;
    // The Linux left, right and middle codes become 1, 2 and 3; every other button is dropped.
    switch (button) {
        case BTN_LEFT: number = 1; break;
        case BTN_RIGHT: number = 2; break;
        case BTN_MIDDLE: number = 3; break;
        default: return;
    }
    Send(state == WL_POINTER_BUTTON_STATE_PRESSED ? LayerMouseEvent::Press : LayerMouseEvent::Release, number, 0);
}

void WaylandInput::PointerAxisDiscrete(std::uint32_t axis, std::int32_t discrete) {
    // Horizontal scrolling and zero steps are ignored.
    if (axis != WL_POINTER_AXIS_VERTICAL_SCROLL || discrete == 0) return;
    // Wayland counts towards the user, a wheel event away from the user.
    Send(LayerMouseEvent::Wheel, 0, -discrete * kNotch);
    // The flag is set only after a step has been sent, so an ignored step does not swallow the
    // next axis value.
    m_stepped = true;
}

void WaylandInput::PointerAxis(std::uint32_t axis, wl_fixed_t value) {
    if (axis != WL_POINTER_AXIS_VERTICAL_SCROLL) return;
    // The flag is consumed once: only the axis value right after a step is skipped.
    if (m_stepped) {
        m_stepped = false;
        return;
    }
    // The value is scaled to notch units with its sign flipped. For example, 15.0 gives -120, and
    // 1.0 gives -8. A value whose magnitude is below 0.0625 rounds to 0 and is dropped.
    const int wheel = static_cast<int>(std::lround(-wl_fixed_to_double(value) / kAxisPerNotch * kNotch));
    if (wheel != 0) Send(LayerMouseEvent::Wheel, 0, wheel);
}

// The old keymap and state are dropped first, so an unsupported, empty or failed keymap leaves
// none and Key delivers nothing. The fd is closed on every path.
void WaylandInput::Keymap(std::uint32_t format, int fd, std::uint32_t size) {
    m_keyState.reset();
    m_keymap.reset();
    // Checking the size keeps mmap from being asked for a zero-length mapping.
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0) {
        if (!m_xkb) m_xkb.reset(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
        void* text = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (m_xkb && text != MAP_FAILED) {
            m_keymap.reset(xkb_keymap_new_from_string(m_xkb.get(), static_cast<const char*>(text),
                                                      XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS));
            if (m_keymap) m_keyState.reset(xkb_state_new(m_keymap.get()));
        }
        if (text != MAP_FAILED) ::munmap(text, size);
    }
    ::close(fd);
}

void WaylandInput::Modifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                             std::uint32_t group) {
    // Only the modifier masks and the group are tracked, with the layout fields set to 0. This is
    // enough for Shift or Caps Lock to change the keysym Key looks up.
    if (m_keyState) xkb_state_update_mask(m_keyState.get(), depressed, latched, locked, 0, 0, group);
}

void WaylandInput::Key(std::uint32_t key, std::uint32_t state) {
    // Only presses go through; releases are dropped, as is any press with no holder or no keymap.
    if (state != WL_KEYBOARD_KEY_STATE_PRESSED || m_keysTo == nullptr || !m_keyState) return;
    // XKB numbers keys 8 above the Linux input codes Wayland sends.
    m_keysTo->KeyPressed(VirtualKeyOfKeysym(xkb_state_key_get_one_sym(m_keyState.get(), key + 8)));
}

}  // namespace brev
