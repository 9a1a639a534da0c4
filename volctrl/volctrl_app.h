#pragma once
// The tool's application object: finds the agent, turns the command line into
// one posted message, and ends.

#include <string>

#include "platform/ipc/peer_windows.h"
#include "platform/msgbox/message_box.h"
#include "platform/win/types.h"

namespace brev {

inline constexpr const char* kAgentNotFoundText =
    "Couldn't find Brevilune Running in Background!\n\nRun Brev.exe, and then Send Commands...\n\nNow Exitting...";

inline constexpr const char* kVolCtrlHelpText =
    "-------------------------------------------\n"
    "Syntax for Using Brev Volume Control\n"
    "-------------------------------------------\n\n"
    "Command Keys:\n"
    "-VU  (Increase the Volume 1 Point)\n"
    "-VD  (Decrease the Volume 1 Point)\n"
    "-VM  (Mute the Volume)\n"
    "-VUM (Un-Mute the Volume)\n"
    "-KEY name (Do what the Hotkey of that name does:\n"
    "      BRIGHTUP, BRIGHTDN, BRIGHTDEF, POWERDOWN,\n"
    "      CD1, CD2, CD3, CD4, CD5, VOLUP, VOLDN, MUTE)\n\n"
    "example:\n"
    "BrevVolCtrl -VU     <---- Increases the volume 1 Point\n"
    " OR \n"
    "BrevVolCtrl -VU 10   <---- Increases the volume 10 Point";

// What -KEY without a name, or with one no hotkey has, says: the names
// there are, from the agent's own table.
std::string KeyNameProblemText(const std::string& name);

class CBrevVolCtrlApp {
public:
    // `caption` is the program's file name without extension.
    CBrevVolCtrlApp(IPeerWindows& windows, IMessageBox& box, std::string caption, std::string commandLine);
    BOOL InitInstance();

    std::string m_lpCmdLine;

private:
    IPeerWindows& m_windows;
    IMessageBox& m_box;
    std::string m_caption;
};

}  // namespace brev
