#pragma once
// The fakes the volume popups need, wired together, with the skin folder of
// the shared popup rig.

#include "agent/osd/volume/fake_volume_state.h"
#include "tests/support/popup/osd_rig.h"

namespace brev::test {

using VolumeRig = OsdRig<FakeVolumeState>;

// Records are made in creation order; the newest one belongs to the window
// created last.
inline FakeLayerRecord& NewestLayer(VolumeRig& rig) { return rig.Layer(); }

}  // namespace brev::test
