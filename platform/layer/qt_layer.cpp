#include "platform/layer/qt_layer.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include <QBitmap>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QThread>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <xcb/xcb.h>

#include "platform/layer/x11_picture.h"
#include "platform/layer/x11_property_events.h"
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

// TRUE when a window manager runs on the display: it owns the WM_S0
// selection, as every manager since the ICCCM does.
bool WindowManagerRunning(xcb_connection_t* c) {
    static constexpr char kName[] = "WM_S0";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof kName - 1, kName), nullptr);
    const xcb_atom_t name = atom ? atom->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(atom);
    if (name == XCB_ATOM_NONE) return false;
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, name), nullptr);
    const bool running = owner && owner->owner != XCB_WINDOW_NONE;
    std::free(owner);
    return running;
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
    if (!surface.isNull() && shown >= 255 && surface.size() == size) {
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
        setWindowFlags(FlagsFor(kLayerOnTop));
    }

    Qt::WindowFlags FlagsFor(int mode) const {
        Qt::WindowFlags f = Qt::Tool | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint;
        if (m_input != LayerInput::Controls) f |= Qt::WindowDoesNotAcceptFocus;
        if (m_input == LayerInput::ClickThrough) f |= Qt::WindowTransparentForInput;
        if (mode == kLayerOnTop) f |= Qt::WindowStaysOnTopHint;
        if (mode == kLayerBelow) f |= Qt::WindowStaysOnBottomHint;
        return f;
    }

    QImage surface;
    int alpha = 0;
    // Where the server draws the window; null where Qt paints it.
    const std::unique_ptr<X11LayerPictures> pictures =
        X11PicturesAvailable() ? std::make_unique<X11LayerPictures>() : nullptr;
    // Under a compositor the constant alpha is the window's opacity, which
    // the compositor applies: the surface is painted once, whole, and a fade
    // step costs one property change instead of a repaint and an upload.
    bool alphaByOpacity = false;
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
    std::function<void(const LayerMouseEvent&)> mouse;
    std::function<void(const LayerKeyEvent&)> keys;
    [[nodiscard]] LayerInput Input() const { return m_input; }

    // The alpha the window's own pixels carry: under a compositor it is the
    // window's opacity instead.
    [[nodiscard]] int PaintedAlpha() const { return alphaByOpacity ? 255 : alpha; }

    // Has the server draw the window as it should look now; the window Qt
    // shows in, which a change of stacking flags makes anew.
    void DrawOnServer() {
        if (surface.isNull() || windowHandle() == nullptr) return;
        pictures->Show(windowHandle()->winId(), surface, PaintedAlpha(), windowHandle()->devicePixelRatio());
    }

    QPaintEngine* paintEngine() const override { return pictures ? nullptr : QWidget::paintEngine(); }

protected:
    void paintEvent(QPaintEvent*) override {
        if (pictures) {
            DrawOnServer();
            return;
        }
        QPainter p(this);
        PaintSurface(p, size(), surface, PaintedAlpha());
    }
    void mouseMoveEvent(QMouseEvent* e) override { Report(LayerMouseEvent::Move, e, 0); }
    void mousePressEvent(QMouseEvent* e) override {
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
        const bool alphaChanged = alpha != w.alpha;
        const bool wasByOpacity = w.alphaByOpacity;
        w.surface = surface;  // shared, not copied
        w.alpha = alpha;
        if (changed) m_shapedEmpty = !Shape();
        if (!Showable()) {
            Hide();
            return;
        }
        if (w.size() != surface.size()) w.resize(surface.size());
        w.alphaByOpacity = m_composited && m_opacityWorks;
        if (w.alphaByOpacity) {
            if (alphaChanged || !wasByOpacity) w.setWindowOpacity(alpha / 255.0);
        } else if (wasByOpacity) {
            w.setWindowOpacity(1.0);
        }
        const bool wasShown = w.isVisible();
        if (!wasShown && w.wanted) ShowWindow();
        // Only a new picture, or a change of how the alpha is applied, needs
        // painting when the compositor applies the alpha.
        if (w.alphaByOpacity && !changed && wasByOpacity) return;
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

    void SetZOrder(int mode) override {
        if (mode < kLayerOnTop || mode > kLayerBelow) return;
        LayerWidget& w = *m_widget;
        const Qt::WindowFlags want = w.FlagsFor(mode);
        if (w.windowFlags() != want) {
            const bool shown = w.isVisible();
            // The native window goes, and the server's picture on it.
            if (w.pictures) w.pictures->ForgetWindow();
            w.setWindowFlags(want);  // hides the window on the way
            if (shown) ShowWindow();
        }
        if (mode == kLayerBelow) {
            // Its owners go down after it, so each stays beneath what it owns.
            w.lower();
            for (LayerWidget* o = w.owner; o; o = o->owner) o->lower();
        } else {
            w.raise();
        }
        w.RaiseOwned();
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
        if (c == nullptr || WindowManagerRunning(c)) {
            // The window manager gives the focus, to a window that takes it.
            if (!m_focusable) {
                w.windowHandle()->setFlag(Qt::WindowDoesNotAcceptFocus, false);
                m_focusable = true;
                QuietProperties(true);  // the flags set the window's events anew
            }
            w.raise();
            w.windowHandle()->requestActivate();
            // A click-through window does not ask X for key events; with the
            // focus it must, or the keys go nowhere. Asked each time, since a
            // change of the window's flags sets the mask anew.
            // The window Qt shows in: after a change of stacking it can be a
            // new native window while the widget still reports the old one.
            if (c != nullptr) SelectKeys(c, static_cast<xcb_window_t>(w.windowHandle()->winId()));
            return TRUE;
        }
        // Nobody hands out the focus: the keyboard is grabbed for the window.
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
        if (m_focusable && m_widget->windowHandle()) {
            m_widget->windowHandle()->setFlag(Qt::WindowDoesNotAcceptFocus, true);
            QuietProperties(true);
        }
        m_focusable = false;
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
            painted = QImage(w.size(), QImage::Format_ARGB32_Premultiplied);
            QPainter p(&painted);
            PaintSurface(p, w.size(), w.surface, w.PaintedAlpha());
        } else {
            painted = m_widget->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        }
        if (!w.alphaByOpacity) return painted;
        // What the compositor shows: the painted window at its opacity.
        QImage shown(painted.size(), QImage::Format_ARGB32_Premultiplied);
        shown.fill(Qt::transparent);
        QPainter p(&shown);
        p.setOpacity(w.alpha / 255.0);
        p.drawImage(0, 0, painted);
        return shown;
    }

