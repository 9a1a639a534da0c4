/*
 * Geometry helpers that every IScreen backend shares, plus the fixed desktop for tests. Rectangles
 * are half-open, with right and bottom exclusive, as IsRectEmpty and PtInRect treat them. A
 * monitor's panels come from its reported list or, when that is empty, from the strips between the
 * monitor and its work area (PanelsOf). PanelInsets turns those panels into a depth per edge,
 * which ClearOfPanels and FakeScreen::Monitor subtract from the monitor, and TaskbarPanel picks
 * one panel for IScreen::PanelRect. The device/logical conversions scale extents about a monitor's
 * top-left corner.
 */
#include "platform/screen/screen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace brev {

namespace {

// Widened to 64 bits before multiplying; an empty rectangle counts as 0, so it never outranks a
// real panel.
std::int64_t Area(const RECT& r) {
    return IsRectEmpty(r) ? 0 : static_cast<std::int64_t>(r.right - r.left) * (r.bottom - r.top);
}

// The largest of `panels` for which `keep` holds, preferring the one under
// the notification area's centre; empty when none qualifies.
template <class Keep>
RECT PickPanel(const std::vector<RECT>& panels, const std::optional<RECT>& tray, Keep keep) {
    // `best` starts empty with area 0, so only a kept panel of positive area replaces it, and the
    // strict comparison keeps the earlier of two equal panels.
    RECT best{};
    for (const RECT& p : panels) {
        if (keep(p) && Area(p) > Area(best)) best = p;
    }
    // The tray test outranks size. With tray {1800,1040,1900,1080}, whose centre is (1850,1060),
    // the kept panel {0,1040,1920,1080} is returned even when a larger kept panel exists.
    if (tray && !IsRectEmpty(*tray)) {
        const POINT centre{(tray->left + tray->right) / 2, (tray->top + tray->bottom) / 2};
        for (const RECT& p : panels) {
            if (keep(p) && PtInRect(p, centre)) return p;
        }
    }
    return best;
}

}  // namespace

// Disjoint or merely touching rectangles give RECT{} rather than an inverted rectangle.
RECT IntersectRects(const RECT& a, const RECT& b) {
    const RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom)};
    return IsRectEmpty(r) ? RECT{} : r;
}

