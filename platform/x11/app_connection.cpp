#include "platform/x11/app_connection.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>

namespace brev {

xcb_connection_t* ApplicationXConnection() {
    QCoreApplication* now = QCoreApplication::instance();
    if (now == nullptr) return nullptr;
    // Held weakly: an application made after this one has gone is asked
    // anew, even where it lands at the same address.
    static QPointer<QCoreApplication> app;
    static xcb_connection_t* connection = nullptr;
    if (app != now) {
        app = now;
        // Asked, not cast: a program with a plain core application has no display.
        auto* gui = qobject_cast<QGuiApplication*>(now);
        auto* x11 = gui ? gui->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        connection = x11 ? x11->connection() : nullptr;
    }
    return connection;
}

}  // namespace brev
