/*
 * Injects pointer input into a Wayland compositor over its own connection. The constructor
 * connects and does one roundtrip, during which the registry listener binds the first seat and the
 * virtual pointer manager. It then creates a virtual pointer on that seat. Each input call sends
 * its events, closes them with frame and does a roundtrip, so it returns after the compositor has
 * processed them. It returns false when not ready or when the roundtrip fails. Connection owns
 * every protocol object and the destructor releases them.
 */
#include "tests/support/wayland/virtual_pointer.h"

#include <linux/input-event-codes.h>

#include <chrono>
#include <cstring>

#include <wayland-client.h>

#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace brev::test {

struct VirtualPointer::Connection {
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_seat* seat = nullptr;
    zwlr_virtual_pointer_manager_v1* manager = nullptr;
    zwlr_virtual_pointer_v1* pointer = nullptr;

    // Children are destroyed before the registry and display. The final roundtrip delivers those
    // destroy requests before the connection closes.
    ~Connection() {
        if (pointer) zwlr_virtual_pointer_v1_destroy(pointer);
        if (manager) zwlr_virtual_pointer_manager_v1_destroy(manager);
        if (seat) wl_seat_destroy(seat);
        if (registry) wl_registry_destroy(registry);
        if (display) {
            wl_display_roundtrip(display);
            wl_display_disconnect(display);
        }
    }
};

namespace {

void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t) {
    auto* c = static_cast<VirtualPointer::Connection*>(data);
    // Only the first seat and the first manager advertised are bound, both at version 1.
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && c->seat == nullptr) {
        c->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0 && c->manager == nullptr) {
        c->manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    }
}

// Removed globals are ignored.
void GlobalRemove(void*, wl_registry*, std::uint32_t) {}

const wl_registry_listener kListener = {&Global, &GlobalRemove};

// The steady clock in milliseconds, truncated to 32 bits for the protocol's time field.
std::uint32_t Now() {
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

// Any button other than Right is sent as BTN_LEFT.
std::uint32_t Code(VirtualPointer::Button button) {
    return button == VirtualPointer::Button::Right ? BTN_RIGHT : BTN_LEFT;
}

}  // namespace

VirtualPointer::VirtualPointer(const std::string& display, int width, int height)
    : m_c(std::make_unique<Connection>()), m_width(width), m_height(height) {
    m_c->display = wl_display_connect(display.c_str());
    if (m_c->display == nullptr) return;
    m_c->registry = wl_display_get_registry(m_c->display);
    wl_registry_add_listener(m_c->registry, &kListener, m_c.get());
    // After this roundtrip Global has seen every global advertised so far, so a null manager means
    // the compositor offers none.
    wl_display_roundtrip(m_c->display);
    if (m_c->manager == nullptr) return;
    m_c->pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(m_c->manager, m_c->seat);
    wl_display_roundtrip(m_c->display);
}

VirtualPointer::~VirtualPointer() = default;

// Also false once the display has a protocol error, after which no request is sent.
bool VirtualPointer::ready() const { return m_c->pointer != nullptr && wl_display_get_error(m_c->display) == 0; }

bool VirtualPointer::MoveTo(int x, int y) {
    if (!ready()) return false;
    // Positions are relative to the width × height extent: MoveTo(512, 384) with 1024 × 768 is the
    // middle of the layout.
    zwlr_virtual_pointer_v1_motion_absolute(m_c->pointer, Now(), static_cast<std::uint32_t>(x),
                                            static_cast<std::uint32_t>(y), static_cast<std::uint32_t>(m_width),
                                            static_cast<std::uint32_t>(m_height));
    zwlr_virtual_pointer_v1_frame(m_c->pointer);
    return wl_display_roundtrip(m_c->display) >= 0;
}

bool VirtualPointer::Press(Button button) {
    if (!ready()) return false;
    zwlr_virtual_pointer_v1_button(m_c->pointer, Now(), Code(button), WL_POINTER_BUTTON_STATE_PRESSED);
    zwlr_virtual_pointer_v1_frame(m_c->pointer);
    return wl_display_roundtrip(m_c->display) >= 0;
}

bool VirtualPointer::Release(Button button) {
    if (!ready()) return false;
    zwlr_virtual_pointer_v1_button(m_c->pointer, Now(), Code(button), WL_POINTER_BUTTON_STATE_RELEASED);
    zwlr_virtual_pointer_v1_frame(m_c->pointer);
    return wl_display_roundtrip(m_c->display) >= 0;
}

bool VirtualPointer::Wheel(int notches) {
    if (!ready()) return false;
    // Wayland counts towards the user; a notch is 15 units.
    zwlr_virtual_pointer_v1_axis_source(m_c->pointer, WL_POINTER_AXIS_SOURCE_WHEEL);
    // Wheel(2) sends value -30 and a discrete step of -2.
    zwlr_virtual_pointer_v1_axis_discrete(m_c->pointer, Now(), WL_POINTER_AXIS_VERTICAL_SCROLL,
                                          wl_fixed_from_int(-15 * notches), -notches);
    zwlr_virtual_pointer_v1_frame(m_c->pointer);
    return wl_display_roundtrip(m_c->display) >= 0;
}

}  // namespace brev::test
