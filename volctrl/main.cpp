// BrevVolCtrl -VU [n] | -VD [n] | -VM | -VUM | -HELP
// Exit status 0 when the command was posted, help was asked for with -HELP,
// or a level no volume can have was refused; 1 when the agent is not found,
// the command line is empty (help is shown) or unknown, or the post failed.

#include "platform/ipc/peer_windows.h"
#include "platform/msgbox/message_box.h"
#include "platform/process/program_path.h"
#include "volctrl/volctrl_app.h"

int main(int argc, char** argv) {
    brev::SocketPeerWindows windows;
    // Run from a terminal or a script, the messages go where they are read;
    // from a desktop key binding, nobody reads standard error: a box shows.
    brev::StderrMessageBox console;
    brev::HelperProcessMessageBox desktop(brev::ProgramFolder());
    brev::IMessageBox& box = brev::StderrIsTerminal() ? static_cast<brev::IMessageBox&>(console) : desktop;
    brev::CBrevVolCtrlApp app(windows, box, brev::ProgramName(), brev::CommandLineAfterProgram(argc, argv));
    return app.InitInstance() ? 0 : 1;
}
