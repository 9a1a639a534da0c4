#pragma once
// The meters program's words and numbers: its menu, its messages, its timer.

#include "platform/win/types.h"

namespace brev::meters {

// Context menu commands.
inline constexpr UINT ID_METERS_TITLE = 32778;
inline constexpr UINT ID_STAY_ON_TOP = 32777;
inline constexpr UINT ID_LOCK_POSITION = 32775;
inline constexpr UINT ID_STICK_TASKBAR = 32772;
inline constexpr UINT ID_FADE_WHEN_SILENT = 32780;
inline constexpr UINT ID_STEREO_CHANNELS = 32782;
inline constexpr UINT ID_PEAK_OUTPUT = 32783;
inline constexpr UINT ID_CHANGE_SKIN = 32773;
inline constexpr UINT ID_CLOSE = 32771;

inline constexpr char kMenuTitle[] = "Brev Meters v1.0";
inline constexpr char kMenuStayOnTop[] = "Stay on TOP";
inline constexpr char kMenuLockPosition[] = "Lock Position";
inline constexpr char kMenuStickTaskbar[] = "Stick with Taskbar";
inline constexpr char kMenuAutoHide[] = "Auto Hide/Show";
inline constexpr char kMenuFadeWhenSilent[] = "Fade out when nothing Plays";
inline constexpr char kMenuVisualType[] = "Visual Type";
inline constexpr char kMenuStereo[] = "Stereo Channels";
inline constexpr char kMenuPeakOutput[] = "Peak Output Channels";
inline constexpr char kMenuChangeSkin[] = "Change Skin...";
inline constexpr char kMenuClose[] = "Close";

inline constexpr char kNotVistaText[] = "This version of Brev Meters is only for Windows Vista and above.\n\nNow Exiting.";
inline constexpr char kNoAudioText[] =
    "Unable to Initialize Systems Audio Control.\nPlease contact system provider.\n\nNow Exiting..";

// Exit statuses: the meters ran (or another copy was brought forward), the
// system is refused, there is no meter skin to show.
inline constexpr int kExitDone = 0;
inline constexpr int kExitRefused = 1;
inline constexpr int kExitNoSkin = 2;

// The sampling cycle: one timer of the main window, every 50 ms.
inline constexpr UINT_PTR TIMER_METER_CYCLE = 1;
inline constexpr UINT kMeterCycleMs = 50;
// While the meters are dragged their place is written at most this often,
// and once more where the drag ends: a crash mid-drag loses at most this
// much of the movement, and a long drag costs two writes a second, not one
// per motion event.
inline constexpr UINT_PTR TIMER_SAVE_PLACE = 2;
inline constexpr UINT kSavePlaceMs = 500;
// Posted to the main window from the sound server's thread when something
// starts playing, so a cycle resting in silence starts again.
inline constexpr UINT WM_METERS_PLAYING = WM_APP + 0x220;

}  // namespace brev::meters
