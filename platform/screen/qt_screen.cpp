/*
 * Answers screen questions through Qt: each screen's rectangle, work area and panel strips, the
 * pointer position, and the active window and tray rectangles. When the X11 hints object exists,
 * struts and window rectangles come from it in root-window device pixels and are converted to the
 * logical pixels of the monitor they fall on; otherwise Qt's available geometry stands in.
 * Screens() caches its list, and the connections made in WatchScreens drop that cache whenever a
 * screen is added, removed or resized or the primary screen changes. Without a Qt GUI application,
 * Screens and PointerPos return nothing.
 */
#include "platform/screen/qt_screen.h"

#include <QCursor>
#include <QGuiApplication>
#include <QObject>
#include <QRect>
#include <QScreen>

#include "platform/screen/x11_desktop_hints.h"

namespace brev {

namespace {

// Right and bottom are one past the last pixel: QRect(0,0,1920,1080) becomes {0,0,1920,1080}.
RECT ToRect(const QRect& r) {
    return {static_cast<LONG>(r.x()), static_cast<LONG>(r.y()), static_cast<LONG>(r.x() + r.width()),
            static_cast<LONG>(r.y() + r.height())};
}

// A plain QCoreApplication, or no application at all, gives false; the screen calls below need a
// GUI application.
bool HaveGuiApplication() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

}  // namespace

QtScreen::QtScreen() {
    if (!HaveGuiApplication()) return;
    m_x11 = X11DesktopHints::ForQtApplication();
    WatchScreens();
}

QtScreen::~QtScreen() = default;

void QtScreen::WatchScreens() {
    m_watch = std::make_unique<QObject>();
    QObject* ctx = m_watch.get();
    // m_watch is the context object of every connection, so they all end when it is destroyed with
    // this object, and the captured this is never used after that.
    const auto forget = [this] { m_cache.reset(); };
    const auto watch = [ctx, forget](QScreen* s) {
        QObject::connect(s, &QScreen::geometryChanged, ctx, forget);
        QObject::connect(s, &QScreen::availableGeometryChanged, ctx, forget);
    };
    for (QScreen* s : QGuiApplication::screens()) watch(s);
    QObject::connect(qGuiApp, &QGuiApplication::screenAdded, ctx, [watch, forget](QScreen* s) {
        watch(s);
        forget();
    });
    QObject::connect(qGuiApp, &QGuiApplication::screenRemoved, ctx, forget);
    QObject::connect(qGuiApp, &QGuiApplication::primaryScreenChanged, ctx, forget);
}

std::vector<ScreenArea> QtScreen::Screens() const {
    // Without the watch nothing would tell when the cache goes stale.
    if (!m_watch) return ReadScreens();
    if (!m_cache) m_cache = ReadScreens();
    return *m_cache;
}

std::vector<ScreenArea> QtScreen::ReadScreens() const {
    std::vector<ScreenArea> out;
    if (!HaveGuiApplication()) return out;
    const QScreen* primary = QGuiApplication::primaryScreen();
    // In the root window's device pixels.
    const std::vector<RECT> struts = m_x11 ? m_x11->StrutPanels() : std::vector<RECT>{};
    for (const QScreen* s : QGuiApplication::screens()) {
        ScreenArea area;
        area.rect = ToRect(s->geometry());
        area.primary = s == primary;
        // Panels come from the X11 struts clipped to this monitor in device pixels and converted
        // back; the work area is the monitor shrunk by the insets PanelInsets works out from them.
        if (!struts.empty()) {
            const double ratio = s->devicePixelRatio();
            const RECT device = MonitorInDevicePixels(area.rect, ratio);
            for (const RECT& strut : struts) {
                const RECT onThis = IntersectRects(strut, device);
                if (!IsRectEmpty(onThis)) area.panels.push_back(DeviceToLogical(onThis, area.rect, ratio));
            }
            const EdgeInsets in = PanelInsets(area.rect, area.panels);
            area.workArea = {area.rect.left + in.left, area.rect.top + in.top, area.rect.right - in.right,
                             area.rect.bottom - in.bottom};
        } else {
            // Without struts, Qt's available geometry is the work area, and the panels are derived
            // from the gap between it and the monitor.
            area.workArea = ToRect(s->availableGeometry());
            area.panels = PanelStripsBetween(area.rect, area.workArea);
        }
        out.push_back(std::move(area));
    }
    return out;
}

std::optional<POINT> QtScreen::PointerPos() const {
    if (!HaveGuiApplication() || QGuiApplication::screens().isEmpty()) return std::nullopt;
    // A Wayland client learns where the pointer is only while it is over
    // one of its own windows: anything else Qt says is stale.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return std::nullopt;
    const QPoint p = QCursor::pos();
    return POINT{static_cast<LONG>(p.x()), static_cast<LONG>(p.y())};
}

std::optional<RECT> QtScreen::ActiveWindowRect() const {
    return m_x11 ? InLogicalPixels(m_x11->ActiveWindowRect()) : std::nullopt;
}

std::optional<RECT> QtScreen::TrayArea() const { return m_x11 ? InLogicalPixels(m_x11->TrayArea()) : std::nullopt; }

std::optional<RECT> QtScreen::InLogicalPixels(const std::optional<RECT>& device) const {
    if (!device || !HaveGuiApplication()) return device;
    // Through the monitor its middle stands on, as the root window counts it.
    const POINT middle{(device->left + device->right) / 2, (device->top + device->bottom) / 2};
    for (const QScreen* s : QGuiApplication::screens()) {
        const RECT logical = ToRect(s->geometry());
        const double ratio = s->devicePixelRatio();
        if (PtInRect(MonitorInDevicePixels(logical, ratio), middle)) return DeviceToLogical(*device, logical, ratio);
    }
    return device;
}

}  // namespace brev
