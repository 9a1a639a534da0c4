#include "platform/layer/qt_layer.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include <QBitmap>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QScreen>
#include <QTransform>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <xcb/xcb.h>

#include "platform/layer/x11_picture.h"
#include "platform/layer/x11_shape.h"
#include "platform/x11/app_connection.h"

namespace brev {

namespace {

// A compositor starting or stopping is seen within this time; in between the
// last answer stands, so a layer pushed 20 times a second (the meters) does
// not wait for the X server at every push.
constexpr auto kCompositorRecheck = std::chrono::milliseconds(500);

// True when a compositing manager blends windows with what lies beneath.
// Without one, X shows a translucent window's pixels as they are: clear
// parts turn black. Asked on new surfaces, since one may start later.
bool CompositorRunning() {
    xcb_connection_t* connection = ApplicationXConnection();
    if (connection == nullptr) return true;  // not X11: the platform blends
    static std::chrono::steady_clock::time_point askedAt;
    static bool running = false;
    const auto now = std::chrono::steady_clock::now();
    if (askedAt.time_since_epoch().count() != 0 && now - askedAt < kCompositorRecheck) return running;
    askedAt = now;
    xcb_connection_t* c = connection;
    // Interned once, made if no compositor ever named it, so no later call
    // needs a second round trip for the name.
    static xcb_atom_t name = XCB_ATOM_NONE;
    if (name == XCB_ATOM_NONE) {
        static constexpr char kName[] = "_NET_WM_CM_S0";
        xcb_intern_atom_reply_t* atom =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof kName - 1, kName), nullptr);
        if (atom) name = atom->atom;
        std::free(atom);
    }
    if (name == XCB_ATOM_NONE) return running = false;
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, name), nullptr);
    running = owner && owner->owner != XCB_WINDOW_NONE;
    std::free(owner);
    return running;
}

// How long after a layer maps on XWayland what stands above it is mapped
// again (see ShowWindow).
constexpr auto kXWaylandSettle = std::chrono::milliseconds(40);

// TRUE on XWayland, whose Wayland compositor may stack unmanaged windows by
// the order they were mapped in rather than by X's stacking (sway does):
// a window raised there is not drawn above one mapped after it. Known by
// the atom XWayland names its windows' surfaces with, which no other X
// server has. Asked once per connection.
bool StacksByMapOrder() {
    xcb_connection_t* c = ApplicationXConnection();
    static xcb_connection_t* askedOn = nullptr;
    static bool xwayland = false;
    if (c == nullptr || c == askedOn) return c != nullptr && xwayland;
    askedOn = c;
    static constexpr char kName[] = "WL_SURFACE_ID";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof kName - 1, kName), nullptr);
    xwayland = atom != nullptr && atom->atom != XCB_ATOM_NONE;
    std::free(atom);
    return xwayland;
}

// The virtual-key code of a key a layer reports; 0 for keys without one.
UINT VirtualKeyOf(const QKeyEvent& e) {
    static constexpr struct {
        int key;
        UINT vk;
    } kKeys[] = {
        {Qt::Key_Backspace, 0x08}, {Qt::Key_Tab, VK_TAB},   {Qt::Key_Backtab, VK_TAB},  {Qt::Key_Return, 0x0D},
        {Qt::Key_Enter, 0x0D},     {Qt::Key_Escape, 0x1B},  {Qt::Key_Space, 0x20},      {Qt::Key_PageUp, VK_PRIOR},
        {Qt::Key_PageDown, VK_NEXT}, {Qt::Key_End, VK_END}, {Qt::Key_Home, VK_HOME},    {Qt::Key_Left, VK_LEFT},
        {Qt::Key_Up, VK_UP},       {Qt::Key_Right, VK_RIGHT}, {Qt::Key_Down, VK_DOWN},  {Qt::Key_Delete, 0x2E},
    };
    const int key = e.key();
    for (const auto& k : kKeys) {
        if (k.key == key) return k.vk;
    }
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z)) return static_cast<UINT>(key);
    return 0;
}

