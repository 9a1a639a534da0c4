#include "tests/support/xserver/screen_probe.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace brev::test {

ScreenProbe::ScreenProbe(const std::string& display, int x, int y, int width, int height)
    : m_c(xcb_connect(display.c_str(), nullptr)), m_x(x), m_y(y), m_width(width), m_height(height) {
    if (m_c && !xcb_connection_has_error(m_c)) m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
}

ScreenProbe::~ScreenProbe() {
    if (m_c) xcb_disconnect(m_c);
}

std::string ScreenProbe::Read() const {
    if (!m_root) return {};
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

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

double Percentile95(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[(v.size() * 95 + 99) / 100 - 1];
}

}  // namespace brev::test
