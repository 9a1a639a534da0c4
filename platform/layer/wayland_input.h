#pragma once
// The seat's pointer and keyboard, handed to the layer whose surface they
// are on (the pointer) or which took the keyboard (the keys). Internal to
// the Wayland layer backend.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include <xkbcommon/xkbcommon.h>

#include "platform/layer/layer.h"
#include "platform/layer/wayland_handles.h"

namespace brev {

// A layer as the input sees it.
class WaylandInputTarget {
public:
    // A pointer event at a point of the target's own surface (x, y); the
    // target adds where it stands on the screen.
    virtual void PointerEvent(LayerMouseEvent event) = 0;
    // A key pressed while the target holds the keyboard: its virtual-key
    // code (0 for keys without one).
    virtual void KeyPressed(UINT vk) = 0;

protected:
    ~WaylandInputTarget() = default;
};

// The virtual-key code of an XKB key symbol (what a key means in the
// keymap the compositor sends); 0 for keys without one.
[[nodiscard]] UINT VirtualKeyOfKeysym(std::uint32_t keysym);

namespace xkb {
struct Unref {
    void operator()(xkb_context* p) const noexcept;
    void operator()(xkb_keymap* p) const noexcept;
    void operator()(xkb_state* p) const noexcept;
};
}  // namespace xkb

class WaylandInput {
public:
    WaylandInput() = default;
    ~WaylandInput();
    WaylandInput(const WaylandInput&) = delete;
    WaylandInput& operator=(const WaylandInput&) = delete;

    // The first seat the compositor offers.
    void AddSeat(wl_registry* registry, std::uint32_t name, std::uint32_t version);
    // Events on `surface` go to `target`; a null target forgets the surface.
    void Route(wl_surface* surface, WaylandInputTarget* target);
    // The keys go to `target` while it holds the keyboard; null: nobody.
    void SetKeyboardHolder(WaylandInputTarget* target) { m_keysTo = target; }
    [[nodiscard]] WaylandInputTarget* KeyboardHolder() const { return m_keysTo; }

    // The seat's events.
    void Capabilities(std::uint32_t capabilities);
    void PointerEnter(wl_surface* surface, wl_fixed_t x, wl_fixed_t y);
    void PointerLeave(wl_surface* surface);
    void PointerMotion(wl_fixed_t x, wl_fixed_t y);
    void PointerButton(std::uint32_t button, std::uint32_t state);
    void PointerAxis(std::uint32_t axis, wl_fixed_t value);
    void PointerAxisDiscrete(std::uint32_t axis, std::int32_t discrete);
    void Keymap(std::uint32_t format, int fd, std::uint32_t size);
    void Modifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked, std::uint32_t group);
    void Key(std::uint32_t key, std::uint32_t state);

private:
    [[nodiscard]] WaylandInputTarget* TargetOf(wl_surface* surface) const;
    void Send(LayerMouseEvent::Kind kind, int button, int wheel);

    wl::Seat m_seat;
    wl::Pointer m_pointer;
    wl::Keyboard m_keyboard;
    std::unordered_map<wl_surface*, WaylandInputTarget*> m_targets;
    wl_surface* m_pointerOn = nullptr;
    int m_x = 0;
    int m_y = 0;
    // A notch of the wheel comes as a discrete step and then its axis
    // value: the value that follows a step is not counted again.
    bool m_stepped = false;
    WaylandInputTarget* m_keysTo = nullptr;
    // The keyboard's keymap and state: a key code means what the keymap
    // the compositor sent says (a virtual keyboard's keymap is its own).
    std::unique_ptr<xkb_context, xkb::Unref> m_xkb;
    std::unique_ptr<xkb_keymap, xkb::Unref> m_keymap;
    std::unique_ptr<xkb_state, xkb::Unref> m_keyState;
};

}  // namespace brev
