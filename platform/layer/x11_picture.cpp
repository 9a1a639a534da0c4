#include "platform/layer/x11_picture.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <xcb/render.h>
#include <xcb/xcb.h>

#include "platform/x11/app_connection.h"
#include "platform/x11/flush_before_wait.h"
#include "platform/x11/xcb_handles.h"

namespace brev {

namespace {

// Pictures kept per layer: enough for every frame a meter shows while it
// plays, little beside a server's memory for the windows themselves.
constexpr std::size_t kKeptBytes = 2 * 1024 * 1024;
constexpr std::size_t kKeptCount = 64;

// What the server offers, asked once per connection.
struct ServerFormats {
    xcb_connection_t* connection = nullptr;
    bool usable = false;
    xcb_render_pictformat_t argb32 = 0;  // 32-bit premultiplied ARGB, alpha in the top byte
    std::vector<std::pair<xcb_visualid_t, xcb_render_pictformat_t>> visuals;
};

bool IsArgb32(const xcb_render_pictforminfo_t& f) {
    const xcb_render_directformat_t& d = f.direct;
    return f.type == XCB_RENDER_PICT_TYPE_DIRECT && f.depth == 32 && d.alpha_shift == 24 && d.alpha_mask == 0xFF &&
           d.red_shift == 16 && d.red_mask == 0xFF && d.green_shift == 8 && d.green_mask == 0xFF &&
           d.blue_shift == 0 && d.blue_mask == 0xFF;
}

// The server's pixels for a depth of 32 are a machine word each, stored as
// this machine stores a QImage's ARGB32 words, so an image goes up as it is.
bool Depth32MatchesImages(xcb_connection_t* c) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    const auto order = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? XCB_IMAGE_ORDER_LSB_FIRST : XCB_IMAGE_ORDER_MSB_FIRST;
    if (setup == nullptr || setup->image_byte_order != order) return false;
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem > 0; xcb_format_next(&it)) {
        if (it.data->depth == 32) return it.data->bits_per_pixel == 32 && it.data->scanline_pad == 32;
    }
    return false;
}

ServerFormats AskServer(xcb_connection_t* c) {
    ServerFormats f;
    f.connection = c;
    if (c == nullptr) return f;
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_render_id);
    if (ext == nullptr || ext->present == 0 || !Depth32MatchesImages(c)) return f;
    // Solid fills came with version 0.10.
    const xcb::Reply<xcb_render_query_version_reply_t> version{
        xcb_render_query_version_reply(c, xcb_render_query_version(c, 0, 11), nullptr)};
    if (!version || (version->major_version == 0 && version->minor_version < 10)) return f;
    const xcb::Reply<xcb_render_query_pict_formats_reply_t> formats{
        xcb_render_query_pict_formats_reply(c, xcb_render_query_pict_formats(c), nullptr)};
    if (!formats) return f;
    for (auto it = xcb_render_query_pict_formats_formats_iterator(formats.get()); it.rem > 0;
         xcb_render_pictforminfo_next(&it)) {
        if (IsArgb32(*it.data)) {
            f.argb32 = it.data->id;
            break;
        }
    }
    for (auto s = xcb_render_query_pict_formats_screens_iterator(formats.get()); s.rem > 0; xcb_render_pictscreen_next(&s)) {
        for (auto d = xcb_render_pictscreen_depths_iterator(s.data); d.rem > 0; xcb_render_pictdepth_next(&d)) {
            for (auto v = xcb_render_pictdepth_visuals_iterator(d.data); v.rem > 0; xcb_render_pictvisual_next(&v)) {
                f.visuals.emplace_back(v.data->visual, v.data->format);
            }
        }
    }
    f.usable = f.argb32 != 0;
    return f;
}

const ServerFormats& Formats() {
    static ServerFormats formats;
    xcb_connection_t* c = ApplicationXConnection();
    if (formats.connection != c) formats = AskServer(c);
    return formats;
}

// One resource of the server (a pixmap, a picture), freed with its owner.
// A window's pictures die with the window, so the free is sent as a checked
// request whose error, if the window went first, is dropped unread.
class ServerResource {
public:
    using FreeFn = xcb_void_cookie_t (*)(xcb_connection_t*, std::uint32_t);
    ServerResource() = default;
    ServerResource(xcb_connection_t* c, std::uint32_t id, FreeFn free) : m_c(c), m_id(id), m_free(free) {}
    ~ServerResource() { Reset(); }
    ServerResource(ServerResource&& o) noexcept
        : m_c(std::exchange(o.m_c, nullptr)), m_id(std::exchange(o.m_id, 0)), m_free(o.m_free) {}
    ServerResource& operator=(ServerResource&& o) noexcept {
        if (this != &o) {
            Reset();
            m_c = std::exchange(o.m_c, nullptr);
            m_id = std::exchange(o.m_id, 0);
            m_free = o.m_free;
        }
        return *this;
    }
    ServerResource(const ServerResource&) = delete;
    ServerResource& operator=(const ServerResource&) = delete;

