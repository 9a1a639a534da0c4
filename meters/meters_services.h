#pragma once
// Everything the meters program reaches outside itself, handed in at start:
// the real desktop from main(), fakes from the unit tests.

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
class IPopupMenus;
class CWnd;

namespace meters {

// Runs the skin chooser modally over `parent`; IDOK when a skin was chosen
// (the chooser has then written the settings and pointed the meter skin
// store at it).
using SkinChooser = std::function<int(CWnd& parent)>;

struct MetersServices {
    ITimerService& timers;
    IPeerWindows& peers;
    IMessageBox& messageBox;
    ILayerFactory& layers;
    const IScreen& screen;
    IPopupMenus& menus;
    std::function<audio::AudioBackends()> makeAudio;
    SuitePaths paths;           // the programs, the meter skins and Settings.ini
    std::string programName;    // caption of message boxes
    SkinChooser chooseSkin;     // none: "Change Skin..." is greyed
};

}  // namespace meters
}  // namespace brev