// The picture a layer shows: `surface` at `shown` / 255 over a clear
// `size`, painted as the window's own pixels would be.
void PaintSurface(QPainter& p, const QSize& size, const QImage& surface, int shown) {
    p.setCompositionMode(QPainter::CompositionMode_Source);
    if (!surface.isNull() && shown >= 255 && LogicalSize(surface) == size) {
        // The surface covers the window whole: a straight copy, the same
        // pixels as clearing and blending it over the clear window.
        p.drawImage(0, 0, surface);
        return;
    }
    p.fillRect(QRect(QPoint(0, 0), size), Qt::transparent);
    if (surface.isNull() || shown <= 0) return;
    p.setOpacity(shown / 255.0);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.drawImage(0, 0, surface);
}

// How many of the window's device pixels a pixel of `surface` covers: 1 for
// a surface drawn at the screen's own ratio; on a scaled screen a surface
// drawn at 1 has each pixel drawn as a block.
double DevicePixelsPerSurfacePixel(const QWindow& window, const QImage& surface) {
    const double surfaceRatio = surface.devicePixelRatio() > 0.0 ? surface.devicePixelRatio() : 1.0;
    return window.devicePixelRatio() / surfaceRatio;
}

class LayerWidget final : public QWidget {
public:
    explicit LayerWidget(LayerInput input) : m_input(input) {
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_NoSystemBackground);
        // The X server draws the window from the pictures it keeps (see
        // x11_picture.h); Qt's backing store is left out, so an expose asks
        // this widget to draw rather than flushing a stale copy.
        if (pictures) setAttribute(Qt::WA_PaintOnScreen);
        setAttribute(Qt::WA_ShowWithoutActivating);
        if (input != LayerInput::Controls) setAttribute(Qt::WA_X11DoNotAcceptFocus);
        else setFocusPolicy(Qt::ClickFocus);
        if (input == LayerInput::ClickThrough) setAttribute(Qt::WA_TransparentForMouseEvents);
        else setMouseTracking(true);
        setWindowFlags(Flags());
    }

    // Unmanaged (override-redirect on X11): no window manager places,
    // decorates, centres or restacks it, so it stands exactly where it is
    // put, on any desktop, and its stacking is the layer's own to keep (see
    // Restack). A window with controls says it is an ordinary window, which
    // XWayland's managers give the keyboard when it is clicked; the others
    // are utility windows, which none of them focuses.
    Qt::WindowFlags Flags() const {
        const bool ordinary = m_input == LayerInput::Controls || wantsFocus;
        Qt::WindowFlags f = (ordinary ? Qt::Window : Qt::Tool) | Qt::FramelessWindowHint |
                            Qt::NoDropShadowWindowHint | Qt::X11BypassWindowManagerHint;
        if (!ordinary) f |= Qt::WindowDoesNotAcceptFocus;
        if (m_input == LayerInput::ClickThrough) f |= Qt::WindowTransparentForInput;
        return f;
    }

    // Puts the window where its stacking mode keeps it: above the others
    // (a window shown anew comes up among them, as a new window does),
    // or beneath them; what it owns goes above it in any case.
    void Restack() {
        if (mode == kLayerBelow) {
            // Its owners go down after it, so each stays beneath what it owns.
            lower();
            for (LayerWidget* o = owner; o; o = o->owner) o->lower();
        } else {
            raise();
        }
        RaiseOwned();
    }

    QImage surface;
    int alpha = 0;
    int mode = kLayerOnTop;  // its stacking mode
    // Made an ordinary window while it holds the keyboard on XWayland,
    // whose compositor gives the keyboard only to such a window, when it
    // is mapped.
    bool wantsFocus = false;
    // Where the server draws the window; null where Qt paints it.
    const std::unique_ptr<X11LayerPictures> pictures =
        X11PicturesAvailable() ? std::make_unique<X11LayerPictures>() : nullptr;
    bool wanted = true;  // false after SetVisible(false)
    // The layer owning this one, and those it owns. Owned layers stay above
    // their owner, as owned windows do: without a window manager nothing
    // else keeps them there, and an owner mapped after them (its fade
    // starting) would cover them.
    QPointer<LayerWidget> owner;
    std::vector<QPointer<LayerWidget>> owned;

    void RaiseOwned() {
        for (const QPointer<LayerWidget>& o : owned) {
            LayerWidget* child = o.data();
            if (child == nullptr || child->isHidden()) continue;
            child->raise();
            child->RaiseOwned();
        }
    }
    // Unmapped and mapped again at once, and drawn: a compositor that
    // stacks by the order of mapping then shows it above the others.
    void MapAgain() {
        hide();
        show();
        // A window mapped anew keeps none of its pixels there.
        if (pictures) DrawOnServer();
        else update();
    }
    std::function<void(const LayerMouseEvent&)> mouse;
    std::function<void(const LayerKeyEvent&)> keys;
    [[nodiscard]] LayerInput Input() const { return m_input; }

    // Has the server draw the window as it should look now, the alpha
    // scaled into the pixels (no compositor is trusted with a window's
    // opacity: XWayland's managers ignore it), in the window Qt shows in.
    void DrawOnServer() {
        if (surface.isNull() || windowHandle() == nullptr) return;
        pictures->Show(windowHandle()->winId(), surface, alpha, DevicePixelsPerSurfacePixel(*windowHandle(), surface));
    }

    QPaintEngine* paintEngine() const override { return pictures ? nullptr : QWidget::paintEngine(); }

