#pragma once
// Messages every popup answers and the timers of its display cycle. The
// messages carry no value (wParam = lParam = 0): a popup reads what to show
// from its host when it gets them.

#include "platform/win/types.h"

namespace brev {

inline constexpr UINT WM_OSD_NOTIFY = WM_APP + 1;
inline constexpr UINT WM_OSD_RELOAD = WM_APP + 4;
inline constexpr UINT WM_OSD_MUTE = WM_APP + 110;
inline constexpr UINT WM_OSD_VOLUME = WM_APP + 111;
static_assert(WM_OSD_NOTIFY == 0x8001 && WM_OSD_RELOAD == 0x8004);
static_assert(WM_OSD_MUTE == 0x806E && WM_OSD_VOLUME == 0x806F);

inline constexpr UINT_PTR TIMER_FADE_IN = 16;
inline constexpr UINT_PTR TIMER_STAY = 48;
inline constexpr UINT_PTR TIMER_FADE_OUT = 32;
inline constexpr UINT_PTR TIMER_DOOR_CLOSE = 0x208040;

inline constexpr UINT kFadeTickMs = 10;
inline constexpr UINT kStayTickMs = 100;
inline constexpr UINT kDoorTickMs = 1000;

}  // namespace brev
