// BrevVolume: the skinned volume slider beside the pointer, for one run: it
// ends by itself once it has faded out. A click on the agent's tray icon
// shows the same slider from the agent, which keeps it standing.

#include <QApplication>


#include "common/paths/suite_layout.h"
#include "common/version/suite_version.h"
#include "platform/ipc/peer_windows.h"
#include "platform/layer/layer_backend.h"
#include "platform/msgbox/qt_message_box.h"
#include "platform/process/program_path.h"
#include "platform/screen/qt_screen.h"
#include "platform/timer/qt_timer_service.h"
#include "platform/x11/flush_before_wait.h"
#include "slider/brev_volume_app.h"
#include "common/volume_slider/slider_keys.h"

int main(int argc, char** argv) {
    if (brev::AnswerVersionRequest(argc, argv, brev::ProgramName())) return 0;
    // The slider stands at the pointer: the windows it is made of are chosen
    // before Qt picks its platform.
    const brev::LayerBackendChoice layerChoice = brev::LayerBackendChoice::Choose();
    QApplication qtApp(argc, argv);
    brev::FlushX11BeforeEachWait();
    // The run ends with the background window's fade, not with a closed box.
    QApplication::setQuitOnLastWindowClosed(false);

    brev::QtTimerService timers;
    brev::SocketPeerWindows peers;
    brev::QtMessageBox messageBox;
    const std::unique_ptr<brev::ILayerFactory> layers = layerChoice.CreateFactory();
    if (!layers) {
        layerChoice.SayProblem(messageBox, brev::ProgramName());
        return brev::slider::kExitNoWayToShow;
    }
    brev::QtScreen screen;
    brev::SliderServices services{timers, peers, messageBox, *layers, screen,
                                  [] { return brev::audio::CreateSystemAudioBackends(); },
                                  brev::LocateSuite(brev::ProgramFolder()), brev::ProgramName(),
                                  brev::ClickPointOf(argc, argv)};
    brev::CBrevVolumeApp app(services);
    app.InitInstance();
    return app.ExitCode();
}
