// BrevMeters: the left and right channel level meters that stand beside the
// panel, drawn from a meter skin.

#include <QApplication>

#include <cstdlib>
#include <memory>

#include "common/messages/program_messages.h"
#include "common/paths/suite_layout.h"
#include "common/version/suite_version.h"
#include "meters/brev_meters_app.h"
#include "meters/brev_meters_dlg.h"
#include "meters/chooser/skin_dlg.h"
#include "meters/meters_services.h"
#include "platform/compositor/compositor.h"
#include "platform/ipc/peer_windows.h"
#include "platform/layer/layer_backend.h"
#include "platform/menu/popup_menu.h"
#include "platform/msgbox/qt_message_box.h"
#include "platform/process/program_path.h"
#include "platform/screen/qt_screen.h"
#include "platform/shell/url_opener.h"
#include "platform/signals/exit_signals.h"
#include "platform/signals/modal_exit.h"
#include "platform/timer/qt_timer_service.h"
#include "platform/x11/flush_before_wait.h"

int main(int argc, char** argv) {
    if (brev::AnswerVersionRequest(argc, argv, brev::ProgramName())) return 0;
    // The meters stand at exact screen positions: the windows they are made
    // of are chosen before Qt picks its platform.
    const brev::LayerBackendChoice layerChoice = brev::LayerBackendChoice::Choose();
    // Two small pictures go to the X server 20 times a second. Through
    // shared memory, each paint first waits for the server to finish the
    // last one; sent over the socket they need no such round trip. Only
    // this process's connection is meant, not programs started from it.
    const bool userChoseShm = std::getenv("QT_XCB_NO_MITSHM") != nullptr;
    if (!userChoseShm) ::setenv("QT_XCB_NO_MITSHM", "1", 1);
    QApplication qtApp(argc, argv);
    brev::FlushX11BeforeEachWait();
    if (!userChoseShm) ::unsetenv("QT_XCB_NO_MITSHM");
    // Message boxes come and go; the meters end only when their window does.
    QApplication::setQuitOnLastWindowClosed(false);

    brev::QtTimerService timers;
    brev::SocketPeerWindows peers;
    brev::QtMessageBox messageBox;
    const std::unique_ptr<brev::ILayerFactory> layers = layerChoice.CreateFactory();
    if (!layers) {
        layerChoice.SayProblem(messageBox, brev::ProgramName());
        return 1;
    }
    brev::QtScreen screen;
    auto menus = brev::CreateQtPopupMenus();

    brev::meters::MetersServices services{timers,
                                          peers,
                                          messageBox,
                                          *layers,
                                          screen,
                                          *menus,
                                          [] { return brev::audio::CreateSystemAudioBackends(); },
                                          brev::LocateSuite(brev::ProgramFolder()),
                                          brev::ProgramName(),
                                          {}};
    brev::meters::CBrevMetersApp app(services);
    brev::DesktopUrlOpener urls;
    const std::unique_ptr<brev::ICompositor> compositor = brev::CreateX11Compositor();
    services.chooseSkin = [&app, &urls, &compositor](brev::CWnd& parent) {
        brev::meters::CSkinDlg chooser(app, {urls, *compositor, BREV_DONATE_URL}, &parent);
        return static_cast<int>(chooser.DoModal());
    };
    // Asked to end (a logout, kill, Ctrl+C): the meters close as the agent
    // closes them, so their window's socket goes with them. A box or the skin
    // chooser open then is closed first: its loop would hold the close up
    // until someone clicked it. Before the main window runs there is nothing
    // to post to, and closing the box is all it takes.
    brev::ExitSignals exitSignals([&app](int) {
        brev::EndModalWindowsForExit();
        if (brev::meters::CBrevMetersDlg* dlg = app.MainDialog()) dlg->PostMessage(brev::WM_METERS_CLOSE);
    });
    app.InitInstance();
    return app.ExitCode();
}
