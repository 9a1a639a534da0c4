#pragma once
// What the settings program is built on: the desktop's services in main(),
// fakes in the unit tests.

#include <functional>
#include <string>
#include <vector>

#include "common/brightness/brightness.h"
#include "common/mixer/desktop_mixer.h"
#include "common/paths/suite_paths.h"

namespace brev {

class IAutoStart;
class ICompositor;
class IHotKeys;
class IMessageBox;
class IPeerWindows;
class IProgramLauncher;
class ITimerService;
class IUrlOpener;

struct SettingsServices {
    ITimerService& timers;
    IPeerWindows& peers;
    IMessageBox& messageBox;
    IUrlOpener& urls;
    const ICompositor& compositor;
    IAutoStart& autoStart;
    IProgramLauncher& launcher;
    BrightnessBackends brightness;  // the brightness preview, by the agent's method
    // Global hotkeys, to tell whether another program holds a combination;
    // none where the desktop has no global hotkeys.
    IHotKeys* hotkeys;
    IsInstalledFn isInstalled;
    SuitePaths paths;           // the programs, Resources/, the skins and Settings.ini
    std::string programName;    // caption of message boxes
    // The optical drives present now, as the agent finds them at its start
    // (platform/cdrom), for the CD/DVD page's rows.
    std::function<std::vector<std::string>()> opticalDrives;
};

}  // namespace brev
