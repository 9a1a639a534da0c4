/*
 * Stores the new status even when nobody watches, so later reads still see it.
 */
#include "platform/power/fake_power_status.h"

#include "platform/window/wnd.h"

namespace brev {

BOOL FakePowerStatus::Change(const SYSTEM_POWER_STATUS& s) {
    status = s;
    if (!m_hwnd) return FALSE;
    return PostMessage(m_hwnd, WM_POWERBROADCAST, PBT_APMPOWERSTATUSCHANGE, 0);
}

}  // namespace brev
