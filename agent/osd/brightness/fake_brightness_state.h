#pragma once
// Brightness state for tests: a plain value and a settings file of the
// test's choosing (none by default, so every key reads its default).

#include "agent/osd/brightness/brightness_state.h"
#include "common/ini/ini.h"

namespace brev {

class FakeBrightnessState final : public IBrightnessState {
public:
    [[nodiscard]] int BrightnessShown() const override { return brightness; }
    [[nodiscard]] const CIni& Settings() const override { return settings; }

    int brightness = 0;
    CIni settings;
};

}  // namespace brev
