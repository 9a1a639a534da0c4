/*
 * Holds the text printed for --help and the check that picks it; the match is exact and
 * case-sensitive, unlike the tool's switches, so only a line of that one word qualifies.
 */
#pragma once
// What `BrevVolCtrl --help` prints: the manual page BrevVolCtrl(1) says the
// same, option by option. The -HELP box keeps its own wording.

#include <cstring>

namespace brev {

// Written out with fputs rather than printf, so the text goes out as is; its exit-status section
// follows InitInstance, where TRUE becomes 0 and FALSE becomes 1.
inline constexpr const char* kVolCtrlUsage =
    "Usage: BrevVolCtrl -VU [LEVEL] | -VD [LEVEL] | -VM | -VUM | -KEY NAME | -HELP\n"
    "       BrevVolCtrl --help | --version\n"
    "Asks the running Brevilune agent (Brev) to change the volume, or to do what one of its\n"
    "hotkeys does; its popups show the change. Switches and names may be written in any\n"
    "letter case.\n"
    "\n"
    "  -VU          raise the volume one step\n"
    "  -VU LEVEL    set the volume to LEVEL percent\n"
    "  -VD          lower the volume one step\n"
    "  -VD LEVEL    set the volume to LEVEL percent\n"
    "  -VM          mute\n"
    "  -VUM         unmute\n"
    "  -KEY NAME    do what the agent's hotkey NAME does, as if it was pressed:\n"
    "               BRIGHTUP, BRIGHTDN, BRIGHTDEF (brightness up, down, default),\n"
    "               POWERDOWN (the power countdown), CD1 to CD5 (a drive's door),\n"
    "               VOLUP, VOLDN (one volume step), MUTE (mute or unmute); bind it to\n"
    "               keys in the desktop's own keyboard settings\n"
    "  -HELP        show the agent's help box (needs the agent running)\n"
    "  --help       show these options and exit\n"
    "  --version    show the version and exit\n"
    "\n"
    "Exit status:\n"
    "  0  the command was posted to the agent, -HELP showed its box, or a level\n"
    "     no volume can have was refused (nothing changes)\n"
    "  1  the agent is not running, the command line is empty or unknown, -KEY names\n"
    "     no hotkey, or the post failed\n";

// True when the whole command line is "--help".
inline bool IsUsageRequest(int argc, const char* const* argv) {
    // argc must be exactly 2, so "BrevVolCtrl --help -VU" is not a usage request and goes on to
    // the agent; argv and argv[1] are checked for null before strcmp reads them.
    return argc == 2 && argv != nullptr && argv[1] != nullptr && std::strcmp(argv[1], "--help") == 0;
}

}  // namespace brev
