/*
 * Checks for DPMS on every call and never keeps the result, so each call uses the server's current
 * state.
 */
#include "platform/power/display_blanking.h"

namespace brev {

void BlankMonitors(IDisplayBlanking& display) {
    if (!display.HasDpms()) {
        display.ActivateScreenSaver();
        return;
    }
    if (!display.DpmsEnabled()) display.EnableDpms();
    display.ForceDpmsOff();
}

}  // namespace brev
