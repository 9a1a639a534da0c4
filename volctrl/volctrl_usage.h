#pragma once
// What `BrevVolCtrl --help` prints: the manual page BrevVolCtrl(1) says the
// same, option by option. The -HELP box keeps its own wording.

#include <cstring>

namespace brev {

inline constexpr const char* kVolCtrlUsage =
    "Usage: BrevVolCtrl -VU [LEVEL] | -VD [LEVEL] | -VM | -VUM | -HELP\n"
    "       BrevVolCtrl --help | --version\n"
    "Asks the running Brevilune agent (Brev) to change the volume; its popups show the change.\n"
    "Switches may be written in any letter case.\n"
    "\n"
    "  -VU          raise the volume one step\n"
    "  -VU LEVEL    set the volume to LEVEL percent\n"
    "  -VD          lower the volume one step\n"
    "  -VD LEVEL    set the volume to LEVEL percent\n"
    "  -VM          mute\n"
    "  -VUM         unmute\n"
    "  -HELP        show the agent's help box (needs the agent running)\n"
    "  --help       show these options and exit\n"
    "  --version    show the version and exit\n"
    "\n"
    "Exit status:\n"
    "  0  the command was posted to the agent, -HELP showed its box, or a level\n"
    "     no volume can have was refused (nothing changes)\n"
    "  1  the agent is not running, the command line is empty or unknown, or the\n"
    "     post failed\n";

// True when the whole command line is "--help".
inline bool IsUsageRequest(int argc, const char* const* argv) {
    return argc == 2 && argv != nullptr && argv[1] != nullptr && std::strcmp(argv[1], "--help") == 0;
}

}  // namespace brev
