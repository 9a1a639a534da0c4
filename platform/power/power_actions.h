#pragma once
// Shutting down, restarting, sleeping, hibernating and logging off through
// the login manager, and turning the monitors off on the X display.

#include <memory>
#include <string>

#include "platform/win/types.h"

namespace brev {

enum class SystemPowerAction { PowerOff, Reboot, Suspend, Hibernate, LogOff };

class IPowerActions {
public:
    virtual ~IPowerActions() = default;
    // Asks for `action` and returns without waiting for the answer. A
    // refusal (no right to it, an inhibitor, no login manager) is written to
    // standard error and nothing else happens. FALSE only when the bus the
    // login manager lives on cannot be reached at all.
    virtual BOOL Request(SystemPowerAction action) = 0;
    // Blanks the monitors of the display now; moving the mouse or pressing a
    // key brings them back.
    virtual void MonitorOff() = 0;
};

// systemd-logind (org.freedesktop.login1) on the system bus, or on the bus
// at `busAddress` when one is given; the monitors of the X display the Qt
// application runs on. Must be created on the user-interface thread of a
// running Qt application. Under a test run (BREVILUNE_TEST_RUN set) it never
// uses the machine's own system bus: see power_test_guard.h.
std::unique_ptr<IPowerActions> CreateSystemPowerActions(const std::string& busAddress = {});

}  // namespace brev
