#include "platform/layer/wayland_layer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include <QBitmap>
#include <QMetaObject>
#include <QObject>
#include <QRegion>
#include <QThread>

#include "platform/layer/layer_anchor.h"
#include "platform/layer/wayland_buffer.h"
#include "platform/layer/wayland_connection.h"
#include "platform/layer/wayland_input.h"

namespace brev {

class WaylandLayer;

// The layers alive on one connection, told when the outputs change.
struct WaylandLayerFactory::Layers {
    std::vector<WaylandLayer*> all;
};

namespace {

// What the compositor is told the surfaces are for.
constexpr char kNamespace[] = "brevilune";

std::uint32_t ShellLayerOf(int mode) {
    switch (mode) {
        case kLayerNormal: return ZWLR_LAYER_SHELL_V1_LAYER_TOP;
        case kLayerBelow: return ZWLR_LAYER_SHELL_V1_LAYER_BOTTOM;
        default: return ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY;
    }
}

std::uint32_t AnchorBits(const LayerAnchor& a) {
    std::uint32_t bits = 0;
    if (a.top) bits |= ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP;
    if (a.bottom) bits |= ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM;
    if (a.left) bits |= ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT;
    if (a.right) bits |= ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT;
    return bits;
}

// The region of a picture's drawn pixels (alpha above 0).
QRegion DrawnPixels(const QImage& picture) {
    return QRegion(QBitmap::fromImage(picture.createAlphaMask(Qt::ThresholdAlphaDither)));
}

}  // namespace

class WaylandLayer final : public ILayer, public WaylandInputTarget {
public:
    WaylandLayer(std::shared_ptr<WaylandConnection> connection, std::shared_ptr<WaylandLayerFactory::Layers> layers,
                 const LayerOptions& options)
        : m_c(std::move(connection)), m_layers(std::move(layers)), m_input(options.input) {
        m_layers->all.push_back(this);
        m_owner = dynamic_cast<WaylandLayer*>(options.owner);
        MakeSurface();
    }

    ~WaylandLayer() override {
        std::erase(m_layers->all, this);
        // What it owns stands on its own from now on, as an owned window
        // outliving its owner does.
        for (WaylandLayer* o : std::vector<WaylandLayer*>(m_owned)) o->LoseOwner();
        if (m_owner) {
            std::erase(m_owner->m_owned, this);
            m_subsurface.reset();
            m_owner->CommitUp();
        }
        ReleaseKeyboard();
        Unmap();
        m_buffers = {};
        m_c->Input().Route(m_surface.get(), nullptr);
        m_surface.reset();
        m_c->Flush();
    }

    WaylandLayer(const WaylandLayer&) = delete;
    WaylandLayer& operator=(const WaylandLayer&) = delete;

    void Push(const QImage& surface, int alpha) override {
        // The meters render on a thread of their own; the surface is touched
        // only on the thread that made it. A call still queued when the
        // layer goes goes with its context.
        if (QThread::currentThread() != m_context.thread()) {
            QMetaObject::invokeMethod(
                &m_context, [this, surface, alpha] { Push(surface, alpha); }, Qt::QueuedConnection);
            return;
        }
        const bool same = surface.cacheKey() == m_picture.cacheKey() && alpha == m_alpha;
        if (same && m_drawn) return;  // on screen already
        if (surface.cacheKey() != m_picture.cacheKey()) m_inputSent = false;
        m_picture = surface;  // shared, not copied
        m_alpha = std::clamp(alpha, 0, 255);
        m_drawn = false;
        Update();
    }

    void Move(int x, int y) override {
        if (m_pos.x == x && m_pos.y == y) return;
        m_pos = {x, y};
        if (m_owner) {
            PlaceInOwner();
            m_owner->CommitUp();
        } else {
            Update();
        }
        // What it owns keeps its desktop coordinates: its place in this
        // surface changes.
        for (WaylandLayer* o : m_owned) o->PlaceInOwner();
        if (!m_owned.empty()) CommitUp();
    }

    void SetFollowsUser(bool follows) override {
        if (m_follows == follows) return;
        m_follows = follows;
        if (!m_owner) Update();
    }

    void SetZOrder(int mode) override {
        if (mode < kLayerOnTop || mode > kLayerBelow || mode == m_mode) return;
        m_mode = mode;
        // What it owns stays above it in any case.
        if (m_owner || !m_layerSurface) return;
        if (zwlr_layer_surface_v1_get_version(m_layerSurface.get()) >= ZWLR_LAYER_SURFACE_V1_SET_LAYER_SINCE_VERSION) {
            zwlr_layer_surface_v1_set_layer(m_layerSurface.get(), ShellLayerOf(mode));
            wl_surface_commit(m_surface.get());
        } else {
            Unmap();
            Update();
        }
    }

