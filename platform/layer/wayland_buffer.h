#pragma once
// A picture handed to the compositor: a wl_buffer on shared memory of our
// own, in the compositor's ARGB8888, which is premultiplied like a Qt
// ARGB32 premultiplied image and has the same bytes in memory. Internal to
// the Wayland layer backend.

#include <cstddef>
#include <cstdint>
#include <functional>

#include <QImage>

#include "platform/layer/wayland_handles.h"

namespace brev {

class WaylandBuffer {
public:
    // A buffer of width × height pixels; null() when the memory or the
    // buffer could not be had.
    WaylandBuffer(wl_shm* shm, int width, int height);
    ~WaylandBuffer();
    WaylandBuffer(const WaylandBuffer&) = delete;
    WaylandBuffer& operator=(const WaylandBuffer&) = delete;

    [[nodiscard]] bool null() const { return !m_buffer; }
    [[nodiscard]] int width() const { return m_width; }
    [[nodiscard]] int height() const { return m_height; }
    // Held by the compositor from an attach until its release: not to be
    // written meanwhile.
    [[nodiscard]] bool busy() const { return m_busy; }
    // Fills the buffer with `picture` (its size, any format) with every
    // channel scaled by alpha / 255, as ApplyConstantAlpha does.
    void Fill(const QImage& picture, int alpha);
    // Attaches it to `surface`, which then holds it until it releases it.
    void AttachTo(wl_surface* surface);
    // Called when the compositor lets it go.
    void SetReleased(std::function<void()> released) { m_released = std::move(released); }

    // wl_buffer.release.
    static void Released(void* data, wl_buffer* buffer);

private:

    int m_width = 0;
    int m_height = 0;
    std::size_t m_size = 0;
    void* m_memory = nullptr;
    wl::Buffer m_buffer;
    bool m_busy = false;
    std::function<void()> m_released;
};

}  // namespace brev
