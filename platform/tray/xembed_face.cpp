// The icon as a small X window of our own, docked into the system tray by
// the XEmbed tray protocol: the tray manager owns the selection
// _NET_SYSTEM_TRAY_S<screen>; a client asks it to embed a window with a
// SYSTEM_TRAY_REQUEST_DOCK client message. When no tray runs yet, or the
// tray goes away, the window waits unmapped and docks again when a manager
// announces itself (MANAGER on the root window). A tray is asked once: one
// that starts beside us announces itself after we may already have asked
// it, and a tray asked twice (trayer, for one) embeds the window twice and
// ends up handing it back to the root window, out of sight.
//
// The window shows its parent's background (ParentRelative) with the icon
// blended over it, and reports every button: 1 click (a second press within
// the desktop's double-click time is the double click), 2 middle (on
// release), 3 the context menu (on release), 4 and 5 one wheel notch up or
// down. It lives on Qt's own X connection; its events arrive through a
// native event filter.

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStyleHints>
#include <QToolTip>

#include "platform/tray/tray_face.h"
#include "platform/x11/app_connection.h"
#include "platform/x11/xcb_handles.h"

namespace brev {

namespace {

constexpr std::uint32_t kRequestDock = 0;
constexpr std::uint32_t kXEmbedMapped = 1;
constexpr int kDoubleClickSlop = 4;  // pixels the second press may stray

xcb_atom_t InternAtom(xcb_connection_t* c, const std::string& name) {
    xcb::Reply<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(name.size()), name.c_str()), nullptr));
    return r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// The screen number of the display the application runs on (":0.1" → 1).
int ScreenNumber() {
    const char* display = std::getenv("DISPLAY");
    if (!display) return 0;
    const char* dot = std::strrchr(display, '.');
    const char* colon = std::strrchr(display, ':');
    if (!dot || !colon || dot < colon) return 0;
    return std::atoi(dot + 1);
}

class XEmbedIcon final : public ITrayFace, public QAbstractNativeEventFilter {
public:
    XEmbedIcon(xcb_connection_t* c, TrayFaceEvents events, const QIcon& icon, const QString& tip)
        : m_c(c), m_events(std::move(events)), m_icon(icon), m_tip(tip) {}

    ~XEmbedIcon() override {
        QCoreApplication::instance()->removeNativeEventFilter(this);
        if (m_tooltipShown) QToolTip::hideText();
        if (m_window) xcb_destroy_window(m_c, m_window);
        if (m_gc) xcb_free_gc(m_c, m_gc);
        xcb_flush(m_c);
    }