    void SetVisible(bool visible) override {
        if (m_wanted == visible) return;
        m_wanted = visible;
        m_drawn = false;
        Update();
    }

    void SetMouseHandler(std::function<void(const LayerMouseEvent&)> handler) override { m_mouse = std::move(handler); }
    void SetKeyHandler(std::function<void(const LayerKeyEvent&)> handler) override { m_keys = std::move(handler); }

    // The keyboard comes to a layer surface the compositor gives it to:
    // exclusively, for one of the overlay layer, while it asks so. Its
    // owner's surface asks for an owned layer.
    BOOL TakeKeyboard() override {
        WaylandLayer& root = Root();
        if (!root.m_layerSurface) return FALSE;  // not on the screen
        // One layer holds the keyboard at a time.
        auto* holder = static_cast<WaylandLayer*>(m_c->Input().KeyboardHolder());
        if (holder != nullptr && holder != this) holder->ReleaseKeyboard();
        m_c->Input().SetKeyboardHolder(this);
        if (!root.m_keyboardWanted) {
            root.m_keyboardWanted = true;
            root.SendKeyboardInteractivity();
        }
        return TRUE;
    }

    void ReleaseKeyboard() override {
        if (m_c->Input().KeyboardHolder() != this) return;
        m_c->Input().SetKeyboardHolder(nullptr);
        WaylandLayer& root = Root();
        if (!root.m_keyboardWanted) return;
        root.m_keyboardWanted = false;
        root.SendKeyboardInteractivity();
    }

    void PointerEvent(LayerMouseEvent event) override {
        if (m_input == LayerInput::ClickThrough) return;
        // The event is at a point of the surface where the compositor had
        // it when the event came about: a layer being moved is somewhere
        // else by now. While a button is held the compositor (sway) counts
        // from where the surface stood at the press, however it moved
        // since, as a drag of the meters does.
        if (event.kind == LayerMouseEvent::Press && m_buttonsDown++ == 0) m_pressedAt = ShownAt();
        const POINT at = m_buttonsDown > 0 ? m_pressedAt : ShownAt();
        if (event.kind == LayerMouseEvent::Release && m_buttonsDown > 0) --m_buttonsDown;
        if (event.kind == LayerMouseEvent::Leave || event.kind == LayerMouseEvent::Enter) m_buttonsDown = 0;
        event.screenX = at.x + event.x;
        event.screenY = at.y + event.y;
        // A click gives a window with controls the keys, unless a layer
        // holds the keyboard for itself (the power countdown).
        if (event.kind == LayerMouseEvent::Press && m_input == LayerInput::Controls) {
            auto* holder = static_cast<WaylandLayer*>(m_c->Input().KeyboardHolder());
            if (holder == nullptr || !holder->Root().m_keyboardWanted) m_c->Input().SetKeyboardHolder(this);
        }
        if (m_mouse) m_mouse(event);
    }

    void KeyPressed(UINT vk) override {
        if (m_keys) m_keys({vk});
    }

    // A buffer's pixels are the surface's logical ones: no buffer scale is
    // set yet, so the popups draw at 1 here whatever the output's scale.
    [[nodiscard]] double DevicePixelRatio() const override { return 1.0; }

    void Flush() override {
        if (!m_drawn) Update();
        m_c->Flush();
    }

    [[nodiscard]] QImage Snapshot() const override {
        if (m_picture.isNull()) return {};
        return ApplyConstantAlpha(m_picture, m_alpha);
    }

    // The outputs changed: the place on them is worked out again.
    void OutputsChanged() {
        if (!m_owner) Update();
    }

private:
    [[nodiscard]] bool Showable() const { return m_wanted && !m_picture.isNull() && m_alpha > 0; }
    // Something to show here or in what it owns (shown only on a mapped
    // owner).
    [[nodiscard]] bool ShowsAnything() const {
        if (Showable()) return true;
        return std::any_of(m_owned.begin(), m_owned.end(), [](const WaylandLayer* o) { return o->ShowsAnything(); });
    }
    [[nodiscard]] QSize Size() const { return Showable() ? m_picture.size() : QSize(1, 1); }

    WaylandLayer& Root() { return m_owner ? m_owner->Root() : *this; }

    // Where the compositor shows the layer: the place of its last move the
    // compositor has taken in (an owned layer: its place in its owner).
    [[nodiscard]] POINT ShownAt() {
        if (!m_owner) return m_shownAt;
        const POINT owner = m_owner->ShownAt();
        return {owner.x + m_pos.x - m_owner->m_pos.x, owner.y + m_pos.y - m_owner->m_pos.y};
    }

