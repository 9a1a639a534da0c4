/*
 * Connects to a Wayland compositor, binds the globals the layer backend needs, keeps each output's
 * logical rectangle, and lets the Qt event loop drive the socket. Connect makes two round trips:
 * the first brings the registry's globals to Global, which binds them and creates WaylandOutputs;
 * the second brings what each output says of itself. Each output points back to its connection, so
 * its done events reach OutputChanged and from there the registered callback. Once
 * WatchInEventLoop has run, ReadEvents runs when the socket is readable and Flush runs before the
 * loop sleeps or when a blocked write can go on. The first read, dispatch or flush error calls
 * Fail, after which both return at once.
 */
#include "platform/layer/wayland_connection.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <QAbstractEventDispatcher>
#include <QObject>
#include <QSocketNotifier>

namespace brev {

namespace {

// The versions this backend speaks; a compositor offering less is met at
// its own.
constexpr std::uint32_t kCompositorVersion = 4;
constexpr std::uint32_t kLayerShellVersion = 4;
constexpr std::uint32_t kOutputVersion = 3;
// Version 2 names each output and still ends each change with its own
// done event, which version 3 leaves to wl_output.
constexpr std::uint32_t kXdgOutputVersion = 2;

// Binds at the lower of the offered and wanted versions: a compositor offering wl_output 4 gets 3,
// one offering 2 gets 2.
template <class T>
T* Bind(wl_registry* registry, std::uint32_t name, const wl_interface& interface, std::uint32_t offered,
        std::uint32_t wanted) {
    return static_cast<T*>(wl_registry_bind(registry, name, &interface, std::min(offered, wanted)));
}

const wl_registry_listener kRegistryListener = {&WaylandConnection::Global, &WaylandConnection::GlobalRemove};

}  // namespace

std::unique_ptr<WaylandConnection> WaylandConnection::Connect(const char* display) {
    // Built with new because the constructor is private. Being on the heap, the object keeps the
    // address the registry listener receives as its data.
    std::unique_ptr<WaylandConnection> c(new WaylandConnection);
    c->m_display.reset(wl_display_connect(display));
    // No compositor answers: null, and the empty object goes with the unique_ptr.
    if (!c->m_display) return nullptr;
    c->m_registry.reset(wl_display_get_registry(c->m_display.get()));
    wl_registry_add_listener(c->m_registry.get(), &kRegistryListener, c.get());
    // The globals, then what the outputs bound with them say of themselves.
    if (wl_display_roundtrip(c->m_display.get()) < 0 || wl_display_roundtrip(c->m_display.get()) < 0) return nullptr;
    return c;
}

WaylandConnection::~WaylandConnection() {
    // Watchers first: nothing reads a display being taken apart. Every
    // proxy goes before the display it belongs to.
    m_read.reset();
    m_write.reset();
    m_context.reset();
    // Outputs go before m_xdgOutputs, so each output's xdg_output is destroyed before its manager.
    m_outputs.clear();
    m_input.reset();
    m_xdgOutputs.reset();
    m_layerShell.reset();
    m_shm.reset();
    m_subcompositor.reset();
    m_compositor.reset();
    m_registry.reset();
    // Sends the destroy requests queued by the resets above. m_display is declared first, so it is
    // destroyed last, after this flush.
    if (m_display) wl_display_flush(m_display.get());
}

void WaylandConnection::Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                               std::uint32_t version) {
    auto* c = static_cast<WaylandConnection*>(data);
    const std::string_view is(interface);
    // Only the first announcement of each single global is bound; a repeat is ignored. Outputs and
    // seats are taken on every announcement.
    if (is == wl_compositor_interface.name && !c->m_compositor) {
        c->m_compositor.reset(Bind<wl_compositor>(registry, name, wl_compositor_interface, version, kCompositorVersion));
    } else if (is == wl_subcompositor_interface.name && !c->m_subcompositor) {
        c->m_subcompositor.reset(Bind<wl_subcompositor>(registry, name, wl_subcompositor_interface, version, 1));
    } else if (is == wl_shm_interface.name && !c->m_shm) {
        c->m_shm.reset(Bind<wl_shm>(registry, name, wl_shm_interface, version, 1));
    } else if (is == zwlr_layer_shell_v1_interface.name && !c->m_layerShell) {
        c->m_layerShell.reset(
            Bind<zwlr_layer_shell_v1>(registry, name, zwlr_layer_shell_v1_interface, version, kLayerShellVersion));
    } else if (is == zxdg_output_manager_v1_interface.name && !c->m_xdgOutputs) {
        c->m_xdgOutputs.reset(Bind<zxdg_output_manager_v1>(registry, name, zxdg_output_manager_v1_interface, version,
                                                           kXdgOutputVersion));
        // The manager may come after some outputs; those get their xdg_output here, and later
        // outputs get it in AddOutput.
        for (const auto& o : c->m_outputs) c->WatchOutput(*o);
    } else if (is == wl_output_interface.name) {
        c->AddOutput(name, version);
    } else if (is == wl_seat_interface.name) {
        // m_input is made with the object, so it is there for every registry event.
        c->m_input->AddSeat(registry, name, version);
    }
}

