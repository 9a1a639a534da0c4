#pragma once
// The fakes the battery, CD/DVD and hardware popups need, wired together,
// with the skin folder of the shared popup rig and a Brev.INI beside it.

#include <string>

#include "agent/osd/devices/fake_device_state.h"
#include "tests/support/popup/osd_rig.h"

namespace brev::test {

struct DeviceRig : OsdRig<FakeDeviceState> {
    DeviceRig() { state.profile.SetFilePath(dir.file("Brev.INI").c_str()); }

    void WriteProfile(const std::string& text) const { WriteFile(dir.file("Brev.INI"), text); }
};

}  // namespace brev::test
