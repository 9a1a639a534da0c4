#pragma once
// Where a popup stands: the rules every popup of every program shares.
//
// A popup always goes on one monitor, the one chosen by [Settings] Screen,
// and is worked out from that monitor's own rectangle, whatever its origin.
// The corners keep clear of every panel on it, and a popup never reaches
// past the monitor's edges.

#include <optional>
#include <string>
#include <string_view>

#include "platform/screen/screen.h"

namespace brev {

enum class TaskbarEdge { Bottom, Left, Right, Top };

// Which monitor the popups use: the primary one, the one under the mouse
// pointer, or the one showing the focused window.
enum class ScreenChoice { Primary, Pointer, Active };

// [Settings] Screen's words, in any letter case; anything else (and the empty
// default) is Primary.
[[nodiscard]] ScreenChoice ParseScreenChoice(std::string_view word);

// A popup's size in pixels.
struct PopupSize {
    int width = 0;
    int height = 0;
};

// The monitor holding `point`; when none does, the nearest one.
[[nodiscard]] ScreenArea ScreenAt(const IScreen& screen, POINT point);
// The monitor showing most of `rect`; when none shows any, the one nearest
// its centre.
[[nodiscard]] ScreenArea ScreenOf(const IScreen& screen, const RECT& rect);
// The monitor a choice names now; the primary one when the pointer or the
// focused window cannot be read.
[[nodiscard]] ScreenArea ChooseScreen(const IScreen& screen, ScreenChoice choice);

// The edge of the monitor's taskbar: with one panel, where the work area
// stops short (Bottom when it does not, as for an auto-hidden panel); with
// several, the edge of the one holding the notification area, else of the
// largest.
[[nodiscard]] TaskbarEdge GetTaskbarEdge(const ScreenArea& area, const std::optional<RECT>& tray);

// The places a position word names.
enum class PopupPlace { None, Center, TopLeft, TopRight, BottomLeft, BottomRight };
// The place of a position word as CornerOf reads it ("TopLeft", "TOPLEFT",
// "topleft", ...); None for the empty word and for any other.
[[nodiscard]] PopupPlace PlaceOfWord(std::string_view word);

// The top-left corner for a position word ("TopLeft", "TOPLEFT", "topleft",
// "TopRight", ..., "BottomLeft", "BOTTTOMLEFT", "bottomleft", ...,
// "Center"/"CENTER"/"center"); nothing for any other word. Corners sit at
// the corners of what the panels leave free; the centre is the monitor's.
// Either way the popup lies inside the monitor (pinned to its left and top
// edges when it is larger).
[[nodiscard]] std::optional<POINT> CornerOf(const ScreenArea& area, std::string_view word, PopupSize size);

// The popups' placement by a position word plus offsets: a named place on
// the chosen monitor; the empty word (no position chosen) is that monitor's
// top-left corner; any other word leaves the offsets as desktop coordinates,
// which is how a caller places a popup at an exact point ("None").
[[nodiscard]] POINT PlaceByWord(const ScreenArea& area, std::string_view word, PopupSize size, int dx, int dy);
[[nodiscard]] POINT PlaceByWord(const IScreen& screen, ScreenChoice choice, std::string_view word, PopupSize size,
                                int dx, int dy);
// Whether the word places a popup on a monitor (a position word or the empty
// word), rather than at its offsets alone.
[[nodiscard]] bool PlacesOnScreen(std::string_view word);

// A popup opened at the mouse pointer (the volume slider): in the top third
// of the pointer's monitor its top-right corner goes to the pointer,
// elsewhere its bottom-right corner; then it is kept inside that monitor.
[[nodiscard]] POINT PlaceAtPointer(const IScreen& screen, PopupSize size, POINT pointer);

// A window that stays against the taskbar of the monitor it is on (the
// meters' "stick to taskbar"), asked to move to `wanted`: with the taskbar at
// the bottom it stands on it, at the top just below it, on the left just
// right of it, on the right just left of it; the other coordinate keeps the
// wanted one, within the monitor. With no panel it stands on the monitor's
// bottom edge.
[[nodiscard]] POINT StickToTaskbar(const IScreen& screen, PopupSize size, POINT wanted);

}  // namespace brev
