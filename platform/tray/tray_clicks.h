#pragma once
// Turns what the desktop reports about the icon into the mouse messages the
// owner expects. Desktops differ in what they report (some send a double
// click with no click before it, some a wheel in fractions of a notch), so
// the order and the units are settled here, once, for every backend.

#include <vector>

#include "platform/win/types.h"

namespace brev {

enum class TrayActivation { Click, DoubleClick, Context, Middle, Other };

class TrayClickSequence {
public:
    // The mouse messages to deliver, in order, for one activation.
    std::vector<UINT> MessagesFor(TrayActivation activation);

private:
    bool m_clickPending = false;  // a click was delivered and no double click yet
};

// Adds up a wheel's turns into whole notches of WHEEL_DELTA; what is left
// over waits for the next turn in the same direction.
class TrayWheel {
public:
    // The whole notches `delta` completes: positive away from the user.
    int NotchesFor(int delta);

private:
    int m_rest = 0;
};

// The callback's lParam for one mouse message: the message in the low word
// and, for WM_MOUSEWHEEL, the signed wheel delta in the high word.
[[nodiscard]] LPARAM TrayCallbackLParam(UINT mouse, int wheelDelta = 0);
// The wheel delta of such an lParam.
[[nodiscard]] int TrayWheelDelta(LPARAM lParam);

}  // namespace brev
