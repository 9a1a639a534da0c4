// BrevMeters: the left and right channel level meters that stand beside the
// panel, drawn from a meter skin.

#include <QApplication>

#include <cstdlib>

#include "meters/brev_meters_app.h"
#include "meters/meters_services.h"
#include "platform/ipc/peer_windows.h"
#include "platform/layer/qt_layer.h"
#include "platform/menu/popup_menu.h"
#include "platform/msgbox/qt_message_box.h"
#include "platform/process/program_path.h"
#include "platform/screen/qt_screen.h"
#include "platform/timer/qt_timer_service.h"

int main(int argc, char** argv) {
    // The meters stand at exact screen positions, which a Wayland session
    // does not grant its clients; its X server does.
    if (std::getenv("WAYLAND_DISPLAY") && std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) {
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    }
    QApplication qtApp(argc, argv);
    // Message boxes come and go; the meters end only when their window does.
    QApplication::setQuitOnLastWindowClosed(false);
    const std::string folder = brev::ProgramFolder();

    brev::QtTimerService timers;
    brev::SocketPeerWindows peers;
    brev::QtMessageBox messageBox;
    brev::QtLayerFactory layers;
    brev::QtScreen screen;
    auto menus = brev::CreateQtPopupMenus();

    brev::meters::MetersServices services{timers,
                                          peers,
                                          messageBox,
                                          layers,
                                          screen,
                                          *menus,
                                          [] { return brev::audio::CreateSystemAudioBackends(); },
                                          folder,
                                          brev::ProgramName(),
                                          {}};
    brev::meters::CBrevMetersApp app(services);
    app.InitInstance();
    return 0;
}
