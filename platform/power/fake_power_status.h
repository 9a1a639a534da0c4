#pragma once
// Power status for unit tests: the test sets what the system reports and
// raises the broadcast by hand.

#include "platform/power/power_status.h"

namespace brev {

class FakePowerStatus final : public IPowerStatus {
public:
    BOOL GetSystemPowerStatus(SYSTEM_POWER_STATUS* s) override {
        ++reads;
        if (s) *s = status;
        return TRUE;
    }
    void Watch(HWND hwnd) override { m_hwnd = hwnd; }
    // Sets the status and posts the broadcast to the watcher; FALSE when none.
    BOOL Change(const SYSTEM_POWER_STATUS& s);
    [[nodiscard]] HWND Watcher() const { return m_hwnd; }

    SYSTEM_POWER_STATUS status;
    int reads = 0;

private:
    HWND m_hwnd = nullptr;
};

}  // namespace brev
