/*
 * Decides from [Settings] whether the hardware display reports a device event; in the per-type
 * mode, HardwareKeyOf maps the device type to the key that must read 1.
 */
#include "agent/device_filter.h"

#include "common/ini/ini.h"
#include "common/settings/settings.h"
#include "platform/devices/device_events.h"

namespace brev::agent {

const char* HardwareKeyOf(DWORD deviceType) {
    switch (deviceType) {
        case DBT_DEVTYP_OEM:
        case DBT_DEVTYP_PORT:
        case DBT_DEVTYP_DEVICEINTERFACE:
        // Four device types share the Com key, so that one setting covers all four.
        case DBT_DEVTYP_HANDLE: return settings::kHardwareCom;
        case DBT_DEVTYP_VOLUME: return settings::kHardwareMedia;
        case DBT_DEVTYP_NET: return settings::kHardwareNet;
        default: return nullptr;
    }
}

bool DeviceChangeShows(const CIni& settings, UINT event, DWORD deviceType) {
    using namespace settings;
    const int all = settings.ReadInt(kSectionSettings, kHardwareAll, agent_default::kHardwareAll);
    if (all == 0) {
        if (event != DBT_DEVICEARRIVAL && event != DBT_DEVICEREMOVECOMPLETE) return false;
        const char* key = HardwareKeyOf(deviceType);
        // Each of the three keys defaults to 0.
        return key && settings.ReadInt(kSectionSettings, key, 0) == 1;
    }
    // For example, Hardware_All 2 gives false for every event, and 1 gives false for an arrival
    // but true for a completed removal.
    return all == 1 && event != DBT_DEVICEARRIVAL;
}

}  // namespace brev::agent
