#pragma once
// The power line and the system battery, as GetSystemPowerStatus reports
// them, and WM_POWERBROADCAST when they change.

#include <memory>

#include "platform/win/types.h"

namespace brev {

struct SYSTEM_POWER_STATUS {
    BYTE ACLineStatus = 255;        // 0 off line, 1 on line, 255 unknown
    BYTE BatteryFlag = 255;         // bits below; 128 no system battery, 255 unknown
    BYTE BatteryLifePercent = 255;  // 0 to 100, 255 unknown
    BYTE SystemStatusFlag = 0;
    DWORD BatteryLifeTime = 0xFFFFFFFF;      // seconds left, or unknown
    DWORD BatteryFullLifeTime = 0xFFFFFFFF;  // unknown
    friend bool operator==(const SYSTEM_POWER_STATUS&, const SYSTEM_POWER_STATUS&) = default;
};

inline constexpr BYTE AC_LINE_OFFLINE = 0;
inline constexpr BYTE AC_LINE_ONLINE = 1;
inline constexpr BYTE AC_LINE_UNKNOWN = 255;
inline constexpr BYTE BATTERY_FLAG_HIGH = 1;
inline constexpr BYTE BATTERY_FLAG_LOW = 2;
inline constexpr BYTE BATTERY_FLAG_CRITICAL = 4;
inline constexpr BYTE BATTERY_FLAG_CHARGING = 8;
inline constexpr BYTE BATTERY_FLAG_NO_BATTERY = 128;
inline constexpr BYTE BATTERY_FLAG_UNKNOWN = 255;
inline constexpr BYTE BATTERY_PERCENTAGE_UNKNOWN = 255;

// wParam of WM_POWERBROADCAST: the power line or the battery changed.
inline constexpr WPARAM PBT_APMPOWERSTATUSCHANGE = 0x000A;

class IPowerStatus {
public:
    virtual ~IPowerStatus() = default;
    // What is known now; never waits for a service. Unknown fields (before
    // the first answer) read 255. Always TRUE.
    virtual BOOL GetSystemPowerStatus(SYSTEM_POWER_STATUS* status) = 0;
    // Every change of what GetSystemPowerStatus reports is posted to `hwnd`
    // as WM_POWERBROADCAST (PBT_APMPOWERSTATUSCHANGE, 0); nullptr stops.
    virtual void Watch(HWND hwnd) = 0;
};

// UPower's display device on the system bus; while UPower is absent (not
// installed, stopped, restarting) the kernel's /sys/class/power_supply, with
// its change events. Must be created on the user-interface thread of a
// running Qt application.
std::unique_ptr<IPowerStatus> CreateSystemPowerStatus();

}  // namespace brev
