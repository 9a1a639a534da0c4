#pragma once
// Device events for unit tests: the test raises a notice by hand and it is
// posted to the watched window as the real service would post it.

#include "platform/devices/device_events.h"

namespace brev {

class FakeDeviceEvents final : public IDeviceEvents {
public:
    void Watch(HWND hwnd) override { m_hwnd = hwnd; }
    // FALSE when no window watches.
    BOOL Raise(UINT event, DWORD deviceType);
    [[nodiscard]] HWND Watcher() const { return m_hwnd; }

private:
    HWND m_hwnd = nullptr;
};

}  // namespace brev