bool PtInRect(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// The order is top, bottom, left, right, and PanelStripBetween takes the first. Side strips
// overlap the top and bottom ones at the corners. For monitor {0,0,1920,1080} and work area
// {0,0,1920,1040} the result is the single strip {0,1040,1920,1080}. An empty work area yields no
// strips.
std::vector<RECT> PanelStripsBetween(const RECT& d, const RECT& w) {
    std::vector<RECT> strips;
    if (IsRectEmpty(w)) return strips;
    if (w.top > d.top) strips.push_back({d.left, d.top, d.right, w.top});
    if (w.bottom < d.bottom) strips.push_back({d.left, w.bottom, d.right, d.bottom});
    if (w.left > d.left) strips.push_back({d.left, d.top, w.left, d.bottom});
    if (w.right < d.right) strips.push_back({w.right, d.top, d.right, d.bottom});
    return strips;
}

namespace {

// A zero, negative, NaN or infinite ratio becomes 1, so neither conversion divides by zero.
double UsableRatio(double ratio) { return ratio > 0.0 && std::isfinite(ratio) ? ratio : 1.0; }

}  // namespace

// For {1920,0,3200,720} at ratio 1.5 the result is {1920,0,3840,1080}.
RECT MonitorInDevicePixels(const RECT& m, double ratio) {
    ratio = UsableRatio(ratio);
    return {m.left, m.top, m.left + static_cast<LONG>(std::lround((m.right - m.left) * ratio)),
            m.top + static_cast<LONG>(std::lround((m.bottom - m.top) * ratio))};
}

// The top-left rounds down and the bottom-right rounds up, so the logical rectangle covers every
// device pixel. For monitor {0,0,1920,1080} at ratio 2, device {3,2050,3840,2160} becomes
// {1,1025,1920,1080}.
RECT DeviceToLogical(const RECT& d, const RECT& m, double ratio) {
    ratio = UsableRatio(ratio);
    const auto down = [ratio](LONG origin, LONG v) { return origin + static_cast<LONG>(std::floor((v - origin) / ratio)); };
    const auto up = [ratio](LONG origin, LONG v) { return origin + static_cast<LONG>(std::ceil((v - origin) / ratio)); };
    return {down(m.left, d.left), down(m.top, d.top), up(m.left, d.right), up(m.top, d.bottom)};
}

RECT PanelStripBetween(const RECT& d, const RECT& w) {
    const auto strips = PanelStripsBetween(d, w);
    return strips.empty() ? RECT{} : strips.front();
}

// A square panel counts as wide, and an equal distance to both edges goes to Top or Left.
ScreenEdge PanelEdge(const RECT& m, const RECT& p) {
    if (p.right - p.left >= p.bottom - p.top) {
        return p.top - m.top <= m.bottom - p.bottom ? ScreenEdge::Top : ScreenEdge::Bottom;
    }
    return p.left - m.left <= m.right - p.right ? ScreenEdge::Left : ScreenEdge::Right;
}

// Each panel is first clipped to the monitor, so a panel elsewhere adds nothing. Each edge keeps
// the deepest reach rather than a sum, so overlapping panels count once. The panel
// {0,1040,1920,1080} on {0,0,1920,1080} gives bottom = 40.
EdgeInsets PanelInsets(const RECT& m, const std::vector<RECT>& panels) {
    EdgeInsets in;
    for (const RECT& raw : panels) {
        const RECT p = IntersectRects(raw, m);
        if (IsRectEmpty(p)) continue;
        switch (PanelEdge(m, p)) {
        case ScreenEdge::Top: in.top = std::max(in.top, p.bottom - m.top); break;
        case ScreenEdge::Bottom: in.bottom = std::max(in.bottom, m.bottom - p.top); break;
        case ScreenEdge::Left: in.left = std::max(in.left, p.right - m.left); break;
        case ScreenEdge::Right: in.right = std::max(in.right, m.right - p.left); break;
        }
    }
    return in;
}

// A reported list wins even when the work area also stops short.
std::vector<RECT> PanelsOf(const ScreenArea& s) {
    if (!s.panels.empty()) return s.panels;
    return PanelStripsBetween(s.rect, s.workArea);
}

// A panel that only touches the work area's border still reserves room, because half-open
// rectangles that touch do not intersect.
bool ReservesRoom(const ScreenArea& s, const RECT& panel) { return IsRectEmpty(IntersectRects(panel, s.workArea)); }

RECT ClearOfPanels(const ScreenArea& s) {
    const EdgeInsets in = PanelInsets(s.rect, PanelsOf(s));
    return {s.rect.left + in.left, s.rect.top + in.top, s.rect.right - in.right, s.rect.bottom - in.bottom};
}

// The second pass, over every panel, runs only when no panel reserves room.
RECT TaskbarPanel(const ScreenArea& s, const std::optional<RECT>& tray) {
    const std::vector<RECT> panels = PanelsOf(s);
    const RECT reserved = PickPanel(panels, tray, [&](const RECT& p) { return ReservesRoom(s, p); });
    if (!IsRectEmpty(reserved)) return reserved;
    return PickPanel(panels, tray, [](const RECT&) { return true; });
}

// When several monitors are marked primary, the first of them wins.
ScreenArea IScreen::Primary() const {
    const std::vector<ScreenArea> all = Screens();
    for (const ScreenArea& s : all) {
        if (s.primary) return s;
    }
    return all.empty() ? ScreenArea{} : all.front();
}

RECT IScreen::PanelRect() const { return TaskbarPanel(Primary(), TrayArea()); }

// The work area is derived from the panels, so every panel given here reserves room.
ScreenArea FakeScreen::Monitor(RECT rect, std::vector<RECT> panels, bool primary) {
    ScreenArea s;
    s.rect = rect;
    const EdgeInsets in = PanelInsets(rect, panels);
    s.workArea = {rect.left + in.left, rect.top + in.top, rect.right - in.right, rect.bottom - in.bottom};
    s.panels = std::move(panels);
    s.primary = primary;
    return s;
}

// The work area is kept as given, without being checked against the panel.
void FakeScreen::Set(RECT desktop, RECT workArea, RECT panel) {
    ScreenArea s;
    s.rect = desktop;
    s.workArea = workArea;
    if (!IsRectEmpty(panel)) s.panels.push_back(panel);
    s.primary = true;
    m_screens = {s};
}

// An edge outside 0–3 leaves the monitor with no panel and a work area that is the whole monitor.
FakeScreen FakeScreen::WithPanel(LONG width, LONG height, int edge, LONG thickness) {
    const RECT desktop{0, 0, width, height};
    RECT panel{};
    switch (edge) {
        case 0: panel = {0, height - thickness, width, height}; break;
        case 1: panel = {0, 0, thickness, height}; break;
        case 2: panel = {width - thickness, 0, width, height}; break;
        case 3: panel = {0, 0, width, thickness}; break;
        default: break;
    }
    FakeScreen screen;
    screen.SetScreens({Monitor(desktop, IsRectEmpty(panel) ? std::vector<RECT>{} : std::vector<RECT>{panel}, true)});
    return screen;
}

}  // namespace brev
