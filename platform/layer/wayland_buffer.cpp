#include "platform/layer/wayland_buffer.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/fd/unique_fd.h"

namespace brev {

namespace {

const wl_buffer_listener kBufferListener = {&WaylandBuffer::Released};

}  // namespace

// Anonymous memory shared with the compositor: the descriptor goes with the
// pool request and is closed here once sent; our mapping stays until the
// buffer goes.
WaylandBuffer::WaylandBuffer(wl_shm* shm, int width, int height) : m_width(width), m_height(height) {
    if (shm == nullptr || width <= 0 || height <= 0) return;
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    m_size = stride * static_cast<std::size_t>(height);
    const UniqueFd fd(::memfd_create("brevilune-layer", MFD_CLOEXEC | MFD_ALLOW_SEALING));
    if (!fd || ::ftruncate(fd.get(), static_cast<off_t>(m_size)) != 0) return;
    // The compositor may rely on the size staying as it is.
    ::fcntl(fd.get(), F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_SEAL);
    void* memory = ::mmap(nullptr, m_size, PROT_READ | PROT_WRITE, MAP_SHARED, fd.get(), 0);
    if (memory == MAP_FAILED) return;
    m_memory = memory;
    const wl::ShmPool pool(wl_shm_create_pool(shm, fd.get(), static_cast<std::int32_t>(m_size)));
    m_buffer.reset(wl_shm_pool_create_buffer(pool.get(), 0, width, height, static_cast<std::int32_t>(stride),
                                             WL_SHM_FORMAT_ARGB8888));
    // The buffer keeps the pool's memory; the pool object is no longer needed.
    if (m_buffer) wl_buffer_add_listener(m_buffer.get(), &kBufferListener, this);
}

WaylandBuffer::~WaylandBuffer() {
    // A buffer the compositor still holds may go: it keeps its own mapping
    // of the memory until it lets the picture go.
    m_buffer.reset();
    if (m_memory != nullptr) ::munmap(m_memory, m_size);
}

void WaylandBuffer::Released(void* data, wl_buffer*) {
    auto* b = static_cast<WaylandBuffer*>(data);
    b->m_busy = false;
    if (b->m_released) b->m_released();
}

void WaylandBuffer::Fill(const QImage& picture, int alpha) {
    if (m_memory == nullptr) return;
    const QImage source = picture.format() == QImage::Format_ARGB32_Premultiplied
                              ? picture
                              : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const unsigned a = static_cast<unsigned>(std::clamp(alpha, 0, 255));
    const int rows = std::min(m_height, source.height());
    const int columns = std::min(m_width, source.width());
    auto* out = static_cast<std::uint32_t*>(m_memory);
    if (rows < m_height || columns < m_width) std::memset(m_memory, 0, m_size);
    for (int y = 0; y < rows; ++y) {
        const auto* in = reinterpret_cast<const std::uint32_t*>(source.constScanLine(y));
        std::uint32_t* row = out + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width);
        if (a == 255) {
            std::memcpy(row, in, static_cast<std::size_t>(columns) * 4);
            continue;
        }
        // Premultiplied channels scale together, so the result stays valid;
        // the rounding is ApplyConstantAlpha's.
        for (int x = 0; x < columns; ++x) {
            const std::uint32_t p = in[x];
            std::uint32_t scaled = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const unsigned c = (p >> shift) & 0xFFu;
                scaled |= ((c * a + 127) / 255) << shift;
            }
            row[x] = scaled;
        }
    }
}

void WaylandBuffer::AttachTo(wl_surface* surface) {
    if (!m_buffer) return;
    wl_surface_attach(surface, m_buffer.get(), 0, 0);
    m_busy = true;
}

}  // namespace brev