// Only outputs are looked for; the removal of any other global changes nothing here, and the
// callback runs only when an output went.
void WaylandConnection::GlobalRemove(void* data, wl_registry*, std::uint32_t name) {
    auto* c = static_cast<WaylandConnection*>(data);
    const auto gone = std::remove_if(c->m_outputs.begin(), c->m_outputs.end(),
                                     [name](const std::unique_ptr<WaylandOutput>& o) { return o->global == name; });
    if (gone == c->m_outputs.end()) return;
    c->m_outputs.erase(gone, c->m_outputs.end());
    if (c->m_outputsChanged) c->m_outputsChanged();
}

namespace {

void OutputGeometry(void* data, wl_output*, std::int32_t x, std::int32_t y, std::int32_t, std::int32_t, std::int32_t,
                    const char*, const char*, std::int32_t) {
    auto* o = static_cast<WaylandOutput*>(data);
    // Once xdg-output has given the logical position, wl_output's position no longer counts.
    if (o->logical) return;
    o->rect.left = x;
    o->rect.top = y;
}

void OutputMode(void* data, wl_output*, std::uint32_t flags, std::int32_t width, std::int32_t height, std::int32_t) {
    auto* o = static_cast<WaylandOutput*>(data);
    // Modes other than the current one are ignored.
    if ((flags & WL_OUTPUT_MODE_CURRENT) == 0) return;
    o->modeWidth = width;
    o->modeHeight = height;
}

void OutputScale(void* data, wl_output*, std::int32_t factor) {
    // Kept at 1 or more, so the division in the done handler never divides by zero.
    static_cast<WaylandOutput*>(data)->scale = std::max(1, factor);
}

void XdgPosition(void* data, zxdg_output_v1*, std::int32_t x, std::int32_t y) {
    auto* o = static_cast<WaylandOutput*>(data);
    // Moves the rectangle and keeps its size: {0,0,1920,1080} given position (1920,0) becomes
    // {1920,0,3840,1080}.
    const LONG w = o->rect.right - o->rect.left;
    const LONG h = o->rect.bottom - o->rect.top;
    o->logical = true;
    o->rect = {x, y, x + w, y + h};
}

// The size is measured from the current corner, so position and size give the same rectangle in
// either order: left 1920 and width 1280 give right 3200.
void XdgSize(void* data, zxdg_output_v1*, std::int32_t width, std::int32_t height) {
    auto* o = static_cast<WaylandOutput*>(data);
    o->logical = true;
    o->rect.right = o->rect.left + width;
    o->rect.bottom = o->rect.top + height;
}

void XdgName(void* data, zxdg_output_v1*, const char* name) { static_cast<WaylandOutput*>(data)->name = name; }

void XdgDescription(void*, zxdg_output_v1*, const char*) {}

}  // namespace

void WaylandConnection::AddOutput(std::uint32_t name, std::uint32_t version) {
    // Owned through unique_ptr, so its address, given to both listeners, stays the same as the
    // vector grows.
    auto o = std::make_unique<WaylandOutput>();
    o->connection = this;
    o->global = name;
    o->output.reset(Bind<wl_output>(m_registry.get(), name, wl_output_interface, version, kOutputVersion));
    // One listener for every output; the per-output data pointer tells them apart.
    static const wl_output_listener kListener = {
        &OutputGeometry, &OutputMode,
        [](void* data, wl_output*) {
            // Without xdg-output the mode and scale give the logical size.
            auto* out = static_cast<WaylandOutput*>(data);
            if (!out->logical) {
                // Integer division: a 3840×2160 mode at scale 2 gives 1920×1080.
                out->rect.right = out->rect.left + out->modeWidth / out->scale;
                out->rect.bottom = out->rect.top + out->modeHeight / out->scale;
            }
            // With xdg-output, both this done and xdg_output's done fire, so the callback may run
            // more than once for a change.
            out->connection->OutputChanged();
        },
        &OutputScale,
        // Names and descriptions come from xdg-output (wl_output says them
        // from version 4 on, which is not asked for).
        [](void*, wl_output*, const char*) {}, [](void*, wl_output*, const char*) {}};
    wl_output_add_listener(o->output.get(), &kListener, o.get());
    WaylandOutput& added = *o;
    m_outputs.push_back(std::move(o));
    WatchOutput(added);
}

