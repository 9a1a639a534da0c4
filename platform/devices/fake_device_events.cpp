/*
 * Posts a test's notice to the watched window, the device type in lParam, as the udev service
 * does.
 */
#include "platform/devices/fake_device_events.h"

#include "platform/window/wnd.h"

namespace brev {

BOOL FakeDeviceEvents::Raise(UINT event, DWORD deviceType) {
    if (!m_hwnd) return FALSE;
    return PostMessage(m_hwnd, WM_DEVICECHANGE, event, static_cast<LPARAM>(deviceType));
}

}  // namespace brev
