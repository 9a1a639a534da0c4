/*
 * Picks the command line a tray double click runs. The custom mixer name from the settings is used
 * when it is switched on and usable; otherwise the first candidate the caller's installed test
 * accepts is used, with alsamixer in a terminal last. IsOnPath is the usual installed test, and
 * taking it as a parameter lets the choice run on any lookup.
 */
#include "common/mixer/desktop_mixer.h"

#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "common/ini/ini.h"
#include "common/settings/settings.h"

namespace brev {

namespace {

struct Candidate {
    const char* program;
    const char* commandLine;
};

constexpr Candidate kMixers[] = {
    {"pavucontrol", "pavucontrol"},
    {"pavucontrol-qt", "pavucontrol-qt"},
    {"gnome-control-center", "gnome-control-center sound"},
    {"kmix", "kmix"},
};

constexpr Candidate kTerminals[] = {
    {"x-terminal-emulator", "x-terminal-emulator -e alsamixer"},
    {"xterm", "xterm -e alsamixer"},
};

bool IsOldDefault(const std::string& name) { return name == "sndvol.exe" || name == "sndvol32.exe"; }

}  // namespace

bool IsOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    // With PATH unset, only /usr/bin and /bin are searched.
    std::istringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        // An empty entry between two colons is skipped, not taken as the current folder.
        if (dir.empty()) continue;
        // Execute permission for this process on folder/name counts as installed.
        if (::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    }
    return false;
}

std::string DesktopMixerCommandLine(const IsInstalledFn& isInstalled) {
    for (const Candidate& c : kMixers)
        if (isInstalled(c.program)) return c.commandLine;
    // alsamixer counts only together with a terminal to run it in; alsamixer with no terminal
    // candidate gives the empty result.
    if (isInstalled("alsamixer")) {
        for (const Candidate& t : kTerminals)
            if (isInstalled(t.program)) return t.commandLine;
    }
    return {};
}

std::string MixerCommandLine(const CIni& settings, const IsInstalledFn& isInstalled) {
    const bool custom = settings::IsSwitchedOn(settings, settings::kUseCustomMixerSwitch);
    const std::string name = settings.ReadString(settings::kSectionSettings, settings::kMixerName, "");
    // An old default such as "sndvol32.exe" is treated as unset, so it falls through to the
    // desktop mixer even with the custom switch on.
    if (custom && !name.empty() && !IsOldDefault(name)) return name;
    return DesktopMixerCommandLine(isInstalled);
}

}  // namespace brev
