#pragma once
// Everything BrevVolume reaches outside itself, handed in at start: the
// real desktop from main(), fakes from the unit tests.

#include <functional>
#include <string>

#include "common/paths/suite_paths.h"
#include "platform/audio/backends.h"

namespace brev {

class ITimerService;
class IPeerWindows;
class IMessageBox;
class ILayerFactory;
class IScreen;

struct SliderServices {
    ITimerService& timers;
    IPeerWindows& peers;
    IMessageBox& messageBox;
    ILayerFactory& layers;
    const IScreen& screen;
    std::function<audio::AudioBackends()> makeAudio;
    SuitePaths paths;           // the programs, the skins and Settings.ini
    std::string programName;    // caption of message boxes
};

}  // namespace brev
