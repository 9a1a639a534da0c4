/*
 * Builds the Power Mode page from three fixed tables: one hotkey row, the idle-time spin and the
 * list of power actions. OnInitDialog fills every control from [Settings] before any handler runs.
 * After that, each handler writes its own keys as soon as its control changes. The hotkey button
 * writes its row against what OnInitDialog recorded in m_shownHotkeys.
 */
#include "settings/monitor_dlg.h"

#include <array>

#include "common/settings/settings.h"
#include "settings/dialog_templates.h"
#include "settings/hotkey_rows.h"

namespace brev {

using namespace settings_ui;
namespace keys = settings;

namespace {

constexpr std::array<HotkeyRow, 1> kRows = {{
    {"POWERDOWN", 1024, 1025, 1026, 1027, 1028, 1104, "POWERDOWN modifier", "POWERDOWN hotkey"},
}};

// Arrow steps keep the idle time between 1 and 20, with the agent's default used when the key is
// absent.
constexpr SpinSetting kIdle{IDC_IDLE_TIMER, IDC_IDLE_SPIN, keys::kIdleTimer, 1, 20, settings::agent_default::kIdleTimer};

// In the order of their ActionSel numbers.
constexpr std::array<const char*, 6> kActions = {
    keys::kActionTurnOffMonitor, keys::kActionStandBy, keys::kActionLogOff,
    keys::kActionHibernatePC,    keys::kActionTurnOffPC, keys::kActionRestartPC,
};

}  // namespace

BEGIN_MESSAGE_MAP(CMonitorDlg, CSettingsPage)
    ON_NOTIFY(UDN_DELTAPOS, IDC_IDLE_SPIN, &CMonitorDlg::OnIdleStep)
    ON_CONTROL(CBN_SELCHANGE, IDC_POWER_ACTION, &CMonitorDlg::OnAction)
    ON_CONTROL(BN_CLICKED, IDC_UPDATE_HOTKEYS, &CMonitorDlg::OnUpdateHotKey)
END_MESSAGE_MAP()

CMonitorDlg::CMonitorDlg(CBrevSettingsApp& app, CWnd* parent) : CSettingsPage(app, kPowerModePage, parent) {}

BOOL CMonitorDlg::OnInitDialog() {
    m_shownHotkeys = ReadHotkeyRows(*this, m_app.m_settings, kRows);
    InitSpin(kIdle);
    CComboBox actions = GetComboBox(IDC_POWER_ACTION);
    for (const char* action : kActions) actions.AddString(action);
    // The action the countdown's end takes, matched exactly as the agent
    // matches it; none shown for an empty or unknown text, which does nothing.
    const std::string action = ReadString(keys::kAction, settings::agent_default::kAction);
    // With no match the value stays at -1, and SetCurSel(-1) leaves the list with no entry
    // selected.
    int shown = -1;
    for (std::size_t i = 0; i < kActions.size(); ++i)
        if (action == kActions[i]) shown = static_cast<int>(i);
    actions.SetCurSel(shown);
    // Only these controls take the page font; the others keep the template's.
    SetPageFont({IDC_POWER_HEADING, IDC_IDLE_LABEL, IDC_UPDATE_HOTKEYS, IDC_POWER_GROUP});
    return TRUE;
}

void CMonitorDlg::OnIdleStep(NMHDR* hdr, LRESULT* result) {
    StepSpin(kIdle, hdr);
    *result = 0;
}

// Choosing the third entry writes its text under kAction and 2 under kActionSel, so both keys
// always name the same action.
void CMonitorDlg::OnAction() {
    CComboBox actions = GetComboBox(IDC_POWER_ACTION);
    const int index = actions.GetCurSel();
    // With no selection, GetCurSel gives -1 and neither key is written.
    if (index < 0) return;
    WriteString(keys::kAction, actions.GetLBText(index));
    WriteInt(keys::kActionSel, index);
}

// The row is compared and written against the values recorded at OnInitDialog, so a later change
// to the store by another program is not re-read here.
void CMonitorDlg::OnUpdateHotKey() { WriteHotkeyRows(*this, m_app.m_settings, kRows, m_app.Services().hotkeys, m_shownHotkeys); }

}  // namespace brev
