#include "platform/screen/qt_screen.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

namespace brev {

namespace {

RECT ToRect(const QRect& r) {
    return {static_cast<LONG>(r.x()), static_cast<LONG>(r.y()), static_cast<LONG>(r.x() + r.width()),
            static_cast<LONG>(r.y() + r.height())};
}

const QScreen* Primary() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr; }

}  // namespace

RECT QtScreen::DesktopRect() const {
    const QScreen* s = Primary();
    return s ? ToRect(s->geometry()) : RECT{};
}

RECT QtScreen::WorkArea() const {
    const QScreen* s = Primary();
    return s ? ToRect(s->availableGeometry()) : RECT{};
}

RECT QtScreen::PanelRect() const { return PanelStripBetween(DesktopRect(), WorkArea()); }

}  // namespace brev
