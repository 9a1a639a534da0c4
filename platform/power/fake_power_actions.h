#pragma once
// Power actions for unit tests: every request and blanking recorded, and a
// bus that can be made unreachable.

#include <vector>

#include "platform/power/power_actions.h"

namespace brev {

class FakePowerActions final : public IPowerActions {
public:
    BOOL Request(SystemPowerAction action) override {
        if (!busReachable) return FALSE;
        requests.push_back(action);
        return TRUE;
    }
    void MonitorOff() override { ++monitorOffs; }

    bool busReachable = true;
    std::vector<SystemPowerAction> requests;
    int monitorOffs = 0;
};

}  // namespace brev
