#include "settings/main_settings_dlg.h"

#include <array>

#include "common/settings/settings.h"
#include "platform/autostart/autostart.h"
#include "settings/dialog_templates.h"
#include "settings/settings_texts.h"

namespace brev {

using namespace settings_ui;
namespace keys = settings;
namespace agent_default = settings::agent_default;

namespace {

struct CheckKey {
    int id;
    settings::SwitchKey key;
};

// The check boxes that each own one key.
constexpr std::array<CheckKey, 7> kCheckKeys = {{
    {IDC_USE_FADE, keys::kUseFadeSwitch},
    {IDC_NOTIFY_VOLUME, keys::kNotifyVolumeSwitch},
    {IDC_NOTIFY_BRIGHT, keys::kNotifyBrightSwitch},
    {IDC_NOTIFY_USB, keys::kNotifyUSBSwitch},
    {IDC_NOTIFY_BATTERY, keys::kNotifyBatterySwitch},
    {IDC_NOTIFY_DVD, keys::kNotifyDVDSwitch},
    {IDC_NOTIFY_POWER, keys::kNotifyPowerSwitch},
}};

// The list entry of the fade speed in force, or none (-1) for a speed the
// list does not offer.
int FadeEntry(int fadeSpeed) {
    for (std::size_t i = 0; i < keys::kFadeSpeedBySelect.size(); ++i)
        if (keys::kFadeSpeedBySelect[i] == fadeSpeed) return static_cast<int>(i);
    return -1;
}

}  // namespace

BEGIN_MESSAGE_MAP(CMainSettingsDlg, CSettingsPage)
    ON_CONTROL(CBN_SELCHANGE, IDC_WINDOW_LEVEL, &CMainSettingsDlg::OnWindowLevel)
    ON_CONTROL(CBN_SELCHANGE, IDC_FADE_SPEED, &CMainSettingsDlg::OnFadeSpeed)
    ON_MESSAGE(WM_HSCROLL, &CMainSettingsDlg::OnHScroll)
    ON_NOTIFY(NM_RELEASEDCAPTURE, IDC_OPACITY, &CMainSettingsDlg::OnOpacityReleased)
    ON_NOTIFY(NM_RELEASEDCAPTURE, IDC_SHOW_TIME, &CMainSettingsDlg::OnShowTimeReleased)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_USE_FADE, IDC_USE_FADE, &CMainSettingsDlg::OnCheckBox)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_NOTIFY_VOLUME, IDC_NOTIFY_VOLUME, &CMainSettingsDlg::OnCheckBox)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_NOTIFY_BRIGHT, IDC_NOTIFY_POWER, &CMainSettingsDlg::OnCheckBox)
    ON_CONTROL(BN_CLICKED, IDC_SYNC_METERS, &CMainSettingsDlg::OnSyncMeters)
    ON_CONTROL(BN_CLICKED, IDC_AUTO_START, &CMainSettingsDlg::OnAutoStart)
END_MESSAGE_MAP()

CMainSettingsDlg::CMainSettingsDlg(CBrevSettingsApp& app, CWnd* parent) : CSettingsPage(app, kHomePage, parent) {}

BOOL CMainSettingsDlg::OnInitDialog() {
    m_cShowTime = GetSliderCtrl(IDC_SHOW_TIME);
    m_cWindowLevel = GetComboBox(IDC_WINDOW_LEVEL);
    m_cFadeSpeed = GetComboBox(IDC_FADE_SPEED);
    m_cOpacity = GetSliderCtrl(IDC_OPACITY);
    for (const char* level : kWindowLevels) m_cWindowLevel.AddString(level);
    for (const char* speed : kFadeSpeeds) m_cFadeSpeed.AddString(speed);

    m_cOpacity.SetRange(1, 25);
    m_cShowTime.SetRange(5, 20);
    // What the agent does now, its defaults where a key is absent.
    m_cShowTime.SetPos(ReadInt(keys::kShowTime, agent_default::kShowTime));
    m_nShowTimePos = m_cShowTime.GetPos();
    m_cWindowLevel.SetCurSel(ReadInt(keys::kSetWinPos, agent_default::kSetWinPos));
    m_cOpacity.SetPos(ReadInt(keys::kAlpha, agent_default::kAlpha) / 10);
    m_nOpacityPos = m_cOpacity.GetPos();
    m_cFadeSpeed.SetCurSel(FadeEntry(ReadInt(keys::kFadeSpeed, agent_default::kFadeSpeed)));
    for (const CheckKey& c : kCheckKeys) CheckDlgButton(c.id, IsOn(c.key) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_SYNC_METERS, IsOn(keys::kSyncMetersSwitch) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_AUTO_START, AutoStartsThisAgent() ? BST_CHECKED : BST_UNCHECKED);
    SetPageFont({IDC_AUTO_START, IDC_USE_FADE, IDC_NOTIFY_GROUP, IDC_SYNC_METERS});
    return TRUE;
}

