// BrevVolume: the skinned volume slider the agent opens beside the pointer
// when its tray icon is clicked. It ends by itself once it has faded out.

#include <QApplication>

#include <cstdlib>

#include "common/paths/suite_layout.h"
#include "common/version/suite_version.h"
#include "platform/ipc/peer_windows.h"
#include "platform/layer/qt_layer.h"
#include "platform/msgbox/qt_message_box.h"
#include "platform/process/program_path.h"
#include "platform/screen/qt_screen.h"
#include "platform/timer/qt_timer_service.h"
#include "platform/x11/flush_before_wait.h"
#include "slider/brev_volume_app.h"

int main(int argc, char** argv) {
    if (brev::AnswerVersionRequest(argc, argv, brev::ProgramName())) return 0;
    // The slider stands at the pointer, which a Wayland session does not let
    // a client choose; its X server does, so use it where there is one.
    if (std::getenv("WAYLAND_DISPLAY") && std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) {
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    }
    QApplication qtApp(argc, argv);
    brev::FlushX11BeforeEachWait();
    // The run ends with the background window's fade, not with a closed box.
    QApplication::setQuitOnLastWindowClosed(false);

    brev::QtTimerService timers;
    brev::SocketPeerWindows peers;
    brev::QtMessageBox messageBox;
    brev::QtLayerFactory layers;
    brev::QtScreen screen;
    brev::SliderServices services{timers, peers, messageBox, layers, screen,
                                  [] { return brev::audio::CreateSystemAudioBackends(); },
                                  brev::LocateSuite(brev::ProgramFolder()), brev::ProgramName()};
    brev::CBrevVolumeApp app(services);
    app.InitInstance();
    return app.ExitCode();
}
