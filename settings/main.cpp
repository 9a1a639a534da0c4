// BrevSettings: the settings window. Edits Settings.ini page by page and
// tells the running agent to reload when Apply is pressed.

#include <QApplication>
#include <QIcon>

#include "common/paths/suite_layout.h"
#include "common/version/suite_version.h"
#include "platform/autostart/autostart.h"
#include "platform/cdrom/cd_drives.h"
#include "platform/compositor/compositor.h"
#include "platform/brightness/brightness_backend.h"
#include "platform/brightness/desktop_session.h"
#include "platform/gamma/display_gamma.h"
#include "platform/hotkey/hotkeys.h"
#include "platform/ipc/peer_windows.h"
#include "platform/msgbox/qt_message_box.h"
#include "platform/process/program_launcher.h"
#include "platform/process/program_path.h"
#include "platform/shell/url_opener.h"
#include "platform/timer/qt_timer_service.h"
#include "settings/brev_settings_app.h"

int main(int argc, char** argv) {
    // Answers a version request and returns before `QApplication` is built, so that answer never
    // sets up the GUI.
    if (brev::AnswerVersionRequest(argc, argv, brev::ProgramName())) return 0;
    QApplication qtApp(argc, argv);
    const std::string folder = brev::ProgramFolder();
    // The icon is found next to the program, under its Resources folder. Setting it on the
    // application gives it to every window the program opens.
    QApplication::setWindowIcon(QIcon(QString::fromStdString(folder + "/Resources/Brevilune.png")));

    // All the services are locals declared before `app`. Locals are destroyed in reverse order, so
    // `app` goes first and every service it was given outlives it.
    brev::QtTimerService timers;
    brev::SocketPeerWindows peers;
    brev::QtMessageBox messageBox;
    brev::DesktopUrlOpener urls;
    auto compositor = brev::CreateX11Compositor();
    brev::XdgAutoStart autoStart;
    brev::ProcessLauncher launcher(folder);
    auto gamma = brev::CreateSystemGamma();
    // Made here, used only when the Brightness page previews that way.
    auto backlight = brev::CreateLogindBacklight();
    auto ddc = brev::CreateDdcBrightness();
    auto hotkeys = brev::CreateSystemHotKeys();

    // `hotkeys` goes in as a raw pointer, while the other created services go in dereferenced. The
    // three brightness backends are bundled with the current desktop session.
    const brev::SettingsServices services{timers,
                                          peers,
                                          messageBox,
                                          urls,
                                          *compositor,
                                          autoStart,
                                          launcher,
                                          brev::BrightnessBackends{*gamma, *backlight, *ddc, brev::CurrentDesktopSession()},
                                          hotkeys.get(),
                                          brev::IsOnPath,
                                          brev::LocateSuite(folder),
                                          brev::ProgramName(),
                                          brev::FindOpticalDrives};
    brev::CBrevSettingsApp app(services);
    // Set before `InitInstance`, so the app sees the arguments that follow the program name.
    app.m_lpCmdLine = brev::CommandLineAfterProgram(argc, argv);
    app.InitInstance();
    return 0;
}