void CMainSettingsDlg::OnWindowLevel() { WriteInt(keys::kSetWinPos, m_cWindowLevel.GetCurSel()); }

void CMainSettingsDlg::OnFadeSpeed() {
    const int index = m_cFadeSpeed.GetCurSel();
    if (index < 0 || index >= static_cast<int>(keys::kFadeSpeedBySelect.size())) return;
    WriteInt(keys::kFadeSelect, index);
    WriteInt(keys::kFadeSpeed, keys::kFadeSpeedBySelect[static_cast<std::size_t>(index)]);
}

// A trackbar writes when the user has moved it to another position: at the
// end of a drag, or at once for a key or a click beside the thumb. Opening
// the page writes nothing, so a stored 225 stays 225 (shown at 220) until
// the user moves the thumb.
LRESULT CMainSettingsDlg::OnHScroll(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == TB_THUMBTRACK) return 0;
    if (static_cast<int>(lParam) == IDC_OPACITY) WriteOpacity();
    else if (static_cast<int>(lParam) == IDC_SHOW_TIME) WriteShowTime();
    return 0;
}

void CMainSettingsDlg::OnOpacityReleased(NMHDR*, LRESULT* result) {
    WriteOpacity();
    *result = 0;
}

void CMainSettingsDlg::OnShowTimeReleased(NMHDR*, LRESULT* result) {
    WriteShowTime();
    *result = 0;
}

void CMainSettingsDlg::WriteOpacity() {
    const int pos = m_cOpacity.GetPos();
    if (pos == m_nOpacityPos) return;
    WriteInt(keys::kAlpha, pos * 10);
    m_nOpacityPos = pos;
}

void CMainSettingsDlg::WriteShowTime() {
    const int pos = m_cShowTime.GetPos();
    if (pos == m_nShowTimePos) return;
    WriteInt(keys::kShowTime, pos);
    m_nShowTimePos = pos;
}

void CMainSettingsDlg::OnCheckBox(UINT id) {
    for (const CheckKey& c : kCheckKeys)
        if (static_cast<UINT>(c.id) == id) WriteInt(c.key.key, IsDlgButtonChecked(c.id) == BST_CHECKED ? 1 : 0);
}

bool CMainSettingsDlg::AutoStartsThisAgent() const {
    const std::string value = m_app.Services().autoStart.ReadRunValue();
    return !value.empty() && value == m_app.Folder() + kAgentProgram;
}

void CMainSettingsDlg::OnSyncMeters() {
    const int on = IsDlgButtonChecked(IDC_SYNC_METERS) == BST_CHECKED ? 1 : 0;
    WriteInt(keys::kSyncMeters, on);
    WriteInt(keys::kRunMeters, on);
}

void CMainSettingsDlg::OnAutoStart() {
    // The entry decides, not the box: a click turns on what is off and off
    // what is on, and an entry naming another installation counts as off.
    IAutoStart& autoStart = m_app.Services().autoStart;
    const std::string agent = m_app.Folder() + kAgentProgram;
    bool on = false;
    if (AutoStartsThisAgent()) {
        autoStart.WriteRunValue("");
        WriteInt(keys::kAutoStart, 0);
        on = !autoStart.ReadRunValue().empty();
    } else {
        WriteInt(keys::kAutoStart, 1);
        autoStart.WriteRunValue(agent);
        on = autoStart.ReadRunValue() == agent;
    }
    // The box shows what is now true.
    CheckDlgButton(IDC_AUTO_START, on ? BST_CHECKED : BST_UNCHECKED);
}

}  // namespace brev
