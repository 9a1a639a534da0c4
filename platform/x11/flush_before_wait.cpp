#include "platform/x11/flush_before_wait.h"

#include <QAbstractEventDispatcher>
#include <QGuiApplication>

#include <xcb/xcb.h>

namespace brev {

void FlushX11BeforeEachWait() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (connection == nullptr || dispatcher == nullptr) return;
    // With nothing queued this costs no system call. The application is the
    // context: the connection goes with it.
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, qGuiApp,
                     [connection] { xcb_flush(connection); });
}

}  // namespace brev
