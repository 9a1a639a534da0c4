#pragma once
// Device arrival and removal as WM_DEVICECHANGE messages.
//
// A watched window gets one posted WM_DEVICECHANGE per notice: wParam is the
// event (DBT_DEVICEARRIVAL, DBT_DEVICEREMOVECOMPLETE or the general change
// notice DBT_DEVNODES_CHANGED) and lParam the device type of the broadcast
// header (DBT_DEVTYP_*) itself, not a pointer to a header: a posted message
// cannot carry memory, and the type is all a receiver reads of it. The
// general change notice names no device and carries 0.

#include <memory>

#include "platform/win/types.h"

namespace brev {

// Events (wParam).
inline constexpr UINT DBT_DEVNODES_CHANGED = 0x0007;
inline constexpr UINT DBT_DEVICEARRIVAL = 0x8000;
inline constexpr UINT DBT_DEVICEREMOVECOMPLETE = 0x8004;

// Device types (lParam).
inline constexpr DWORD DBT_DEVTYP_OEM = 0;
inline constexpr DWORD DBT_DEVTYP_DEVNODE = 1;
inline constexpr DWORD DBT_DEVTYP_VOLUME = 2;
inline constexpr DWORD DBT_DEVTYP_PORT = 3;
inline constexpr DWORD DBT_DEVTYP_NET = 4;
inline constexpr DWORD DBT_DEVTYP_DEVICEINTERFACE = 5;
inline constexpr DWORD DBT_DEVTYP_HANDLE = 6;

struct DeviceNotice {
    UINT event = DBT_DEVNODES_CHANGED;
    DWORD deviceType = DBT_DEVTYP_OEM;
    friend bool operator==(const DeviceNotice&, const DeviceNotice&) = default;
};

class IDeviceEvents {
public:
    virtual ~IDeviceEvents() = default;
    // Every notice from now on is posted to `hwnd`; nullptr stops them.
    virtual void Watch(HWND hwnd) = 0;
};

// The kernel's device events through libudev, read in the Qt event loop of
// the calling (user-interface) thread. Where no monitor can be opened the
// service never reports anything.
std::unique_ptr<IDeviceEvents> CreateUdevDeviceEvents();

}  // namespace brev