    bool Start() {
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_c));
        for (int n = ScreenNumber(); n > 0 && it.rem; --n) xcb_screen_next(&it);
        if (!it.rem) return false;
        m_root = it.data->root;
        m_selection = InternAtom(m_c, "_NET_SYSTEM_TRAY_S" + std::to_string(ScreenNumber()));
        m_opcode = InternAtom(m_c, "_NET_SYSTEM_TRAY_OPCODE");
        m_manager = InternAtom(m_c, "MANAGER");
        m_xembedInfo = InternAtom(m_c, "_XEMBED_INFO");
        if (m_selection == XCB_ATOM_NONE || m_opcode == XCB_ATOM_NONE || m_xembedInfo == XCB_ATOM_NONE) return false;

        m_window = xcb_generate_id(m_c);
        const std::uint32_t mask = XCB_CW_BACK_PIXMAP | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK;
        const std::uint32_t values[] = {
            XCB_BACK_PIXMAP_PARENT_RELATIVE, 1,
            XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_LEAVE_WINDOW};
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_window, m_root, 0, 0, static_cast<std::uint16_t>(m_width),
                          static_cast<std::uint16_t>(m_height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                          mask, values);
        // The tray maps the window once it is embedded.
        const std::uint32_t info[] = {0, kXEmbedMapped};
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_window, m_xembedInfo, m_xembedInfo, 32, 2, info);
        static constexpr char kName[] = "Brevilune";
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            sizeof kName - 1, kName);
        static constexpr char kClass[] = "brevilune\0Brevilune";
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            sizeof kClass, kClass);
        // The tray gives an icon the size its hints ask for at least.
        constexpr std::uint32_t kMinSize = 16;   // PMinSize
        constexpr std::uint32_t kBaseSize = 256;  // PBaseSize
        std::uint32_t hints[18] = {};
        hints[0] = kMinSize | kBaseSize;
        hints[5] = hints[15] = static_cast<std::uint32_t>(m_width);
        hints[6] = hints[16] = static_cast<std::uint32_t>(m_height);
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32,
                            18, hints);
        m_gc = xcb_generate_id(m_c);
        xcb_create_gc(m_c, m_gc, m_window, 0, nullptr);

        // A tray that starts later announces itself on the root window.
        xcb::Reply<xcb_get_window_attributes_reply_t> attrs(
            xcb_get_window_attributes_reply(m_c, xcb_get_window_attributes(m_c, m_root), nullptr));
        const std::uint32_t rootMask =
            (attrs ? attrs->your_event_mask : 0) | static_cast<std::uint32_t>(XCB_EVENT_MASK_STRUCTURE_NOTIFY);
        xcb_change_window_attributes(m_c, m_root, XCB_CW_EVENT_MASK, &rootMask);

        QCoreApplication::instance()->installNativeEventFilter(this);
        Dock();
        xcb_flush(m_c);
        return true;
    }

    void SetIcon(const QIcon& icon) override {
        m_icon = icon;
        Paint();
    }

    void SetToolTip(const QString& tip) override {
        m_tip = tip;
        if (m_tooltipShown) QToolTip::showText(m_tooltipAt, m_tip);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        switch (e->response_type & 0x7F) {
        case XCB_EXPOSE: {
            const auto* ev = reinterpret_cast<const xcb_expose_event_t*>(e);
            if (ev->window != m_window) return false;
            if (ev->count == 0) Paint();
            return true;
        }
        case XCB_CONFIGURE_NOTIFY: {
            const auto* ev = reinterpret_cast<const xcb_configure_notify_event_t*>(e);
            if (ev->window != m_window) return false;
            m_width = ev->width;
            m_height = ev->height;
            Paint();
            return true;
        }
        case XCB_BUTTON_PRESS:
        case XCB_BUTTON_RELEASE: {
            const auto* ev = reinterpret_cast<const xcb_button_press_event_t*>(e);
            if (ev->event != m_window) return false;
            OnButton((e->response_type & 0x7F) == XCB_BUTTON_PRESS, *ev);
            return true;
        }
        case XCB_ENTER_NOTIFY:
        case XCB_LEAVE_NOTIFY: {
            const auto* ev = reinterpret_cast<const xcb_enter_notify_event_t*>(e);
            if (ev->event != m_window) return false;
            ShowToolTip((e->response_type & 0x7F) == XCB_ENTER_NOTIFY, ev->root_x, ev->root_y);
            return true;
        }
        case XCB_CLIENT_MESSAGE: {
            const auto* ev = reinterpret_cast<const xcb_client_message_event_t*>(e);
            if (ev->window == m_root && ev->type == m_manager && ev->data.data32[1] == m_selection) Dock();
            return false;  // others may watch the tray too
        }
        case XCB_DESTROY_NOTIFY: {
            const auto* ev = reinterpret_cast<const xcb_destroy_notify_event_t*>(e);
            if (ev->window != m_tray || m_tray == XCB_WINDOW_NONE) return false;
            // The tray is gone: stay out of sight until the next one.
            m_tray = XCB_WINDOW_NONE;
            xcb_unmap_window(m_c, m_window);
            xcb_flush(m_c);
            return false;
        }
        default:
            return false;
        }
    }

