#pragma once
// An OSD host for tests: a skin file of the test's choosing and plain values.

#include "agent/osd/osd_host.h"
#include "common/ini/ini.h"

namespace brev {

class FakeOsdHost final : public IOsdHost {
public:
    [[nodiscard]] const CIni& Skin() const override { return skin; }
    [[nodiscard]] FadeSettings Fade() const override { return fade; }
    [[nodiscard]] int SetWinPos() const override { return setWinPos; }

    CIni skin;
    FadeSettings fade;
    int setWinPos = settings::agent_default::kSetWinPos;
};

}  // namespace brev