protected:
    void paintEvent(QPaintEvent*) override {
        if (pictures) {
            DrawOnServer();
            return;
        }
        QPainter p(this);
        PaintSurface(p, size(), surface, alpha);
    }
    void mouseMoveEvent(QMouseEvent* e) override { Report(LayerMouseEvent::Move, e, 0); }
    void mousePressEvent(QMouseEvent* e) override {
        // Among the other windows, a click brings it forward as it does
        // any window; no window manager does that for an unmanaged one.
        if (mode == kLayerNormal) Restack();
        if (m_input == LayerInput::Controls) {
            // A click gives a window with controls the keyboard.
            activateWindow();
            setFocus(Qt::MouseFocusReason);
        }
        Report(LayerMouseEvent::Press, e, ButtonNumber(e->button()));
    }
    void mouseReleaseEvent(QMouseEvent* e) override { Report(LayerMouseEvent::Release, e, ButtonNumber(e->button())); }
    void enterEvent(QEnterEvent* e) override {
        const QPoint at = e->position().toPoint();
        const QPoint onScreen = e->globalPosition().toPoint();
        if (mouse) mouse({LayerMouseEvent::Enter, at.x(), at.y(), 0, 0, onScreen.x(), onScreen.y()});
    }
    void leaveEvent(QEvent*) override {
        if (mouse) mouse({LayerMouseEvent::Leave, 0, 0, 0, 0, 0, 0});
    }
    void wheelEvent(QWheelEvent* e) override {
        const int delta = e->angleDelta().y() != 0 ? e->angleDelta().y() : e->angleDelta().x();
        const QPoint at = e->position().toPoint();
        const QPoint onScreen = e->globalPosition().toPoint();
        if (mouse && delta != 0) mouse({LayerMouseEvent::Wheel, at.x(), at.y(), 0, delta, onScreen.x(), onScreen.y()});
        e->accept();
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (!keys) {
            QWidget::keyPressEvent(e);
            return;
        }
        keys({VirtualKeyOf(*e)});
        e->accept();
    }
    // Tab belongs to the window's controls, not to Qt's focus chain.
    bool focusNextPrevChild(bool next) override {
        return m_input != LayerInput::Controls && QWidget::focusNextPrevChild(next);
    }

