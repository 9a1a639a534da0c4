/*
 * Reads a fixed rectangle of an X screen over one connection that stays open. The constructor
 * connects and finds the first screen's root. When MIT-SHM is present, it creates a segment of
 * width × height × 4 bytes, attaches it locally and attaches it in the server. Read then has the
 * server write the region into that segment and copies reply->size bytes out. Without a segment it
 * falls back to GetImage over the socket. m_root stays 0 when the connection fails, and Read then
 * returns empty.
 */
#include "tests/support/xserver/screen_probe.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace brev::test {

ScreenProbe::ScreenProbe(const std::string& display, int x, int y, int width, int height)
    : m_c(xcb_connect(display.c_str(), nullptr)), m_x(x), m_y(y), m_width(width), m_height(height) {
    if (!m_c || xcb_connection_has_error(m_c)) return;
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(m_c, &xcb_shm_id);
    if (!shm || !shm->present) return;
    // Four bytes a pixel at most (depth 24 and 32 alike).
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    m_shmId = ::shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (m_shmId < 0) return;
    void* address = ::shmat(m_shmId, nullptr, 0);
    // Marked for removal at once: it goes with the last detach, also when
    // the benchmark is killed.
    ::shmctl(m_shmId, IPC_RMID, nullptr);
    // The segment is already marked for removal, so an attach failure here leaves nothing behind.
    if (address == reinterpret_cast<void*>(-1)) return;
    m_shmSeg = xcb_generate_id(m_c);
    xcb_generic_error_t* error =
        xcb_request_check(m_c, xcb_shm_attach_checked(m_c, m_shmSeg, static_cast<std::uint32_t>(m_shmId), 0));
    // When the server cannot attach the segment, the local mapping is dropped and reads use the
    // socket.
    if (error) {
        std::free(error);
        ::shmdt(address);
        return;
    }
    m_shmAddress = address;
}

ScreenProbe::~ScreenProbe() {
    if (m_shmAddress) {
        xcb_shm_detach(m_c, m_shmSeg);
        xcb_flush(m_c);
        ::shmdt(m_shmAddress);
    }
    if (m_c) xcb_disconnect(m_c);
}

std::string ScreenProbe::Read() const {
    if (!m_root) return {};
    if (!m_shmAddress) return ReadOverSocket();
    xcb_shm_get_image_reply_t* reply = xcb_shm_get_image_reply(
        m_c,
        xcb_shm_get_image(m_c, m_root, static_cast<int16_t>(m_x), static_cast<int16_t>(m_y),
                          static_cast<uint16_t>(m_width), static_cast<uint16_t>(m_height), ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP,
                          m_shmSeg, 0),
        nullptr);
    if (!reply) return {};
    // The byte count the server wrote into the segment. Only that much is copied out.
    const std::size_t size = reply->size;
    std::free(reply);
    return {static_cast<const char*>(m_shmAddress), size};
}

std::string ScreenProbe::ReadOverSocket() const {
    xcb_get_image_reply_t* reply = xcb_get_image_reply(
        m_c,
        xcb_get_image(m_c, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, static_cast<int16_t>(m_x), static_cast<int16_t>(m_y),
                      static_cast<uint16_t>(m_width), static_cast<uint16_t>(m_height), ~0u),
        nullptr);
    if (!reply) return {};
    const auto* data = reinterpret_cast<const char*>(xcb_get_image_data(reply));
    std::string pixels(data, static_cast<std::size_t>(xcb_get_image_data_length(reply)));
    std::free(reply);
    return pixels;
}

// Sorts a copy. {3, 1, 2, 4} sorts to 1, 2, 3, 4 and index 2 gives 3.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

double Percentile95(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    // The index is ceil(n × 0.95) − 1. For 20 values, (1900 + 99) / 100 − 1 = 18, the 19th
    // smallest; for one value it is index 0.
    return v.empty() ? -1 : v[(v.size() * 95 + 99) / 100 - 1];
}

}  // namespace brev::test
