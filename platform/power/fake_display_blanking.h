#pragma once
// An X display for unit tests of blanking: with or without DPMS, with DPMS
// on or off, and every request recorded by name.

#include <string>
#include <vector>

#include "platform/power/display_blanking.h"

namespace brev {

class FakeDisplayBlanking final : public IDisplayBlanking {
public:
    bool HasDpms() override { return hasDpms; }
    bool DpmsEnabled() override { return dpmsEnabled; }
    void EnableDpms() override {
        dpmsEnabled = true;
        requests.emplace_back("EnableDpms");
    }
    void ForceDpmsOff() override { requests.emplace_back(dpmsEnabled ? "ForceDpmsOff" : "ForceDpmsOff while disabled"); }
    void ActivateScreenSaver() override { requests.emplace_back("ActivateScreenSaver"); }

    bool hasDpms = true;
    bool dpmsEnabled = true;
    std::vector<std::string> requests;
};

}  // namespace brev
