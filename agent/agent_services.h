#pragma once
// Everything the agent reaches outside itself, handed in at start: the real
// desktop from main(), fakes from the unit tests.

#include <functional>
#include <string>

#include "common/brightness/brightness.h"
#include "common/mixer/desktop_mixer.h"
#include "common/paths/suite_paths.h"
#include "platform/audio/backends.h"

namespace brev {

class ITimerService;
class IPeerWindows;
class IMessageBox;
class IProgramLauncher;
class IWorkingSet;
class ILayerFactory;
class IScreen;
class IHotKeys;
class ITrayIcon;
class ISoundPlayer;
class IDeviceEvents;
class ICdDrives;
class IPowerStatus;
class IPowerActions;

struct AgentServices {
    ITimerService& timers;
    IPeerWindows& peers;
    IMessageBox& messageBox;
    IProgramLauncher& launcher;
    IWorkingSet& workingSet;
    ILayerFactory& layers;
    const IScreen& screen;
    IHotKeys& hotkeys;
    ITrayIcon& tray;
    ISoundPlayer& sounds;
    IDeviceEvents& devices;
    ICdDrives& cdDrives;
    BrightnessBackends brightness;  // gamma ramps, the panel's backlight, DDC/CI
    IPowerStatus& power;
    IPowerActions& powerActions;  // log-off, shutdown, sleep, monitor off
    std::function<audio::AudioBackends()> makeAudio;
    SuitePaths paths;           // the programs, the skins and Settings.ini
    std::string programName;    // caption of message boxes
    // Which desktop mixers are installed (the double click's choice).
    IsInstalledFn isInstalled = IsOnPath;
    // The volume slider's own connection to the sound device, made once
    // when the standing slider is built; empty: one more from makeAudio.
    std::function<audio::AudioBackends()> makeSliderAudio = {};
};

}  // namespace brev
