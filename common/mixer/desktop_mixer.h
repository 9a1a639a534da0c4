#pragma once
// Which mixer the tray icon's double click starts. The settings file's
// default, "sndvol.exe", names a program this desktop does not have; unless
// a custom mixer is chosen, the desktop's own mixer starts: the first
// installed of pavucontrol, pavucontrol-qt, GNOME's sound settings, KMix,
// and alsamixer in a terminal.

#include <functional>
#include <string>

namespace brev {

class CIni;

// TRUE when a program of that name can be started (found along PATH).
using IsInstalledFn = std::function<bool(const std::string& program)>;
bool IsOnPath(const std::string& program);

// The command line a double click runs: [Settings] Mixer Name when "Use
// Custom Mixer" is 1 and the name is set and not the old default; else the
// first desktop mixer installed; empty when there is none.
std::string MixerCommandLine(const CIni& settings, const IsInstalledFn& isInstalled);
std::string DesktopMixerCommandLine(const IsInstalledFn& isInstalled);

// Said when no mixer can be found, naming what to install.
inline constexpr char kNoDesktopMixerText[] =
    "Could not find 'Mixer File'.\nPlease make sure you provide right to mixer.\n\n"
    "No desktop mixer is installed: install pavucontrol (or pavucontrol-qt), or choose a custom mixer on the "
    "Sound page of the settings.";
inline constexpr char kNoDesktopMixerShort[] = "No mixer installed: install pavucontrol";

}  // namespace brev
