/*
 * Turns an Action text into the agent's code and a code into the system action, both from one
 * table. Each lookup scans the rows in order, returns the first match and gives nullopt when no
 * row matches.
 */
#include "agent/power_action_table.h"

#include "common/settings/settings.h"

namespace brev::agent {

namespace {

// One row per action keeps its text, code and system action side by side, so the two lookups
// always agree.
struct Row {
    const char* text;
    UINT code;
    SystemPowerAction action;
};

// In the order the texts are compared.
constexpr Row kRows[] = {
    {settings::kActionTurnOffPC, kPowerTurnOffPC, SystemPowerAction::PowerOff},
    {settings::kActionRestartPC, kPowerRestartPC, SystemPowerAction::Reboot},
    {settings::kActionHibernatePC, kPowerHibernatePC, SystemPowerAction::Hibernate},
    {settings::kActionStandBy, kPowerStandBy, SystemPowerAction::Suspend},
    {settings::kActionLogOff, kPowerLogOff, SystemPowerAction::LogOff},
};

}  // namespace

std::optional<UINT> PowerActionCode(const std::string& action) {
    for (const Row& row : kRows) {
        // Plain string equality: letter case and spaces must match exactly.
        if (action == row.text) return row.code;
    }
    return std::nullopt;
}

std::optional<SystemPowerAction> SystemActionFor(UINT code) {
    for (const Row& row : kRows) {
        if (code == row.code) return row.action;
    }
    return std::nullopt;
}

}  // namespace brev::agent
