// BrevVolCtrl -VU [n] | -VD [n] | -VM | -VUM | -HELP
// Exit status 0 when the command was delivered (or help shown), 1 otherwise.

#include "platform/ipc/peer_windows.h"
#include "platform/process/program_path.h"
#include "volctrl/volctrl_app.h"

int main(int argc, char** argv) {
    brev::SocketPeerWindows windows;
    brev::HelperProcessMessageBox box(brev::ProgramFolder());
    brev::CBrevVolCtrlApp app(windows, box, brev::ProgramName(), brev::CommandLineAfterProgram(argc, argv));
    return app.InitInstance() ? 0 : 1;
}