private:
    static int ButtonNumber(Qt::MouseButton b) {
        switch (b) {
            case Qt::LeftButton: return 1;
            case Qt::RightButton: return 2;
            case Qt::MiddleButton: return 3;
            default: return 0;
        }
    }
    void Report(LayerMouseEvent::Kind kind, QMouseEvent* e, int button) {
        if (!mouse) return;
        const QPoint at = e->position().toPoint();
        const QPoint onScreen = e->globalPosition().toPoint();
        mouse({kind, at.x(), at.y(), button, 0, onScreen.x(), onScreen.y()});
    }

    LayerInput m_input;
};

class QtLayer final : public ILayer {
public:
    explicit QtLayer(const LayerOptions& options) : m_widget(std::make_unique<LayerWidget>(options.input)) {
        auto* owner = dynamic_cast<QtLayer*>(options.owner);
        LayerWidget* ownerWidget = owner ? owner->m_widget.get() : nullptr;
        if (ownerWidget == nullptr) return;
        m_owner = ownerWidget;
        m_widget->owner = ownerWidget;
        std::erase_if(ownerWidget->owned, [](const QPointer<LayerWidget>& o) { return o.isNull(); });
        ownerWidget->owned.emplace_back(m_widget.get());
    }
    ~QtLayer() override = default;
    QtLayer(const QtLayer&) = delete;
    QtLayer& operator=(const QtLayer&) = delete;

    void Push(const QImage& surface, int alpha) override {
        // The meters' worker renders on its own thread; a window is touched
        // only on its own. The widget is the call's context, so a call still
        // queued when the layer goes is dropped with the widget.
        if (QThread::currentThread() != m_widget->thread()) {
            QMetaObject::invokeMethod(
                m_widget.get(), [this, surface, alpha] { Push(surface, alpha); }, Qt::QueuedConnection);
            return;
        }
        LayerWidget& w = *m_widget;
        const bool changed = surface.cacheKey() != w.surface.cacheKey();
        // The same picture at the same alpha on screen already (a stay tick,
        // a frame that did not move): painting it again would show nothing new.
        if (!changed && alpha == w.alpha && w.isVisible()) return;
        w.surface = surface;  // shared, not copied
        w.alpha = alpha;
        // A shown window is drawn whole below, over whatever a larger cut
        // uncovers: the server need not tell it of that.
        if (changed) m_shapedEmpty = !Shape(w.pictures != nullptr && w.isVisible());
        if (!Showable()) {
            Hide();
            return;
        }
        if (w.size() != LogicalSize(surface)) w.resize(LogicalSize(surface));
        const bool wasShown = w.isVisible();
        if (!wasShown && w.wanted) ShowWindow();
        if (w.pictures && wasShown) {
            w.DrawOnServer();  // a fade step, a frame: one request now
        } else {
            // A window just shown is drawn from the event loop, as Qt paints:
            // a move made by the caller in the meantime (a popup rendered,
            // then placed) is then made before anything is drawn.
            w.update();
        }
    }

    void Move(int x, int y) override { m_widget->move(x, y); }
    // X tells the program where the pointer and the focus are: the place
    // given is on the user's monitor already.
    void SetFollowsUser(bool) override {}

    void SetZOrder(int mode) override {
        if (mode < kLayerOnTop || mode > kLayerBelow) return;
        LayerWidget& w = *m_widget;
        w.mode = mode;
        w.Restack();
    }

    void SetVisible(bool visible) override {
        LayerWidget& w = *m_widget;
        w.wanted = visible;
        if (!visible) Hide();
        else if (Showable()) ShowWindow();
    }

    void SetMouseHandler(std::function<void(const LayerMouseEvent&)> handler) override {
        m_widget->mouse = std::move(handler);
    }