    [[nodiscard]] std::uint32_t id() const { return m_id; }
    void Reset() {
        if (m_c != nullptr && m_id != 0) xcb_discard_reply(m_c, m_free(m_c, m_id).sequence);
        m_c = nullptr;
        m_id = 0;
    }
    // The connection is gone: the server freed everything with it.
    void Abandon() {
        m_c = nullptr;
        m_id = 0;
    }

private:
    xcb_connection_t* m_c = nullptr;
    std::uint32_t m_id = 0;
    FreeFn m_free = nullptr;
};

ServerResource Pixmap(xcb_connection_t* c, std::uint32_t id) { return {c, id, &xcb_free_pixmap_checked}; }
ServerResource Picture(xcb_connection_t* c, std::uint32_t id) { return {c, id, &xcb_render_free_picture_checked}; }

struct KeptSurface {
    qint64 key = 0;
    std::size_t bytes = 0;
    double scale = 1.0;  // the transform its picture has: device pixels per pixel
    ServerResource pixmap;
    ServerResource picture;
};

// Sends `image`'s rows into `pixmap`, as many to a request as the server takes.
void PutRows(xcb_connection_t* c, xcb_pixmap_t pixmap, const QImage& image) {
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, pixmap, 0, nullptr);
    const auto stride = static_cast<std::size_t>(image.bytesPerLine());
    const std::size_t most = static_cast<std::size_t>(xcb_get_maximum_request_length(c)) * 4;
    const std::size_t room = most > sizeof(xcb_put_image_request_t) ? most - sizeof(xcb_put_image_request_t) : 0;
    const int rowsPerRequest = std::max(1, static_cast<int>(room / stride));
    for (int y = 0; y < image.height(); y += rowsPerRequest) {
        const int rows = std::min(rowsPerRequest, image.height() - y);
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, static_cast<std::uint16_t>(image.width()),
                      static_cast<std::uint16_t>(rows), 0, static_cast<std::int16_t>(y), 0, 32,
                      static_cast<std::uint32_t>(stride * static_cast<std::size_t>(rows)), image.constScanLine(y));
    }
    xcb_free_gc(c, gc);
}

KeptSurface Upload(xcb_connection_t* c, const ServerFormats& formats, xcb_drawable_t onScreenOf,
                   const QImage& surface) {
    QImage image = surface.format() == QImage::Format_ARGB32_Premultiplied
                       ? surface
                       : surface.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Rows that follow each other without padding, as the server reads them.
    if (image.bytesPerLine() != image.width() * 4) image = image.copy();
    KeptSurface kept;
    kept.key = surface.cacheKey();
    kept.bytes = static_cast<std::size_t>(image.sizeInBytes());
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    xcb_create_pixmap(c, 32, pixmap, onScreenOf, static_cast<std::uint16_t>(image.width()),
                      static_cast<std::uint16_t>(image.height()));
    kept.pixmap = Pixmap(c, pixmap);
    PutRows(c, pixmap, image);
    const xcb_render_picture_t picture = xcb_generate_id(c);
    xcb_render_create_picture(c, picture, pixmap, formats.argb32, 0, nullptr);
    kept.picture = Picture(c, picture);
    return kept;
}

}  // namespace

bool X11PicturesAvailable() { return Formats().usable; }

void FlushX11Requests() {
    if (xcb_connection_t* c = ApplicationXConnection()) xcb_flush(c);
}

struct X11LayerPictures::State {
    xcb_connection_t* c = ApplicationXConnection();
    std::vector<KeptSurface> kept;  // the latest last
    std::size_t keptBytes = 0;
    std::uint64_t uploads = 0;
    WId window = 0;
    ServerResource windowPicture;

    // The oldest go while the kept exceed the bounds; the latest stays, however big.
    void Evict() {
        std::size_t drop = 0;
        std::size_t bytes = keptBytes;
        while (kept.size() - drop > 1 && (bytes > kKeptBytes || kept.size() - drop > kKeptCount)) {
            bytes -= kept[drop].bytes;
            ++drop;
        }
        kept.erase(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(drop));
        keptBytes = bytes;
    }

    // The surface on the server, uploaded when first met.
    KeptSurface& SurfacePicture(const QImage& surface, xcb_drawable_t onScreenOf) {
        const qint64 key = surface.cacheKey();
        const auto it = std::find_if(kept.begin(), kept.end(), [key](const KeptSurface& k) { return k.key == key; });
        if (it != kept.end()) {
            std::rotate(it, it + 1, kept.end());
            return kept.back();
        }
        kept.push_back(Upload(c, Formats(), onScreenOf, surface));
        keptBytes += kept.back().bytes;
        ++uploads;
        Evict();
        return kept.back();
    }

