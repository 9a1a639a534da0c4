#pragma once
// Which device events the hardware display reports, by [Settings]
// Hardware_All and the per-type keys.

#include "platform/win/types.h"

namespace brev {
class CIni;
}

namespace brev::agent {

// Hardware_All 0: arrivals and completed removals of a device type whose key
// (Hardware_Media, Hardware_Net or Hardware_Com) is 1; DEVNODE and unknown
// types never. Hardware_All 1: every event but an arrival, whatever the
// device. Any other value: nothing.
[[nodiscard]] bool DeviceChangeShows(const CIni& settings, UINT event, DWORD deviceType);

// The [Settings] key of a device type; nullptr for DEVNODE and unknown types.
[[nodiscard]] const char* HardwareKeyOf(DWORD deviceType);

}  // namespace brev::agent