    // A new place went out with a commit: the compositor has taken it in
    // once it answers a sync sent after it, since it handles a client's
    // requests in order and sends every event it made before then first.
    void AwaitPlace() {
        wl::Callback sync(wl_display_sync(m_c->display()));
        static const wl_callback_listener kListener = {[](void* data, wl_callback* done, std::uint32_t) {
            auto* self = static_cast<WaylandLayer*>(data);
            while (!self->m_moves.empty()) {
                auto& [callback, place] = self->m_moves.front();
                const bool last = callback.get() == done;
                self->m_shownAt = place;
                self->m_moves.pop_front();
                if (last) break;
            }
        }};
        wl_callback_add_listener(sync.get(), &kListener, this);
        m_moves.emplace_back(std::move(sync), m_pos);
    }

    // Exclusive while a layer of it holds the keyboard; a window with
    // controls otherwise gets it when clicked, as an ordinary window does
    // (on demand, where the compositor knows that); the others never.
    [[nodiscard]] std::uint32_t KeyboardInteractivity() const {
        if (m_keyboardWanted) return ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE;
        if (m_input == LayerInput::Controls && m_layerSurface &&
            zwlr_layer_surface_v1_get_version(m_layerSurface.get()) >= ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_ON_DEMAND_SINCE_VERSION)
            return ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_ON_DEMAND;
        return ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE;
    }

    void SendKeyboardInteractivity() {
        if (!m_layerSurface) return;
        zwlr_layer_surface_v1_set_keyboard_interactivity(m_layerSurface.get(), KeyboardInteractivity());
        wl_surface_commit(m_surface.get());
    }

    void MakeSurface() {
        m_surface.reset(wl_compositor_create_surface(m_c->compositor()));
        m_c->Input().Route(m_surface.get(), this);
        SetInputRegion(QRegion());
        if (m_owner && m_c->subcompositor()) {
            m_subsurface.reset(
                wl_subcompositor_get_subsurface(m_c->subcompositor(), m_surface.get(), m_owner->m_surface.get()));
            // Synchronised (the default): its pictures reach the screen with
            // its owner's next commit, which CommitUp makes, so the
            // compositor redraws the two together.
            m_owner->m_owned.push_back(this);
            PlaceInOwner();
        } else {
            m_owner = nullptr;
        }
    }

    // Its owner went: it becomes a layer of its own on a new surface (a
    // surface once a subsurface can take no other role).
    void LoseOwner() {
        m_owner = nullptr;
        m_subsurface.reset();
        m_buffers = {};
        m_c->Input().Route(m_surface.get(), nullptr);
        m_surface.reset();
        m_drawn = false;
        m_inputSent = false;
        MakeSurface();
        Update();
    }

    void PlaceInOwner() {
        if (!m_subsurface || !m_owner) return;
        wl_subsurface_set_position(m_subsurface.get(), m_pos.x - m_owner->m_pos.x, m_pos.y - m_owner->m_pos.y);
    }

    // Commits this surface and every owner above it: a synchronised
    // subsurface's state takes effect with its owner's commit.
    void CommitUp() {
        wl_surface_commit(m_surface.get());
        if (m_owner) m_owner->CommitUp();
    }

    // Brings what the compositor shows to what is wanted now.
    void Update() {
        if (m_c->Broken()) return;
        if (m_owner) {
            UpdateOwned();
            return;
        }
        if (!ShowsAnything()) {
            Unmap();
            return;
        }
        const QSize size = Size();
        const RECT rect{m_pos.x, m_pos.y, m_pos.x + size.width(), m_pos.y + size.height()};
        const LayerAnchor anchor = AnchorOnOutputs(rect, m_c->OutputRects());
        wl_output* output = nullptr;
        if (!m_follows && anchor.output >= 0) output = m_c->Outputs()[static_cast<std::size_t>(anchor.output)]->output.get();
        // The output is the layer surface's for good: another needs a new one.
        if (m_layerSurface && (output != m_madeOn || m_follows != m_madeFollowing)) Unmap();
        if (!m_layerSurface) {
            MakeLayerSurface(output, anchor, size);
            return;  // drawn once the compositor has configured it
        }
        const bool moved = anchor != m_anchorSent;
        if (moved) SendAnchor(anchor);
        if (size != m_sizeSent) {
            zwlr_layer_surface_v1_set_size(m_layerSurface.get(), static_cast<std::uint32_t>(size.width()),
                                           static_cast<std::uint32_t>(size.height()));
            m_sizeSent = size;
        }
        if (!m_configured) {
            wl_surface_commit(m_surface.get());
        } else {
            Draw();
            if (moved && !m_drawn) wl_surface_commit(m_surface.get());  // the picture waits for a buffer
        }
        if (moved) AwaitPlace();
    }

