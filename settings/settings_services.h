#pragma once
// What the settings program is built on: the desktop's services in main(),
// fakes in the unit tests.

#include <string>

#include "common/paths/suite_paths.h"

namespace brev {

class IAutoStart;
class ICompositor;
class IMessageBox;
class IPeerWindows;
class ITimerService;
class IUrlOpener;

struct SettingsServices {
    ITimerService& timers;
    IPeerWindows& peers;
    IMessageBox& messageBox;
    IUrlOpener& urls;
    const ICompositor& compositor;
    IAutoStart& autoStart;
    SuitePaths paths;           // the programs, Resources/, the skins and Settings.ini
    std::string programName;    // caption of message boxes
};

}  // namespace brev
