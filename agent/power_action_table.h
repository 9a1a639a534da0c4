#pragma once
// The power actions the settings page offers: the exact text stored in
// [Settings] Action, the agent's code for it and what the system is asked.

#include <optional>
#include <string>

#include "platform/power/power_actions.h"
#include "platform/win/types.h"

namespace brev::agent {

inline constexpr UINT kPowerTurnOffPC = 0xA000;
inline constexpr UINT kPowerRestartPC = 0xA010;
inline constexpr UINT kPowerLogOff = 0xA020;
inline constexpr UINT kPowerStandBy = 0xA030;
inline constexpr UINT kPowerHibernatePC = 0xA040;

// The code of an Action text, compared exactly, letter case included;
// "Turn Off Monitor" has none (the agent turns the monitor off itself) and
// every other text means no action.
[[nodiscard]] std::optional<UINT> PowerActionCode(const std::string& action);
// What the system is asked for a code; nothing for an unknown code.
[[nodiscard]] std::optional<SystemPowerAction> SystemActionFor(UINT code);

// The monitor goes off this long after the countdown, so the key that
// ended it is up and no key event wakes the monitor at once.
inline constexpr UINT kMonitorOffDelayMs = 500;

}  // namespace brev::agent