private:
    // Without compositing, the window is cut to the surface's visible pixels
    // so clear parts show what lies below; a window with controls is cut so
    // in any case, and the clicks on its clear parts go below too. FALSE
    // when nothing is visible.
    bool Shape() {
        LayerWidget& w = *m_widget;
        if (w.surface.isNull()) return true;
        m_composited = CompositorRunning();
        if (m_composited && w.Input() != LayerInput::Controls) {
            SetCut(QRegion());
            return true;
        }
        const QRegion visible = VisiblePixels(w.surface);
        if (visible.isEmpty()) return false;
        SetCut(visible);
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
    void SetCut(const QRegion& cut) {
        LayerWidget& w = *m_widget;
        if (!m_serverCut) {
            if (cut.isEmpty()) w.clearMask();
            else w.setMask(cut);
            return;
        }
        m_cut = cut;
        SendCut();
    }

    void SendCut() {
        LayerWidget& w = *m_widget;
        if (!m_serverCut) return;
        // The native window is made here if it is not yet: it needs its cut
        // before it is mapped. It is the one the window handle has now: a
        // change of stacking flags leaves the widget naming its old window
        // while the handle makes a new one when next shown.
        w.winId();
        QWindow* handle = w.windowHandle();
        const WId window = handle ? handle->winId() : w.winId();
        // The cut is in the surface's pixels; a scaled screen has more.
        const qreal scale = handle ? handle->devicePixelRatio() : 1.0;
        if (m_cutSent && m_cutWindow == window && m_sentCut == m_cut && m_sentScale == scale) return;
        SetX11Shape(window, m_cut, scale);
        m_cutWindow = window;
        m_sentCut = m_cut;
        m_sentScale = scale;
        m_cutSent = true;
    }

    // The window Qt shows in hears nothing of its own property changes (see
    // x11_property_events.h): asked once per native window, or again after
    // Qt set its events anew (`again`).
    void QuietProperties(bool again) {
        QWindow* handle = m_widget->windowHandle();
        if (!m_opacityWorks || handle == nullptr) return;  // X11 only
        const WId window = handle->winId();
        if (window == m_quietWindow && !again) return;
        StopPropertyEvents(window);
        m_quietWindow = window;
    }

    // Off the screen it keeps only its latest picture on the server.
    void Hide() {
        LayerWidget& w = *m_widget;
        w.hide();
        if (w.pictures) w.pictures->KeepOnlyLatest();
    }

    // A composited layer stays mapped at alpha 0, as the popups expect; without
    // compositing it is unmapped then, or it would leave a black box.
    bool Showable() const {
        const LayerWidget& w = *m_widget;
        return !w.surface.isNull() && !m_shapedEmpty && (w.alpha > 0 || m_composited);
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
        QuietProperties(false);
        w.RaiseOwned();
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
    WId m_quietWindow = 0;  // the native window last made deaf to its properties
    WId m_cutWindow = 0;
    bool m_cutSent = false;
    // Window opacity reaches a compositor only on X11; elsewhere (offscreen,
    // minimal) the painted alpha is all there is.
    const bool m_opacityWorks = QGuiApplication::platformName() == QLatin1String("xcb");
};

}  // namespace

std::unique_ptr<ILayer> QtLayerFactory::CreateLayer(const LayerOptions& options) {
    return std::make_unique<QtLayer>(options);
}

}  // namespace brev