    void SetKeyHandler(std::function<void(const LayerKeyEvent&)> handler) override {
        m_widget->keys = std::move(handler);
    }

    BOOL TakeKeyboard() override {
        LayerWidget& w = *m_widget;
        if (!w.isVisible() || w.windowHandle() == nullptr) return FALSE;
        xcb_connection_t* c = ApplicationXConnection();
        if (c == nullptr) {
            // Not X11: the platform gives the focus, to a window that takes it.
            if (!m_focusable) {
                w.windowHandle()->setFlag(Qt::WindowDoesNotAcceptFocus, false);
                m_focusable = true;
            }
            w.raise();
            w.windowHandle()->requestActivate();
            return TRUE;
        }
        // No window manager hands an unmanaged window the focus, whether or
        // not one runs: the keyboard is grabbed for the window. A
        // click-through window does not ask X for key events; holding the
        // keyboard it must, or the keys go nowhere. On XWayland the keys
        // reach X only while the compositor gives it the keyboard, which a
        // wlroots compositor does for an ordinary window when it is mapped.
        if (StacksByMapOrder() && !w.wantsFocus) SetWantsFocus(true);
        SelectKeys(c, static_cast<xcb_window_t>(w.windowHandle()->winId()));
        const auto window = static_cast<xcb_window_t>(w.windowHandle()->winId());
        xcb_grab_keyboard_reply_t* reply = xcb_grab_keyboard_reply(
            c, xcb_grab_keyboard(c, 0, window, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr);
        m_grabbed = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
        std::free(reply);
        return m_grabbed ? TRUE : FALSE;
    }

    static void SelectKeys(xcb_connection_t* c, xcb_window_t window) {
        constexpr std::uint32_t kKeys = XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE;
        xcb_get_window_attributes_reply_t* attributes =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
        if (attributes && (attributes->your_event_mask & kKeys) != kKeys) {
            const std::uint32_t mask = attributes->your_event_mask | kKeys;
            xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &mask);
            xcb_flush(c);
        }
        std::free(attributes);
    }

    void ReleaseKeyboard() override {
        if (m_grabbed) {
            if (xcb_connection_t* c = ApplicationXConnection()) {
                xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
                xcb_flush(c);
            }
            m_grabbed = false;
        }
        if (m_focusable && m_widget->windowHandle()) m_widget->windowHandle()->setFlag(Qt::WindowDoesNotAcceptFocus, true);
        m_focusable = false;
        if (m_widget->wantsFocus) SetWantsFocus(false);
    }

    // Makes the window anew with the flags that say whether it wants the
    // focus, and shows it again as it was.
    void SetWantsFocus(bool wants) {
        LayerWidget& w = *m_widget;
        w.wantsFocus = wants;
        const bool shown = w.isVisible();
        w.setWindowFlags(w.Flags());  // hides the window on the way
        if (shown) ShowWindow();
    }

    [[nodiscard]] double DevicePixelRatio() const override {
        const LayerWidget& w = *m_widget;
        // Where the window's middle stands once it shows its surface; a
        // window of no surface yet has its top-left corner.
        const QSize size = w.surface.isNull() ? QSize() : LogicalSize(w.surface);
        const QPoint middle = w.pos() + QPoint(size.width() / 2, size.height() / 2);
        if (const QScreen* screen = QGuiApplication::screenAt(middle)) return screen->devicePixelRatio();
        if (const QScreen* screen = w.screen()) return screen->devicePixelRatio();
        return 1.0;
    }

    void Flush() override {
        if (m_widget->isVisible()) m_widget->repaint();
        if (m_widget->pictures) FlushX11Requests();
    }