    void UpdateOwned() {
        if (Showable()) {
            Draw();
        } else if (m_attached) {
            wl_surface_attach(m_surface.get(), nullptr, 0, 0);
            m_attached = false;
            CommitUp();
        }
        // An owner with nothing of its own shows it through a clear pixel.
        m_owner->RootUpdate();
    }

    void RootUpdate() {
        if (m_owner) {
            m_owner->RootUpdate();
            return;
        }
        const bool mapped = m_layerSurface != nullptr;
        if (mapped != ShowsAnything() || (mapped && m_configured && !m_drawn)) Update();
    }

    void MakeLayerSurface(wl_output* output, const LayerAnchor& anchor, QSize size) {
        m_layerSurface.reset(zwlr_layer_shell_v1_get_layer_surface(m_c->layerShell(), m_surface.get(), output,
                                                                   ShellLayerOf(m_mode), kNamespace));
        static const zwlr_layer_surface_v1_listener kListener = {
            [](void* data, zwlr_layer_surface_v1*, std::uint32_t serial, std::uint32_t, std::uint32_t) {
                static_cast<WaylandLayer*>(data)->Configured(serial);
            },
            [](void* data, zwlr_layer_surface_v1*) { static_cast<WaylandLayer*>(data)->Closed(); }};
        zwlr_layer_surface_v1_add_listener(m_layerSurface.get(), &kListener, this);
        m_madeOn = output;
        m_madeFollowing = m_follows;
        m_configured = false;
        zwlr_layer_surface_v1_set_size(m_layerSurface.get(), static_cast<std::uint32_t>(size.width()),
                                       static_cast<std::uint32_t>(size.height()));
        m_sizeSent = size;
        // Kept clear of the room panels reserve, as a popup keeps clear of
        // the taskbar.
        zwlr_layer_surface_v1_set_exclusive_zone(m_layerSurface.get(), 0);
        zwlr_layer_surface_v1_set_keyboard_interactivity(m_layerSurface.get(), KeyboardInteractivity());
        SendAnchor(anchor);
        // The first commit carries no picture: the compositor answers it
        // with the configure that lets one be attached.
        wl_surface_commit(m_surface.get());
        AwaitPlace();
    }

    void SendAnchor(const LayerAnchor& a) {
        zwlr_layer_surface_v1_set_anchor(m_layerSurface.get(), AnchorBits(a));
        zwlr_layer_surface_v1_set_margin(m_layerSurface.get(), a.marginTop, a.marginRight, a.marginBottom, a.marginLeft);
        m_anchorSent = a;
    }

    void Configured(std::uint32_t serial) {
        zwlr_layer_surface_v1_ack_configure(m_layerSurface.get(), serial);
        m_configured = true;
        m_drawn = false;
        Draw();
    }

    // The compositor will not show the surface any more (its output went):
    // it is made anew at the next change.
    void Closed() {
        Unmap();
        if (ShowsAnything()) Update();
    }

    // Unmapped and without its layer surface, which a new place or output
    // will need anew.
    void Unmap() {
        if (m_owner) return;
        if (m_attached) {
            wl_surface_attach(m_surface.get(), nullptr, 0, 0);
            wl_surface_commit(m_surface.get());
            m_attached = false;
        }
        m_layerSurface.reset();
        // Off the screen it holds no keyboard, as an unmapped window holds
        // no grab; the owner asks again when it wants it.
        m_keyboardWanted = false;
        auto* holder = static_cast<WaylandLayer*>(m_c->Input().KeyboardHolder());
        if (holder != nullptr && &holder->Root() == this) m_c->Input().SetKeyboardHolder(nullptr);
        m_configured = false;
        m_drawn = false;
        m_anchorSent = {};
        m_sizeSent = {};
        // Off the screen it keeps no pictures: most popups show seldom.
        for (auto& b : m_buffers) b.reset();
    }

    // A buffer the compositor does not hold, of the size needed; null when
    // both are held (the picture goes when one comes back).
    WaylandBuffer* FreeBuffer(QSize size) {
        for (auto& b : m_buffers) {
            if (b && !b->busy() && b->width() == size.width() && b->height() == size.height()) return b.get();
        }
        for (auto& b : m_buffers) {
            if (b && b->busy()) continue;
            b = std::make_unique<WaylandBuffer>(m_c->shm(), size.width(), size.height());
            if (b->null()) {
                b.reset();
                return nullptr;
            }
            b->SetReleased([this] {
                if (!m_drawn) Update();
            });
            return b.get();
        }
        return nullptr;
    }

