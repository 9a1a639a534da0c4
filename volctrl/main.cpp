// BrevVolCtrl -VU [n] | -VD [n] | -VM | -VUM | -KEY name | -HELP, or --help | --version
// Exit status 0 when the command was posted, help was asked for with -HELP,
// or a level no volume can have was refused; 1 when the agent is not found,
// the command line is empty (help is shown) or unknown, -KEY names no hotkey,
// or the post failed.

#include <cstdio>

#include "common/version/suite_version.h"
#include "platform/ipc/peer_windows.h"
#include "platform/msgbox/message_box.h"
#include "platform/process/program_path.h"
#include "volctrl/volctrl_app.h"
#include "volctrl/volctrl_usage.h"

int main(int argc, char** argv) {
    // Answered without the agent, as a terminal user expects of any command.
    if (brev::AnswerVersionRequest(argc, argv, brev::ProgramName())) return 0;
    if (brev::IsUsageRequest(argc, argv)) {
        std::fputs(brev::kVolCtrlUsage, stdout);
        return 0;
    }
    brev::SocketPeerWindows windows;
    // Run from a terminal or a script, the messages go where they are read;
    // from a desktop key binding, nobody reads standard error: a box shows.
    brev::StderrMessageBox console;
    brev::HelperProcessMessageBox desktop(brev::ProgramFolder());
    brev::IMessageBox& box = brev::StderrIsTerminal() ? static_cast<brev::IMessageBox&>(console) : desktop;
    brev::CBrevVolCtrlApp app(windows, box, brev::ProgramName(), brev::CommandLineAfterProgram(argc, argv));
    return app.InitInstance() ? 0 : 1;
}