    [[nodiscard]] QImage Snapshot() const override {
        const LayerWidget& w = *m_widget;
        if (w.surface.isNull()) return {};
        QImage painted;
        if (w.pictures) {
            // The server's pixels are not Qt's to grab: the same picture, painted here.
            // At the surface's own resolution.
            painted = QImage(w.surface.size(), QImage::Format_ARGB32_Premultiplied);
            painted.setDevicePixelRatio(w.surface.devicePixelRatio());
            QPainter p(&painted);
            PaintSurface(p, w.size(), w.surface, w.alpha);
        } else {
            painted = m_widget->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        }
        return painted;
    }

private:
    // Without compositing, the window is cut to the surface's visible pixels
    // so clear parts show what lies below; a window with controls is cut so
    // in any case, and the clicks on its clear parts go below too. FALSE
    // when nothing is visible.
    bool Shape(bool redrawFollows = false) {
        LayerWidget& w = *m_widget;
        if (w.surface.isNull()) return true;
        m_composited = CompositorRunning();
        if (m_composited && w.Input() != LayerInput::Controls) {
            SetCut(QRegion(), redrawFollows);
            return true;
        }
        const QRegion visible = VisiblePixels(w.surface);
        if (visible.isEmpty()) return false;
        SetCut(visible, redrawFollows);
        return true;
    }

    // The region of a surface's visible pixels. A layer showing a few
    // pictures in turn (a meter's frames) meets the same ones again and
    // again, so each is worked out once: the surface's cache key changes
    // with every change of its pixels.
    QRegion VisiblePixels(const QImage& surface) {
        const qint64 key = surface.cacheKey();
        for (auto it = m_cuts.begin(); it != m_cuts.end(); ++it) {
            if (it->first != key) continue;
            if (it + 1 != m_cuts.end()) std::rotate(it, it + 1, m_cuts.end());  // the latest last
            return m_cuts.back().second;
        }
        QRegion visible(QBitmap::fromImage(surface.createAlphaMask(Qt::ThresholdAlphaDither)));
        if (m_cuts.size() >= kCutsKept) m_cuts.erase(m_cuts.begin());
        m_cuts.emplace_back(key, visible);
        return visible;
    }

    // An empty region: no cut. On X11 the cut goes to the server and Qt
    // never sees it (see x11_shape.h); it is sent again when it changes or
    // when the window shows in another native window than the last one cut.
    void SetCut(const QRegion& cut, bool redrawFollows = false) {
        LayerWidget& w = *m_widget;
        if (!m_serverCut) {
            // Qt's mask is in the window's logical pixels, the cut in the surface's.
            const double ratio = w.surface.devicePixelRatio() > 0.0 ? w.surface.devicePixelRatio() : 1.0;
            if (cut.isEmpty()) w.clearMask();
            else w.setMask(ratio == 1.0 ? cut : QTransform::fromScale(1.0 / ratio, 1.0 / ratio).map(cut));
            return;
        }
        m_cut = cut;
        SendCut(redrawFollows);
    }

    // `redrawFollows`: the window is drawn whole right after (see
    // SetX11ShapeBeforeRedraw).
    void SendCut(bool redrawFollows = false) {
        LayerWidget& w = *m_widget;
        if (!m_serverCut) return;
        // The native window is made here if it is not yet: it needs its cut
        // before it is mapped. It is the one the window handle has now: a
        // change of the window's flags leaves the widget naming its old
        // window while the handle makes a new one when next shown.
        w.winId();
        QWindow* handle = w.windowHandle();
        const WId window = handle ? handle->winId() : w.winId();
        // The cut is in the surface's pixels; a scaled screen may have more.
        const qreal scale = handle ? DevicePixelsPerSurfacePixel(*handle, w.surface) : 1.0;
        if (m_cutSent && m_cutWindow == window && m_sentCut == m_cut && m_sentScale == scale) return;
        if (redrawFollows && m_cutSent && m_cutWindow == window) SetX11ShapeBeforeRedraw(window, m_cut, scale);
        else SetX11Shape(window, m_cut, scale);
        m_cutWindow = window;
        m_sentCut = m_cut;
        m_sentScale = scale;
        m_cutSent = true;
    }

