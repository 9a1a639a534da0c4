#pragma once
// The two colour families of the shipped art. Agent skins, meter skins and the
// settings artwork draw from these, so each family looks the same everywhere.

#include "skins/generator/art.h"

#include <QColor>
#include <QPointF>

namespace brev::skingen::palette {

// Graphite glass lit in cyan.
namespace nocturne {
inline const QColor kPanelTop{48, 54, 63, 236};
inline const QColor kPanelBottom{22, 25, 31, 246};
inline const QColor kEdge{6, 8, 11, 210};
inline const QColor kRim{255, 255, 255, 48};
inline const QColor kShadow{0, 0, 0, 150};
inline const QColor kSheen{255, 255, 255, 16};
inline const QColor kCyan{52, 214, 240};
inline const QColor kCyanDeep{0, 132, 176};
inline const QColor kIce{214, 250, 255};
inline const QColor kSun{255, 208, 112};
inline const QColor kSunDeep{232, 146, 46};
inline const QColor kText{232, 244, 248};
inline const QColor kTextDim{138, 154, 168};
inline const QColor kWell{12, 15, 19, 235};
inline const QColor kTrough{9, 11, 14, 230};
inline const QColor kTroughShadow{0, 0, 0, 170};
inline const QColor kTroughLip{255, 255, 255, 34};
inline const QColor kAlert{255, 92, 110};
inline const QColor kGood{84, 232, 156};
inline const QColor kWallTop{38, 52, 86};
inline const QColor kWallBottom{12, 16, 28};

// Every panel of the family differs only in how far it floats above the desktop.
inline PanelStyle panelStyle(int shadowBlur, QPointF shadowOffset)
{
    return {kPanelTop, kPanelBottom, kEdge, kRim, kShadow, shadowBlur, shadowOffset, kSheen};
}
} // namespace nocturne

// Frosted white warmed by amber.
namespace daybreak {
inline const QColor kPanelTop{253, 252, 249, 228};
inline const QColor kPanelBottom{238, 233, 225, 222};
inline const QColor kEdge{122, 100, 70, 80};
inline const QColor kRim{255, 255, 255, 235};
inline const QColor kShadow{48, 32, 12, 96};
inline const QColor kSheen{255, 255, 255, 80};
inline const QColor kAmber{246, 164, 58};
inline const QColor kAmberDeep{212, 104, 22};
inline const QColor kAmberLight{255, 212, 142};
inline const QColor kHoney{255, 240, 208};
inline const QColor kCoral{226, 82, 58};
inline const QColor kInk{58, 48, 38};
inline const QColor kInkDim{138, 122, 102};
inline const QColor kTroughFill{216, 207, 192, 210};
inline const QColor kTroughShadow{96, 72, 40, 80};
inline const QColor kTroughLip{255, 255, 255, 220};
inline const QColor kAlert{222, 74, 52};
inline const QColor kGood{78, 166, 90};
inline const QColor kWallTop{92, 138, 196};
inline const QColor kWallBottom{238, 184, 140};

inline PanelStyle panelStyle(int shadowBlur, QPointF shadowOffset)
{
    return {kPanelTop, kPanelBottom, kEdge, kRim, kShadow, shadowBlur, shadowOffset, kSheen};
}
} // namespace daybreak

} // namespace brev::skingen::palette
