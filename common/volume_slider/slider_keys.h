#pragma once
// The volume slider's sections of the agent's skin file, its fixed texts,
// its window's timers and its exit statuses.

#include "platform/win/types.h"

namespace brev::slider {

inline constexpr char kSectionBack[] = "Volumebar_back";
inline constexpr char kSectionTrack[] = "Volumebar_track";
inline constexpr char kSectionTick[] = "Volumebar_tick";

inline constexpr char kImage[] = "Image";
inline constexpr char kVertical[] = "Vertical";
inline constexpr char kImageActive[] = "ImageActive";
inline constexpr char kImageNormal[] = "ImageNormal";
inline constexpr char kPosX[] = "pos_x";
inline constexpr char kPosY[] = "pos_y";
inline constexpr char kMaxX[] = "max_x";
inline constexpr char kMaxY[] = "max_y";

// The thumb's margins when the skin names none; the track's offset is 0.
inline constexpr int kDefaultTickMargin = 20;

// The slider control in the slider window, and the colour its window and
// its thumb treat as see-through.
inline constexpr int kSliderControlId = 1005;
inline constexpr COLORREF kColorKey = RGB(0xFF, 0x00, 0xFF);

// The slider window's own display cycle.
inline constexpr UINT_PTR TIMER_SLIDER_APPEAR = 0x400010;
inline constexpr UINT_PTR TIMER_SLIDER_HOLD = 0x400030;
inline constexpr UINT_PTR TIMER_SLIDER_FADE = 0x400020;

inline constexpr char kNotNtText[] = "This version of Brevilune is only for Windows XP/Vista and above.\n\nNow Exiting.";

// How the process ends.
inline constexpr int kExitDone = 0;         // faded out
inline constexpr int kExitRefused = 1;      // another copy runs, or the system is refused
inline constexpr int kExitNoImage = 2;      // no skin, or its background or track picture is missing
inline constexpr int kExitNoAudio = 3;      // the volume control could not start
inline constexpr int kExitNoWayToShow = 4;  // the desktop lets no window stand at the pointer

}  // namespace brev::slider
