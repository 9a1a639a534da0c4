#pragma once
// Turns the desktop's notion of icon activation into the mouse messages the
// owner expects. Desktops differ in what they report (some send a double
// click with no click before it), so the order is enforced here, once.

#include <vector>

#include "platform/win/types.h"

namespace brev {

enum class TrayActivation { Click, DoubleClick, Context, Other };

class TrayClickSequence {
public:
    // The mouse messages to deliver, in order, for one activation.
    std::vector<UINT> MessagesFor(TrayActivation activation);

private:
    bool m_clickPending = false;  // a click was delivered and no double click yet
};

}  // namespace brev
