#pragma once
// The titles by which the programs find each other and every message number
// that crosses from one program to another. Both sides build these values
// in; none is registered at run time. All of them are posted, never sent.

#include "platform/win/types.h"

namespace brev {

inline constexpr const char* kAgentTitle = "Brev3.0";
inline constexpr const char* kSettingsTitle = "Brevilune Settings";
inline constexpr const char* kMetersTitle = "Brev Meters 1.0";
inline constexpr const char* kVolumeSliderTitle = "Brev_Volume";

inline constexpr UINT WM_AGENT_RELOAD = 0x8083;
inline constexpr UINT WM_AGENT_TOGGLE_METERS = 0x8480;
inline constexpr UINT WM_METERS_CLOSE = 0x8470;
inline constexpr UINT WM_AGENT_MUTE_CHANGED = 0x8490;
inline constexpr UINT WM_AGENT_VOLUME_UP = 0xC050;
inline constexpr UINT WM_AGENT_VOLUME_DOWN = 0xC055;
inline constexpr UINT WM_AGENT_MUTE = 0xC060;
inline constexpr UINT WM_AGENT_UNMUTE = 0xC065;
// A second volume slider asks the running one to come forward.
inline constexpr UINT WM_VOLUME_SLIDER_RAISE = 0x8500;
// Above 0xFFFF on purpose; they travel unchanged.
inline constexpr UINT WM_SETTINGS_SHOW_APPEARANCE = 0x11000;
inline constexpr UINT WM_SETTINGS_SHOW_ABOUT = 0x11010;
inline constexpr UINT WM_SETTINGS_SHOW_HOME = 0x11020;
// A second settings program asks the first one's window to come forward.
inline constexpr UINT WM_SETTINGS_COME_FORWARD = 0x11030;

}  // namespace brev
