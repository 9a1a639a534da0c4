#pragma once
// Everything BrevVolume reaches outside itself, handed in at start: the
// real desktop from main(), fakes from the unit tests.

#include <functional>
#include <optional>
#include <string>

#include "common/paths/suite_paths.h"
#include "platform/audio/backends.h"
#include "platform/win/types.h"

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
    // Where the desktop said the tray icon was clicked (the agent passes it
    // on the command line): the pointer, where it cannot be read.
    std::optional<POINT> clickPoint = std::nullopt;
};

// The click point of a command line "BrevVolume X Y"; nothing for any other.
[[nodiscard]] std::optional<POINT> ClickPointOf(int argc, const char* const* argv);

}  // namespace brev
