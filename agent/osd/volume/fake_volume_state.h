#pragma once
// Volume state for tests: plain values and a settings file of the test's
// choosing (none by default, so every key reads its default).

#include "agent/osd/volume/volume_state.h"
#include "common/ini/ini.h"

namespace brev {

class FakeVolumeState final : public IVolumeState {
public:
    [[nodiscard]] int CurrentVolume() const override { return volume; }
    [[nodiscard]] int CurrentPeak() const override { return peak; }
    [[nodiscard]] const CIni& Settings() const override { return settings; }

    int volume = 0;
    int peak = 0;
    CIni settings;
};

}  // namespace brev