private:
    void Dock() {
        xcb::Reply<xcb_get_selection_owner_reply_t> owner(
            xcb_get_selection_owner_reply(m_c, xcb_get_selection_owner(m_c, m_selection), nullptr));
        if (!owner || owner->owner == XCB_WINDOW_NONE || owner->owner == m_tray) return;
        m_tray = owner->owner;
        // Told when this tray goes away.
        const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_c, m_tray, XCB_CW_EVENT_MASK, &mask);
        xcb_client_message_event_t ev{};
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 32;
        ev.window = m_tray;
        ev.type = m_opcode;
        ev.data.data32[0] = XCB_CURRENT_TIME;
        ev.data.data32[1] = kRequestDock;
        ev.data.data32[2] = m_window;
        xcb_send_event(m_c, 0, m_tray, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ev));
        xcb_flush(m_c);
    }

    void OnButton(bool press, const xcb_button_press_event_t& ev) {
        // Another button between two presses of the left one breaks the
        // double click.
        if (press && ev.detail != 1) m_lastPress.reset();
        switch (ev.detail) {
        case 1:
            if (press) Activate(LeftPress(ev));
            break;
        case 2:
            if (!press) Activate(TrayActivation::Middle);
            break;
        case 3:
            if (!press) Activate(TrayActivation::Context);
            break;
        case 4:
        case 5:
            if (press && m_events.wheel) m_events.wheel(ev.detail == 4 ? WHEEL_DELTA : -WHEEL_DELTA);
            break;
        default:
            break;  // horizontal wheels and extra buttons
        }
    }

    TrayActivation LeftPress(const xcb_button_press_event_t& ev) {
        const auto interval = static_cast<xcb_timestamp_t>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
        const bool second = m_lastPress && ev.time - m_lastPress->time <= interval &&
                            std::abs(ev.root_x - m_lastPress->x) <= kDoubleClickSlop &&
                            std::abs(ev.root_y - m_lastPress->y) <= kDoubleClickSlop;
        if (second) {
            m_lastPress.reset();
            return TrayActivation::DoubleClick;
        }
        m_lastPress = Press{ev.time, ev.root_x, ev.root_y};
        return TrayActivation::Click;
    }

    void Activate(TrayActivation a) {
        if (m_events.activate) m_events.activate(a);
    }

    void ShowToolTip(bool enter, int x, int y) {
        if (enter && !m_tip.isEmpty()) {
            m_tooltipAt = QPoint(x, y);
            QToolTip::showText(m_tooltipAt, m_tip);
            m_tooltipShown = true;
        } else if (m_tooltipShown) {
            QToolTip::hideText();
            m_tooltipShown = false;
        }
    }

    // The parent's background as the server draws it, the icon blended over
    // it, pushed back as one image.
    void Paint() {
        if (!m_window || m_width <= 0 || m_height <= 0) return;
        xcb_clear_area(m_c, 0, m_window, 0, 0, 0, 0);
        xcb::Reply<xcb_get_image_reply_t> shot(xcb_get_image_reply(
            m_c,
            xcb_get_image(m_c, XCB_IMAGE_FORMAT_Z_PIXMAP, m_window, 0, 0, static_cast<std::uint16_t>(m_width),
                          static_cast<std::uint16_t>(m_height), ~0u),
            nullptr));
        // Not viewable yet (not embedded): the next expose paints.
        if (!shot) return;
        const int length = xcb_get_image_data_length(shot.get());
        if (length != m_width * m_height * 4 || (shot->depth != 24 && shot->depth != 32)) return;
        QImage canvas(m_width, m_height, QImage::Format_RGB32);
        std::memcpy(canvas.bits(), xcb_get_image_data(shot.get()), static_cast<std::size_t>(length));
        {
            QPainter p(&canvas);
            const int side = std::min(m_width, m_height);
            const QRect target((m_width - side) / 2, (m_height - side) / 2, side, side);
            m_icon.paint(&p, target);
        }
        xcb_put_image(m_c, XCB_IMAGE_FORMAT_Z_PIXMAP, m_window, m_gc, static_cast<std::uint16_t>(m_width),
                      static_cast<std::uint16_t>(m_height), 0, 0, 0, shot->depth, static_cast<std::uint32_t>(length),
                      canvas.constBits());
        xcb_flush(m_c);
    }

    struct Press {
        xcb_timestamp_t time;
        int x;
        int y;
    };

    xcb_connection_t* m_c;
    TrayFaceEvents m_events;
    QIcon m_icon;
    QString m_tip;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    xcb_window_t m_window = XCB_WINDOW_NONE;
    xcb_window_t m_tray = XCB_WINDOW_NONE;
    xcb_gcontext_t m_gc = 0;
    xcb_atom_t m_selection = XCB_ATOM_NONE;
    xcb_atom_t m_opcode = XCB_ATOM_NONE;
    xcb_atom_t m_manager = XCB_ATOM_NONE;
    xcb_atom_t m_xembedInfo = XCB_ATOM_NONE;
    int m_width = 22;
    int m_height = 22;
    std::optional<Press> m_lastPress;
    bool m_tooltipShown = false;
    QPoint m_tooltipAt;
};

}  // namespace

std::unique_ptr<ITrayFace> CreateXEmbedFace(TrayFaceEvents events, const QIcon& icon, const QString& tip) {
    xcb_connection_t* c = ApplicationXConnection();
    if (c == nullptr) return nullptr;
    auto face = std::make_unique<XEmbedIcon>(c, std::move(events), icon, tip);
    if (!face->Start()) return nullptr;
    return face;
}

}  // namespace brev
