// Brev: the resident agent. Sits in the tray, owns the hotkeys, and shows
// the skinned popups when the volume or the mute state changes.

#include <QApplication>
#include <QIcon>

#include <cstdlib>

#include "agent/agent_services.h"
#include "agent/agent_texts.h"
#include "agent/brev_app.h"
#include "agent/brev_dlg.h"
#include "common/paths/suite_layout.h"
#include "common/version/suite_version.h"
#include "platform/cdrom/cd_drives.h"
#include "platform/devices/device_events.h"
#include "platform/brightness/brightness_backend.h"
#include "platform/brightness/desktop_session.h"
#include "platform/gamma/display_gamma.h"
#include "platform/hotkey/hotkeys.h"
#include "platform/power/power_actions.h"
#include "platform/power/power_status.h"
#include "platform/ipc/peer_windows.h"
#include "platform/layer/layer_backend.h"
#include "platform/layer/working_set.h"
#include "platform/msgbox/qt_message_box.h"
#include "platform/process/program_launcher.h"
#include "platform/process/program_path.h"
#include "platform/screen/qt_screen.h"
#include "platform/signals/exit_signals.h"
#include "platform/signals/modal_exit.h"
#include "platform/sound/sound_player.h"
#include "platform/timer/qt_timer_service.h"
#include "platform/tray/tray_icon.h"
#include "platform/x11/flush_before_wait.h"

int main(int argc, char** argv) {
    if (brev::AnswerVersionRequest(argc, argv, brev::ProgramName())) return 0;
    // Popups stand at exact screen positions: the windows they are made of
    // are chosen before Qt picks its platform (platform/layer/layer_backend.h).
    const brev::LayerBackendChoice layerChoice = brev::LayerBackendChoice::Choose();
    // A fade repaints its popups every 10 ms. Through shared memory each
    // paint first waits for the X server to finish the last one; sent over
    // the socket they need no such round trip. Only this process's
    // connection is meant, not the programs the agent starts.
    const bool userChoseShm = std::getenv("QT_XCB_NO_MITSHM") != nullptr;
    if (!userChoseShm) ::setenv("QT_XCB_NO_MITSHM", "1", 1);
    QApplication qtApp(argc, argv);
    if (!userChoseShm) ::unsetenv("QT_XCB_NO_MITSHM");
    brev::FlushX11BeforeEachWait();
    // The agent lives in the tray: closing a message box must not end it.
    QApplication::setQuitOnLastWindowClosed(false);
    const std::string folder = brev::ProgramFolder();
    // The tray shows this until the skin gives icons of its own.
    QApplication::setWindowIcon(QIcon(QString::fromStdString(folder + "/Resources/Brevilune.png")));

    brev::QtTimerService timers;
    brev::SocketPeerWindows peers;
    brev::QtMessageBox messageBox;
    brev::ProcessLauncher launcher(folder);
    brev::MallocTrimWorkingSet workingSet;
    const std::unique_ptr<brev::ILayerFactory> layers = layerChoice.CreateFactory();
    if (!layers) {
        layerChoice.SayProblem(messageBox, brev::ProgramName());
        return 1;
    }
    brev::QtScreen screen;
    auto hotkeys = brev::CreateSystemHotKeys();
    auto tray = brev::CreateDesktopTrayIcon();
    auto sounds = brev::CreatePulseSoundPlayer();
    auto devices = brev::CreateUdevDeviceEvents();
    auto cdDrives = brev::CreateSystemCdDrives();
    auto gamma = brev::CreateSystemGamma();
    auto backlight = brev::CreateLogindBacklight();
    auto ddc = brev::CreateDdcBrightness();
    auto power = brev::CreateSystemPowerStatus();
    auto powerActions = brev::CreateSystemPowerActions();

    brev::AgentServices services{timers,   peers,    messageBox, launcher, workingSet,
                                 *layers,  screen,   *hotkeys,   *tray,    *sounds,
                                 *devices, *cdDrives,
                                 brev::BrightnessBackends{*gamma, *backlight, *ddc, brev::CurrentDesktopSession()},
                                 *power,   *powerActions,
                                 [] { return brev::audio::CreateSystemAudioBackends(); },
                                 brev::LocateSuite(folder), brev::ProgramName()};
    brev::CBrevApp app(services);
    app.m_lpCmdLine = brev::CommandLineAfterProgram(argc, argv);
    // Asked to end (a logout, kill, Ctrl+C): the exit command runs, so the
    // brightness is kept, the tray icon and hotkeys go, synced meters close
    // and the socket is removed. A box or dialog open then is closed first:
    // its loop would hold the exit command up until someone clicked it.
    // Before the main dialog runs there is nothing to post to, and closing
    // the box is all it takes: start-up ends after it.
    brev::ExitSignals exitSignals([&app](int) {
        brev::EndModalWindowsForExit();
        if (brev::CBrevDlg* dlg = app.MainDialog()) dlg->PostMessage(brev::WM_COMMAND, brev::agent::ID_EXIT, 0);
    });
    app.InitInstance();
    return app.ExitCode();
}