    // Off the screen it keeps only its latest picture on the server.
    void Hide() {
        LayerWidget& w = *m_widget;
        w.hide();
        if (w.pictures) w.pictures->KeepOnlyLatest();
    }

    // At alpha 0 the window is unmapped: hidden by the window system rather
    // than by its pixels, so no compositor can go on showing it, and
    // without compositing no black box is left behind.
    bool Showable() const {
        const LayerWidget& w = *m_widget;
        return !w.surface.isNull() && !m_shapedEmpty && w.alpha > 0;
    }

    void ShowWindow() {
        LayerWidget& w = *m_widget;
        w.winId();  // the native window must exist before it can be owned
        SendCut();
        if (m_owner && w.windowHandle() && m_owner->windowHandle()) {
            w.windowHandle()->setTransientParent(m_owner->windowHandle());
        }
        w.show();
        SendCut();  // in case showing made the native window anew
        w.Restack();
        if (StacksByMapOrder()) {
            // XWayland hands a window to the compositor with its first
            // picture, and the compositor stacks it then; pictures sent
            // together reach it in an order of XWayland's own. So this one
            // is drawn now, and what stands above it is mapped again once
            // that picture has surely gone out, a few frames later, while
            // a fade-in is still faint.
            if (w.pictures) w.DrawOnServer();
            QTimer::singleShot(kXWaylandSettle, &w, [widget = &w] {
                if (!widget->isHidden()) MapAgainWhatStandsAbove(*widget);
            });
        }
    }

    // Where the compositor stacks by the order of mapping, the layers X's
    // stacking puts above the one just mapped (what it owns, what was made
    // after it) are mapped again after it, lowest first, so the compositor
    // shows them in X's order.
    static void MapAgainWhatStandsAbove(LayerWidget& w) {
        xcb_connection_t* c = ApplicationXConnection();
        QWindow* handle = w.windowHandle();
        if (c == nullptr || handle == nullptr) return;
        std::vector<std::pair<xcb_window_t, LayerWidget*>> layers;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* layer = dynamic_cast<LayerWidget*>(top);
            if (layer == nullptr || layer == &w || layer->isHidden() || layer->windowHandle() == nullptr) continue;
            layers.emplace_back(static_cast<xcb_window_t>(layer->windowHandle()->winId()), layer);
        }
        if (layers.empty()) return;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
        if (tree == nullptr) return;
        const xcb_window_t self = static_cast<xcb_window_t>(handle->winId());
        const xcb_window_t* stack = xcb_query_tree_children(tree);  // lowest first
        bool above = false;
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
            if (stack[i] == self) {
                above = true;
                continue;
            }
            if (!above) continue;
            for (const auto& [id, layer] : layers) {
                if (id == stack[i]) layer->MapAgain();
            }
        }
        std::free(tree);
    }

    // Not parented in Qt's sense: the layer's owner decides its lifetime.
    std::unique_ptr<LayerWidget> m_widget;
    QPointer<LayerWidget> m_owner;
    bool m_shapedEmpty = false;
    bool m_grabbed = false;    // the keyboard, grabbed by TakeKeyboard
    bool m_focusable = false;  // made focusable by TakeKeyboard
    bool m_composited = true;
    static constexpr std::size_t kCutsKept = 128;
    std::vector<std::pair<qint64, QRegion>> m_cuts;
    // The cut kept by the X server: wanted, last sent, and to which window.
    const bool m_serverCut = X11ShapeAvailable();
    QRegion m_cut;
    QRegion m_sentCut;
    qreal m_sentScale = 1.0;
    WId m_cutWindow = 0;
    bool m_cutSent = false;
};

}  // namespace

std::unique_ptr<ILayer> QtLayerFactory::CreateLayer(const LayerOptions& options) {
    return std::make_unique<QtLayer>(options);
}

}  // namespace brev
