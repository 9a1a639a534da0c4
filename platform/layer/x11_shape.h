#pragma once
// A layer window's cut as the X server's bounding shape, set on the native
// window directly rather than through QWidget::setMask. Qt clips every paint
// of a masked widget to its mask: a mask of many rectangles (an anti-aliased
// picture's edge, a bar of segments) sends the raster engine down its
// span-by-span path, onto its thread pool, and the flush into one upload per
// rectangle. With the cut known only to the server, Qt paints and uploads the
// whole rectangle and the server shows only the pixels inside the shape.

#include <QRegion>
#include <QWidget>

namespace brev {

// True when the application runs on X11 and its server has the SHAPE
// extension; otherwise the cut stays with Qt.
bool X11ShapeAvailable();

// Cuts `window` to `region`, given in the window's own pixels and brought to
// device pixels by `scale` (the window's device pixel ratio over the
// surface's); an empty region removes
// the cut. Sent without waiting for an answer.
void SetX11Shape(WId window, const QRegion& region, double scale = 1.0);

// The same for a window that is shown and drawn whole right after the cut:
// the server's Expose for the pixels a larger cut adds is not asked for,
// since that drawing covers them. A meter's rising frames would otherwise
// wake the program twice more for each (the X event reader, then the event
// loop), only to draw the same frame again. Exposures caused by anything
// else still come: the window's event mask is lowered for the cut alone.
void SetX11ShapeBeforeRedraw(WId window, const QRegion& region, double scale = 1.0);

}  // namespace brev