    // The picture at its alpha into a free buffer, attached and committed.
    void Draw() {
        if (!m_owner && !m_configured) return;
        const bool own = Showable();
        const QSize size = Size();
        WaylandBuffer* buffer = FreeBuffer(size);
        if (buffer == nullptr) return;  // again at the next release
        if (own) buffer->Fill(m_picture, m_alpha);
        else buffer->Fill(QImage(), 0);
        buffer->AttachTo(m_surface.get());
        m_attached = true;
        wl_surface_damage_buffer(m_surface.get(), 0, 0, size.width(), size.height());
        if (!m_inputSent || m_inputOwn != own) SendInputRegion(own);
        m_drawn = true;
        CommitUp();
    }

    // Where the pointer reaches the layer: nowhere for click-through layers
    // (and a clear pixel standing for an owner), the drawn pixels for a
    // layer with controls, all of it otherwise.
    void SendInputRegion(bool own) {
        if (!own || m_input == LayerInput::ClickThrough) SetInputRegion(QRegion());
        else if (m_input == LayerInput::Controls) SetInputRegion(DrawnPixels(m_picture));
        else wl_surface_set_input_region(m_surface.get(), nullptr);
        m_inputSent = true;
        m_inputOwn = own;
    }

    void SetInputRegion(const QRegion& region) {
        const wl::Region r(wl_compositor_create_region(m_c->compositor()));
        for (const QRect& rect : region) wl_region_add(r.get(), rect.x(), rect.y(), rect.width(), rect.height());
        wl_surface_set_input_region(m_surface.get(), r.get());
    }

    std::shared_ptr<WaylandConnection> m_c;
    std::shared_ptr<WaylandLayerFactory::Layers> m_layers;
    LayerInput m_input;
    // Queued pushes from other threads run in this context.
    QObject m_context;
    WaylandLayer* m_owner = nullptr;
    std::vector<WaylandLayer*> m_owned;
    wl::Surface m_surface;
    wl::Subsurface m_subsurface;
    wl::LayerSurface m_layerSurface;
    std::array<std::unique_ptr<WaylandBuffer>, 2> m_buffers;
    // What is wanted.
    QImage m_picture;
    int m_alpha = 0;
    bool m_wanted = true;
    POINT m_pos{0, 0};
    bool m_follows = false;
    int m_mode = kLayerOnTop;
    bool m_keyboardWanted = false;  // exclusive keyboard interactivity asked for
    // Places sent and not yet taken in, each with the sync that tells when
    // it is; and the last one taken in.
    std::deque<std::pair<wl::Callback, POINT>> m_moves;
    POINT m_shownAt{0, 0};
    // Buttons held over it, and where it stood at the first press.
    int m_buttonsDown = 0;
    POINT m_pressedAt{0, 0};
    std::function<void(const LayerMouseEvent&)> m_mouse;
    std::function<void(const LayerKeyEvent&)> m_keys;
    // What the compositor was told.
    wl_output* m_madeOn = nullptr;
    bool m_madeFollowing = false;
    bool m_configured = false;
    LayerAnchor m_anchorSent;
    QSize m_sizeSent;
    bool m_attached = false;   // a buffer is attached and committed
    bool m_drawn = false;      // the wanted picture at the wanted alpha is committed
    bool m_inputSent = false;  // the input region of the current picture is set
    bool m_inputOwn = false;   // ... for its own picture, not a clear pixel
};

WaylandLayerFactory::WaylandLayerFactory(std::shared_ptr<WaylandConnection> connection)
    : m_connection(std::move(connection)), m_layers(std::make_shared<Layers>()) {
    m_connection->WatchInEventLoop();
    m_connection->SetOutputsChanged([layers = m_layers] {
        for (WaylandLayer* l : std::vector<WaylandLayer*>(layers->all)) l->OutputsChanged();
    });
}

WaylandLayerFactory::~WaylandLayerFactory() { m_connection->SetOutputsChanged({}); }

std::unique_ptr<WaylandLayerFactory> WaylandLayerFactory::Connect(const char* display) {
    std::shared_ptr<WaylandConnection> c = WaylandConnection::Connect(display);
    if (!c || !c->OffersLayerShell()) return nullptr;
    return std::make_unique<WaylandLayerFactory>(std::move(c));
}

std::unique_ptr<ILayer> WaylandLayerFactory::CreateLayer(const LayerOptions& options) {
    return std::make_unique<WaylandLayer>(m_connection, m_layers, options);
}

}  // namespace brev