void WaylandConnection::WatchOutput(WaylandOutput& output) {
    // Skipped without a manager or when already watched, so calls from both Global and AddOutput
    // make only one xdg_output.
    if (!m_xdgOutputs || output.xdgOutput) return;
    output.xdgOutput.reset(zxdg_output_manager_v1_get_xdg_output(m_xdgOutputs.get(), output.output.get()));
    static const zxdg_output_v1_listener kListener = {
        &XdgPosition, &XdgSize,
        [](void* data, zxdg_output_v1*) { static_cast<WaylandOutput*>(data)->connection->OutputChanged(); },
        &XdgName, &XdgDescription};
    zxdg_output_v1_add_listener(output.xdgOutput.get(), &kListener, &output);
}

void WaylandConnection::OutputChanged() {
    if (m_outputsChanged) m_outputsChanged();
}

std::vector<RECT> WaylandConnection::OutputRects() const {
    std::vector<RECT> rects;
    rects.reserve(m_outputs.size());
    for (const auto& o : m_outputs) rects.push_back(o->rect);
    return rects;
}

bool WaylandConnection::OffersLayerShell() const { return m_layerShell && m_shm && m_compositor; }

void WaylandConnection::WatchInEventLoop() {
    if (m_context || !m_display) return;
    // The context of the connections below: they end when it is reset.
    m_context = std::make_unique<QObject>();
    const int fd = wl_display_get_fd(m_display.get());
    m_read = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(m_read.get(), &QSocketNotifier::activated, m_context.get(), [this] { ReadEvents(); });
    m_write = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write);
    // Off until a flush meets a full socket; the socket is writable most of the time, so left on
    // it would fire again and again.
    m_write->setEnabled(false);
    QObject::connect(m_write.get(), &QSocketNotifier::activated, m_context.get(), [this] { Flush(); });
    // What the program asked for goes out before it sleeps, together.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, m_context.get(), [this] { Flush(); });
    }
}

void WaylandConnection::ReadEvents() {
    wl_display* d = m_display.get();
    if (m_failed) return;
    // Nonzero while events wait in the queue: then nothing is read and only those are dispatched.
    // A successful read ends the prepared read.
    if (wl_display_prepare_read(d) == 0) {
        // The descriptor is readable: this reads what came, without waiting.
        if (wl_display_read_events(d) < 0) {
            Fail();
            return;
        }
    }
    if (wl_display_dispatch_pending(d) < 0) Fail();
}

void WaylandConnection::Flush() {
    wl_display* d = m_display.get();
    if (m_failed || d == nullptr) return;
    // Events already read (during a round trip) are handled before the
    // loop waits for more: its descriptor would not wake it for them.
    while (wl_display_prepare_read(d) != 0) {
        if (wl_display_dispatch_pending(d) < 0) {
            Fail();
            return;
        }
    }
    // The loop ends with a read prepared, which is given up here; reading is left to ReadEvents.
    wl_display_cancel_read(d);
    if (wl_display_flush(d) < 0) {
        // EAGAIN means only part went out; any other error ends the connection.
        if (errno != EAGAIN) {
            Fail();
            return;
        }
        // The socket is full: the rest goes when it can be written.
        if (m_write) m_write->setEnabled(true);
        return;
    }
    if (m_write) m_write->setEnabled(false);
}

// Also true when the library has recorded a protocol error before Fail ran.
bool WaylandConnection::Broken() const { return m_failed || (m_display && wl_display_get_error(m_display.get()) != 0); }

void WaylandConnection::Fail() {
    if (m_failed) return;
    m_failed = true;
    if (m_read) m_read->setEnabled(false);
    if (m_write) m_write->setEnabled(false);
    const int error = wl_display_get_error(m_display.get());
    std::fprintf(stderr, "The connection to the Wayland compositor failed (%s): no popup can be shown any more.\n",
                 std::strerror(error != 0 ? error : errno));
}

}  // namespace brev
