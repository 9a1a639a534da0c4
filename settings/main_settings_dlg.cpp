#include "settings/main_settings_dlg.h"

#include <array>

#include "common/settings/settings.h"
#include "platform/autostart/autostart.h"
#include "settings/dialog_templates.h"
#include "settings/settings_texts.h"

namespace brev {

using namespace settings_ui;
namespace keys = settings;
namespace page_default = settings::page_default;

namespace {

struct CheckKey {
    int id;
    const char* key;
    int defaultValue;
};

// The check boxes that each own one key.
constexpr std::array<CheckKey, 7> kCheckKeys = {{
    {IDC_USE_FADE, keys::kUseFade, page_default::kUseFade},
    {IDC_NOTIFY_VOLUME, keys::kNotifyVolume, page_default::kNotifyVolume},
    {IDC_NOTIFY_BRIGHT, keys::kNotifyBright, page_default::kNotifyBright},
    {IDC_NOTIFY_USB, keys::kNotifyUSB, page_default::kNotifyUSB},
    {IDC_NOTIFY_BATTERY, keys::kNotifyBattery, page_default::kNotifyBattery},
    {IDC_NOTIFY_DVD, keys::kNotifyDVD, page_default::kNotifyDVD},
    {IDC_NOTIFY_POWER, keys::kNotifyPower, page_default::kNotifyPower},
}};

}  // namespace

BEGIN_MESSAGE_MAP(CMainSettingsDlg, CSettingsPage)
    ON_CONTROL(CBN_SELCHANGE, IDC_WINDOW_LEVEL, &CMainSettingsDlg::OnWindowLevel)
    ON_CONTROL(CBN_SELCHANGE, IDC_FADE_SPEED, &CMainSettingsDlg::OnFadeSpeed)
    ON_NOTIFY(NM_CUSTOMDRAW, IDC_OPACITY, &CMainSettingsDlg::OnOpacityDraw)
    ON_NOTIFY(NM_CUSTOMDRAW, IDC_SHOW_TIME, &CMainSettingsDlg::OnShowTimeDraw)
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
    m_cShowTime.SetPos(ReadInt(keys::kShowTime, page_default::kShowTime));
    m_cWindowLevel.SetCurSel(ReadInt(keys::kSetWinPos, page_default::kSetWinPos));
    m_cOpacity.SetPos(ReadInt(keys::kAlpha, page_default::kAlpha) / 10);
    m_cFadeSpeed.SetCurSel(ReadInt(keys::kFadeSelect, page_default::kFadeSelect));
    for (const CheckKey& c : kCheckKeys) CheckDlgButton(c.id, static_cast<UINT>(ReadInt(c.key, c.defaultValue)));
    CheckDlgButton(IDC_SYNC_METERS, static_cast<UINT>(ReadInt(keys::kSyncMeters, page_default::kSyncMeters)));
    CheckDlgButton(IDC_AUTO_START, static_cast<UINT>(ReadInt(keys::kAutoStart, page_default::kAutoStart)));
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

// The trackbars write what they show each time they draw, so the file ends
// up holding exactly what the page shows: a stored 225 is shown and written
// as 220, a show time outside 5..20 as the nearest end.
void CMainSettingsDlg::OnOpacityDraw(NMHDR*, LRESULT* result) {
    const int alpha = m_cOpacity.GetPos() * 10;
    if (alpha != m_nAlphaWritten) {
        WriteInt(keys::kAlpha, alpha);
        m_nAlphaWritten = alpha;
    }
    *result = 0;
}

void CMainSettingsDlg::OnShowTimeDraw(NMHDR*, LRESULT* result) {
    const int showTime = m_cShowTime.GetPos();
    if (showTime != m_nShowTimeWritten) {
        WriteInt(keys::kShowTime, showTime);
        m_nShowTimeWritten = showTime;
    }
    *result = 0;
}

void CMainSettingsDlg::OnCheckBox(UINT id) {
    for (const CheckKey& c : kCheckKeys)
        if (static_cast<UINT>(c.id) == id) WriteInt(c.key, IsDlgButtonChecked(c.id) == BST_CHECKED ? 1 : 0);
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
    const std::string value = autoStart.ReadRunValue();
    bool on = false;
    if (!value.empty() && value == agent) {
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
