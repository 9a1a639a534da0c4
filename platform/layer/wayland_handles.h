#pragma once
// Owning handles for what libwayland-client hands out. Internal to the
// Wayland layer backend; no public header of the suite includes this one.
//
// Every proxy is destroyed by its own interface's destructor request, so a
// handle names that function: a proxy left alive at exit is memory the
// client library never frees.

#include <wayland-client.h>

#include <memory>

#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"

namespace brev::wl {

// How each kind of proxy is destroyed: its interface's destructor request,
// or, where a later version of the interface added one, that request when
// the compositor has it and the client's side alone otherwise.
inline void Destroy(wl_display* p) { wl_display_disconnect(p); }
inline void Destroy(wl_registry* p) { wl_registry_destroy(p); }
inline void Destroy(wl_compositor* p) { wl_compositor_destroy(p); }
inline void Destroy(wl_subcompositor* p) { wl_subcompositor_destroy(p); }
inline void Destroy(wl_shm* p) { wl_shm_destroy(p); }
inline void Destroy(wl_shm_pool* p) { wl_shm_pool_destroy(p); }
inline void Destroy(wl_buffer* p) { wl_buffer_destroy(p); }
inline void Destroy(wl_surface* p) { wl_surface_destroy(p); }
inline void Destroy(wl_subsurface* p) { wl_subsurface_destroy(p); }
inline void Destroy(wl_region* p) { wl_region_destroy(p); }
inline void Destroy(wl_callback* p) { wl_callback_destroy(p); }
inline void Destroy(zwlr_layer_surface_v1* p) { zwlr_layer_surface_v1_destroy(p); }
inline void Destroy(zxdg_output_manager_v1* p) { zxdg_output_manager_v1_destroy(p); }
inline void Destroy(zxdg_output_v1* p) { zxdg_output_v1_destroy(p); }
inline void Destroy(wl_output* p) {
    if (wl_output_get_version(p) >= WL_OUTPUT_RELEASE_SINCE_VERSION) wl_output_release(p);
    else wl_output_destroy(p);
}
inline void Destroy(zwlr_layer_shell_v1* p) {
    if (zwlr_layer_shell_v1_get_version(p) >= ZWLR_LAYER_SHELL_V1_DESTROY_SINCE_VERSION) zwlr_layer_shell_v1_destroy(p);
    else wl_proxy_destroy(reinterpret_cast<wl_proxy*>(p));
}
inline void Destroy(wl_seat* p) {
    if (wl_seat_get_version(p) >= WL_SEAT_RELEASE_SINCE_VERSION) wl_seat_release(p);
    else wl_seat_destroy(p);
}
inline void Destroy(wl_pointer* p) {
    if (wl_pointer_get_version(p) >= WL_POINTER_RELEASE_SINCE_VERSION) wl_pointer_release(p);
    else wl_pointer_destroy(p);
}
inline void Destroy(wl_keyboard* p) {
    if (wl_keyboard_get_version(p) >= WL_KEYBOARD_RELEASE_SINCE_VERSION) wl_keyboard_release(p);
    else wl_keyboard_destroy(p);
}

struct Destroyer {
    template <class T>
    void operator()(T* p) const noexcept {
        Destroy(p);
    }
};

// A proxy owned once: moved, never copied; destroyed with its handle.
template <class T>
using Handle = std::unique_ptr<T, Destroyer>;

using Display = Handle<wl_display>;
using Registry = Handle<wl_registry>;
using Compositor = Handle<wl_compositor>;
using Subcompositor = Handle<wl_subcompositor>;
using Shm = Handle<wl_shm>;
using ShmPool = Handle<wl_shm_pool>;
using Buffer = Handle<wl_buffer>;
using Surface = Handle<wl_surface>;
using Subsurface = Handle<wl_subsurface>;
using Region = Handle<wl_region>;
using Callback = Handle<wl_callback>;
using LayerSurface = Handle<zwlr_layer_surface_v1>;
using XdgOutputManager = Handle<zxdg_output_manager_v1>;
using XdgOutput = Handle<zxdg_output_v1>;
using Output = Handle<wl_output>;
using LayerShell = Handle<zwlr_layer_shell_v1>;
using Seat = Handle<wl_seat>;
using Pointer = Handle<wl_pointer>;
using Keyboard = Handle<wl_keyboard>;

}  // namespace brev::wl