    // The picture drawing onto `target`, made anew when the window is.
    xcb_render_picture_t WindowPicture(WId target) {
        if (target == window && windowPicture.id() != 0) return windowPicture.id();
        windowPicture.Reset();
        window = 0;
        const auto xid = static_cast<xcb_window_t>(target);
        const xcb::Reply<xcb_get_window_attributes_reply_t> attributes{
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, xid), nullptr)};
        if (!attributes) return XCB_NONE;  // no such window (any more)
        const xcb_visualid_t visual = attributes->visual;
        const auto& visuals = Formats().visuals;
        const auto match = std::find_if(visuals.begin(), visuals.end(), [visual](const auto& v) { return v.first == visual; });
        if (match == visuals.end()) return XCB_NONE;
        const xcb_render_picture_t picture = xcb_generate_id(c);
        xcb_discard_reply(c, xcb_render_create_picture_checked(c, picture, xid, match->second, 0, nullptr).sequence);
        windowPicture = Picture(c, picture);
        window = target;
        return picture;
    }
};

X11LayerPictures::X11LayerPictures() : m(std::make_unique<State>()) {}

X11LayerPictures::~X11LayerPictures() {
    if (ApplicationXConnection() == m->c) return;  // the resources go with the State, freed on a live connection
    for (KeptSurface& k : m->kept) {
        k.picture.Abandon();
        k.pixmap.Abandon();
    }
    m->windowPicture.Abandon();
}

void X11LayerPictures::Show(WId window, const QImage& surface, int alpha, double scale) {
    if (m->c == nullptr || window == 0 || surface.isNull() || !Formats().usable) return;
    if (ApplicationXConnection() != m->c) return;
    if (!(scale > 0.0)) scale = 1.0;
    const xcb_render_picture_t target = m->WindowPicture(window);
    if (target == XCB_NONE) return;
    KeptSurface& kept = m->SurfacePicture(surface, static_cast<xcb_drawable_t>(window));
    const xcb_render_picture_t source = kept.picture.id();
    if (kept.scale != scale) {
        // On a scaled screen the window has more device pixels than the
        // picture: the picture is read through a transform from the window's
        // pixels to its own, each of its pixels drawn as a block, as Qt
        // draws a picture on such a screen.
        const auto fixed = [](double v) { return static_cast<xcb_render_fixed_t>(std::lround(v * 65536.0)); };
        const xcb_render_fixed_t inverse = fixed(1.0 / scale);
        xcb_render_set_picture_transform(m->c, source,
                                         xcb_render_transform_t{inverse, 0, 0, 0, inverse, 0, 0, 0, fixed(1.0)});
        kept.scale = scale;
    }
    const auto width = static_cast<std::uint16_t>(std::ceil(surface.width() * scale));
    const auto height = static_cast<std::uint16_t>(std::ceil(surface.height() * scale));
    const int a = std::clamp(alpha, 0, 255);
    if (a == 255) {
        xcb_render_composite(m->c, XCB_RENDER_PICT_OP_SRC, source, XCB_NONE, target, 0, 0, 0, 0, 0, 0, width, height);
    } else {
        // The picture through a solid alpha: every channel of a premultiplied
        // pixel scaled alike, the window's old pixels replaced, not blended.
        const xcb_render_picture_t mask = xcb_generate_id(m->c);
        const auto a16 = static_cast<std::uint16_t>(a * 257);
        xcb_render_create_solid_fill(m->c, mask, xcb_render_color_t{0, 0, 0, a16});
        xcb_render_composite(m->c, XCB_RENDER_PICT_OP_SRC, source, mask, target, 0, 0, 0, 0, 0, 0, width, height);
        xcb_render_free_picture(m->c, mask);
    }
    // Out before the event loop next waits, in one write with the other
    // layers of the same timer pass (a popup's back and meter step
    // together). Without that hook, out now, with the cut sent before it: a
    // loop that Qt alone flushes does so only after X events or a paint.
    if (!X11FlushedBeforeEachWait()) xcb_flush(m->c);
}

void X11LayerPictures::KeepOnlyLatest() {
    if (m->kept.size() <= 1) return;
    m->kept.erase(m->kept.begin(), m->kept.end() - 1);
    m->keptBytes = m->kept.back().bytes;
}

std::size_t X11LayerPictures::KeptCount() const { return m->kept.size(); }
std::size_t X11LayerPictures::KeptBytes() const { return m->keptBytes; }
std::uint64_t X11LayerPictures::Uploads() const { return m->uploads; }

}  // namespace brev
