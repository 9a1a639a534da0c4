#include "platform/x11/flush_before_wait.h"

#include <QAbstractEventDispatcher>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include "platform/x11/app_connection.h"

namespace brev {

namespace {
// The connection the hook flushes; a later application has another.
xcb_connection_t* g_flushed = nullptr;
}  // namespace

void FlushX11BeforeEachWait() {
    xcb_connection_t* connection = ApplicationXConnection();
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (connection == nullptr || dispatcher == nullptr) return;
    // With nothing queued this costs no system call. The application is the
    // context: the connection goes with it.
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, qGuiApp,
                     [connection] { xcb_flush(connection); });
    g_flushed = connection;
}

bool X11FlushedBeforeEachWait() {
    return g_flushed != nullptr && g_flushed == ApplicationXConnection();
}

}  // namespace brev
