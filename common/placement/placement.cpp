/*
 * Works out where popups go on a multi-monitor desktop, using monitors, pointer, focused window
 * and tray area read through IScreen. A monitor is picked by choice, by point (nearest by squared
 * distance) or by rectangle (largest overlap, falling back to its centre point). A position word
 * then becomes a corner of the area the panels leave free, or the monitor's centre. Offsets are
 * added to that place, or used alone as desktop coordinates. Pointer popups and taskbar-stuck
 * windows use the same monitor lookup. Each result except offset-based ones is clamped into the
 * monitor by KeepInside.
 */
#include "common/placement/placement.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <vector>

namespace brev {

namespace {

// Tests three exact spellings; no case folding, so "Topleft" matches nothing.
bool IsOneOf(std::string_view word, const char* a, const char* b, const char* c) {
    return word == a || word == b || word == c;
}

using Place = PopupPlace;

}  // namespace

// Exact words only: the capitals of the bottom corners are spelt with three
// T, and the two-T capitals name no place.
PopupPlace PlaceOfWord(std::string_view word) {
    if (IsOneOf(word, "Center", "CENTER", "center")) return Place::Center;
    if (IsOneOf(word, "TopLeft", "TOPLEFT", "topleft")) return Place::TopLeft;
    if (IsOneOf(word, "TopRight", "TOPRIGHT", "topright")) return Place::TopRight;
    if (IsOneOf(word, "BottomLeft", "BOTTTOMLEFT", "bottomleft")) return Place::BottomLeft;
    if (IsOneOf(word, "BottomRight", "BOTTTOMRIGHT", "bottomright")) return Place::BottomRight;
    return Place::None;
}

namespace {

// Unequal lengths fail at once; each pair of characters is compared after tolower, cast to
// unsigned char so that negative chars stay valid input.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Widened to 64 bits before multiplying, so two large spans cannot overflow LONG.
std::int64_t Area(const RECT& r) {
    return IsRectEmpty(r) ? 0 : static_cast<std::int64_t>(r.right - r.left) * (r.bottom - r.top);
}

// Squared distance from a point to the nearest point of a rectangle.
std::int64_t DistanceSquared(const RECT& r, POINT p) {
    // right and bottom are exclusive: for a rect spanning x 0..1920, p.x 1920 gives dx 1, while
    // p.x 1919 gives 0.
    const std::int64_t dx = p.x < r.left ? r.left - p.x : (p.x >= r.right ? p.x - r.right + 1 : 0);
    const std::int64_t dy = p.y < r.top ? r.top - p.y : (p.y >= r.bottom ? p.y - r.bottom + 1 : 0);
    return dx * dx + dy * dy;
}

// `start` moved so that a span of `length` stays within [low, high); a span
// longer than the room is pinned to `low`.
LONG Keep(LONG start, int length, LONG low, LONG high) { return std::max(low, std::min(start, high - length)); }

// An empty monitor rectangle gives nothing to clamp to, so the point is returned unchanged.
// Example: x 1900, width 300, monitor 0..1920 gives min(1900, 1620) = 1620.
POINT KeepInside(POINT p, PopupSize size, const RECT& r) {
    if (IsRectEmpty(r)) return p;
    return {Keep(p.x, size.width, r.left, r.right), Keep(p.y, size.height, r.top, r.bottom)};
}

TaskbarEdge FromScreenEdge(ScreenEdge e) {
    switch (e) {
    case ScreenEdge::Left: return TaskbarEdge::Left;
    case ScreenEdge::Right: return TaskbarEdge::Right;
    case ScreenEdge::Top: return TaskbarEdge::Top;
    case ScreenEdge::Bottom: break;
    }
    return TaskbarEdge::Bottom;
}

}  // namespace

// Empty, "Primary" and unknown words all fall through to Primary.
ScreenChoice ParseScreenChoice(std::string_view word) {
    if (EqualsIgnoringCase(word, "Pointer")) return ScreenChoice::Pointer;
    if (EqualsIgnoringCase(word, "Active")) return ScreenChoice::Active;
    return ScreenChoice::Primary;
}

ScreenArea ScreenAt(const IScreen& screen, POINT point) {
    const std::vector<ScreenArea> all = screen.Screens();
    const ScreenArea* nearest = nullptr;
    std::int64_t best = std::numeric_limits<std::int64_t>::max();
    // The strict < keeps the first monitor on a tie. A point inside a monitor scores 0. With no
    // monitors the result is a default ScreenArea.
    for (const ScreenArea& s : all) {
        const std::int64_t d = DistanceSquared(s.rect, point);
        if (d < best) {
            best = d;
            nearest = &s;
        }
    }
    return nearest ? *nearest : ScreenArea{};
}

ScreenArea ScreenOf(const IScreen& screen, const RECT& rect) {
    const std::vector<ScreenArea> all = screen.Screens();
    const ScreenArea* most = nullptr;
    std::int64_t best = 0;
    // `best` starts at 0, so only a positive overlap counts. The first monitor wins a tie.
    for (const ScreenArea& s : all) {
        const std::int64_t a = Area(IntersectRects(s.rect, rect));
        if (a > best) {
            best = a;
            most = &s;
        }
    }
    if (most) return *most;
    // With no overlap, the monitor nearest the rect's centre is used, e.g. {100,100,300,200} gives
    // the point (200,150).
    return ScreenAt(screen, {rect.left + (rect.right - rect.left) / 2, rect.top + (rect.bottom - rect.top) / 2});
}

ScreenArea ChooseScreen(const IScreen& screen, ScreenChoice choice) {
    switch (choice) {
    case ScreenChoice::Pointer:
        // Each choice falls back to the primary monitor when IScreen cannot supply the pointer or
        // the window.
        if (const auto p = screen.PointerPos()) return ScreenAt(screen, *p);
        break;
    case ScreenChoice::Active:
        if (const auto r = screen.ActiveWindowRect()) return ScreenOf(screen, *r);
        break;
    case ScreenChoice::Primary: break;
    }
    return screen.Primary();
}

TaskbarEdge GetTaskbarEdge(const ScreenArea& area, const std::optional<RECT>& tray) {
    const RECT taskbar = TaskbarPanel(area, tray);
    // An auto-hidden panel leaves the whole monitor to the work area: the
    // edge is then Bottom wherever the panel hides.
    if (IsRectEmpty(taskbar) || !ReservesRoom(area, taskbar)) return TaskbarEdge::Bottom;
    return FromScreenEdge(PanelEdge(area.rect, taskbar));
}

std::optional<POINT> CornerOf(const ScreenArea& area, std::string_view word, PopupSize size) {
    const RECT& s = area.rect;
    const RECT free = ClearOfPanels(area);
    const int w = size.width;
    const int h = size.height;
    POINT p;
    switch (PlaceOfWord(word)) {
    // The centre uses the whole monitor, not the free area. Example: monitor 0..1920 and w 301
    // give 960 - 150 = 810.
    case Place::Center: p = {(s.left + s.right) / 2 - w / 2, (s.top + s.bottom) / 2 - h / 2}; break;
    case Place::TopLeft: p = {free.left, free.top}; break;
    case Place::TopRight: p = {free.right - w, free.top}; break;
    case Place::BottomLeft: p = {free.left, free.bottom - h}; break;
    case Place::BottomRight: p = {free.right - w, free.bottom - h}; break;
    case Place::None: return std::nullopt;
    }
    return KeepInside(p, size, s);
}

POINT PlaceByWord(const IScreen& screen, ScreenChoice choice, std::string_view word, PopupSize size, int dx, int dy) {
    return PlaceByWord(ChooseScreen(screen, choice), word, size, dx, dy);
}

bool PlacesOnScreen(std::string_view word) { return word.empty() || PlaceOfWord(word) != Place::None; }

POINT PlaceByWord(const ScreenArea& area, std::string_view word, PopupSize size, int dx, int dy) {
    if (IsRectEmpty(area.rect)) return {dx, dy};
    // The offsets shift the corner after KeepInside has clamped it.
    if (const auto corner = CornerOf(area, word, size)) return {corner->x + dx, corner->y + dy};
    // The empty word anchors the offsets at the monitor's top-left, not at the desktop origin.
    if (word.empty()) return {area.rect.left + dx, area.rect.top + dy};
    return {dx, dy};
}

POINT PlaceAtPointer(const IScreen& screen, PopupSize size, POINT pointer) {
    const RECT s = ScreenAt(screen, pointer).rect;
    // Example: a 1080-pixel monitor gives third 360. A pointer 360 pixels or less below the top
    // puts the popup's top at the pointer; lower down, its bottom goes there. In both cases its
    // right edge goes to pointer.x.
    const LONG third = (s.bottom - s.top) / 3;
    const POINT p = pointer.y - s.top <= third ? POINT{pointer.x - size.width, pointer.y}
                                               : POINT{pointer.x - size.width, pointer.y - size.height};
    return KeepInside(p, size, s);
}

POINT StickToTaskbar(const IScreen& screen, PopupSize size, POINT wanted) {
    // The monitor is the one showing most of the window at its wanted position.
    const ScreenArea area = ScreenOf(screen, {wanted.x, wanted.y, wanted.x + size.width, wanted.y + size.height});
    const std::optional<RECT> tray = screen.TrayArea();
    const TaskbarEdge edge = GetTaskbarEdge(area, tray);
    RECT t = TaskbarPanel(area, tray);
    // A hidden panel on a side does not make a bottom taskbar.
    if (!IsRectEmpty(t) && FromScreenEdge(PanelEdge(area.rect, t)) != edge) t = {};
    POINT p = wanted;
    switch (edge) {
    case TaskbarEdge::Bottom: p.y = (IsRectEmpty(t) ? area.rect.bottom : t.top) - size.height; break;
    case TaskbarEdge::Top: p.y = t.bottom; break;
    case TaskbarEdge::Left: p.x = t.right; break;
    case TaskbarEdge::Right: p.x = t.left - size.width; break;
    }
    return KeepInside(p, size, area.rect);
}

}  // namespace brev
