#pragma once
// The agent's fixed texts, menu and message numbers.

#include "platform/win/types.h"

namespace brev::agent {

inline constexpr UINT WM_TRAY_CALLBACK = 0x510;
inline constexpr UINT kTrayIconId = 0;

// The tray tooltip: head, the suite's version ("3.0"), tail.
inline constexpr char kTrayTooltipHead[] = "     Brevilune v";
inline constexpr char kTrayTooltipTail[] = "\n[Double Click for Mixer]";

// Tray menu commands, in menu order.
inline constexpr UINT ID_CHANGE_SKIN = 32782;
inline constexpr UINT ID_CONFIGURE = 32775;
inline constexpr UINT ID_ABOUT = 32783;
inline constexpr UINT ID_SHOW_METERS = 32779;
inline constexpr UINT ID_SHOW_MIXER = 32780;
inline constexpr UINT ID_EXIT = 32774;

inline constexpr char kMenuChangeSkin[] = "Change Skin...";
inline constexpr char kMenuConfigure[] = "Configure Brev...";
inline constexpr char kMenuAbout[] = "About Brev...";
inline constexpr char kMenuShowMeters[] = "Show Brev Meters";
inline constexpr char kMenuShowMixer[] = "Show Mixer";
inline constexpr char kMenuExit[] = "E&xit Brevilune.";

inline constexpr char kNotNtText[] = "This version of Brevilune is only for Windows XP/Vista and above.\n\nNow Exiting.";
inline constexpr char kAudioFailedText[] =
    "Unable to Initialize Systems Audio Control.\nPlease contact system provider.\n\nNow Exiting..";
// Other programs reach the agent through a socket; without one they never
// could, so the agent says why (the folder or socket and what is wrong).
inline constexpr char kCannotListenText[] = "Brevilune cannot receive messages from its other programs.\n\n";
inline constexpr char kCannotListenEnd[] = "\n\nNow Exiting..";
// Said once, on standard error and (on a desktop) in a box, when the
// settings file's folder cannot be made or written; the reason goes between.
inline constexpr char kSettingsUnsavedHead[] = "Brevilune cannot save its settings: ";
inline constexpr char kSettingsUnsavedTail[] =
    ".\n\nThe popups show the first skin with the default settings, and changes are lost when Brevilune ends.";
inline constexpr char kNoMixerText[] = "Could not find 'Mixer File'.\nPlease make sure you provide right to mixer.";
inline constexpr char kNoSettingsText[] =
    "Could not find 'BrevSettings.exe' in installation folder.\nRe-Install or obtain new copy of Brevilune.";
inline constexpr char kNoMetersText[] =
    "Could not find 'BrevMeters.exe' in installation folder.\nRe-Install or obtain new copy of Brevilune.";

// Standard error, once, where the desktop gives programs no global keys
// (a Wayland session) and some hotkey is set.
inline constexpr char kNoGlobalHotKeysText[] =
    "Brev: this desktop gives programs no global keys, so the hotkeys set in BrevSettings cannot work here: "
    "bind the keys in the desktop's own keyboard settings to the command BrevVolCtrl -KEY NAME (NAME: VOLUP, "
    "VOLDN, MUTE, BRIGHTUP, BRIGHTDN, BRIGHTDEF, POWERDOWN, CD1 to CD5; the README shows how)\n";

// The companions' program files on this platform: no extension.
inline constexpr char kSettingsProgram[] = "/BrevSettings";
inline constexpr char kMetersProgram[] = "BrevMeters";

}  // namespace brev::agent
