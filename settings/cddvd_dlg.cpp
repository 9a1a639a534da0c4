/*
 * Sets up the CD/DVD page: up to five drive rows, each with a drive box and a hotkey row, and a
 * spin for the door time. Drives come from the opticalDrives service at init, and rows without a
 * drive are disabled. The door time is shown from the agent's own profile, and on every step it is
 * copied from the settings store back into that profile.
 */
#include "settings/cddvd_dlg.h"

#include <array>
#include <filesystem>

#include "common/ini/ini.h"
#include "common/settings/settings.h"
#include "settings/dialog_templates.h"
#include "settings/hotkey_rows.h"

namespace brev {

using namespace settings_ui;
namespace keys = settings;

namespace {

// Row i belongs with drive i and with kDriveBoxes[i]; both arrays hold five entries.
constexpr std::array<HotkeyRow, 5> kDriveKeyRows = {{
    {"CD1", 1036, 1014, 1015, 1009, 1013, 1105, "CD1 modifier", "CD1 hotkey"},
    {"CD2", 1038, 1017, 1018, 1010, 1019, 1106, "CD2 modifier", "CD2 hotkey"},
    {"CD3", 1039, 1021, 1022, 1011, 1023, 1107, "CD3 modifier", "CD3 hotkey"},
    {"CD4", 1040, 1025, 1026, 1027, 1028, 1108, "CD4 modifier", "CD4 hotkey"},
    {"CD5", 1041, 1030, 1031, 1032, 1033, 1109, "CD5 modifier", "CD5 hotkey"},
}};
constexpr std::array<int, 5> kDriveBoxes = {1012, 1016, 1020, 1024, 1029};

constexpr SpinSetting kTime{IDC_CD_TIME, IDC_CD_TIME_SPIN, keys::kCDAutoTime, 0, 100, settings::kCdAutoTimeDefault};

}  // namespace

BEGIN_MESSAGE_MAP(CCDDVDDlg, CSettingsPage)
    ON_NOTIFY(UDN_DELTAPOS, IDC_CD_TIME_SPIN, &CCDDVDDlg::OnTimeStep)
    ON_CONTROL(BN_CLICKED, IDC_UPDATE_HOTKEYS, &CCDDVDDlg::OnUpdateHotKeys)
END_MESSAGE_MAP()

CCDDVDDlg::CCDDVDDlg(CBrevSettingsApp& app, CWnd* parent) : CSettingsPage(app, kCdDvdPage, parent) {}

BOOL CCDDVDDlg::OnInitDialog() {
    // The drives present now, found as the agent finds them at its start:
    // its list is only as fresh as its last start, and there is none before.
    m_drives = m_app.Services().opticalDrives ? m_app.Services().opticalDrives() : std::vector<std::string>();
    // Extra drives are dropped: if seven are found, only the first five are kept.
    if (m_drives.size() > kDriveKeyRows.size()) m_drives.resize(kDriveKeyRows.size());
    for (std::size_t row = 0; row < kDriveKeyRows.size(); ++row) {
        const bool present = row < m_drives.size();
        CComboBox box = GetComboBox(kDriveBoxes[row]);
        if (present) box.AddString(m_drives[row]);
        // With no drive the box stays empty; with one, index 0 is that drive. For example, two
        // drives enable rows 0 and 1 and disable rows 2 to 4.
        box.SetCurSel(0);
        EnableDlgItem(kDriveBoxes[row], present ? TRUE : FALSE);
        EnableDlgItem(kDriveKeyRows[row].field, present ? TRUE : FALSE);
    }
    // Read after the boxes are filled, and kept so that OnUpdateHotKeys can write against what was
    // shown.
    m_shownHotkeys = ReadHotkeyRows(*this, m_app.m_settings, kDriveKeyRows);
    // The agent closes the doors after the time in its own profile.
    const std::string profile = settings::AgentProfilePath();
    // With no profile path, the spin starts at the built-in default.
    InitSpin(kTime, profile.empty() ? settings::kCdAutoTimeDefault
                                    : CIni(profile.c_str()).ReadInt(keys::kSectionSettings, settings::kCdAutoTime,
                                                                    settings::kCdAutoTimeDefault));
    SetPageFont({IDC_CD_HEADING, IDC_CD_TIME_LABEL, IDC_UPDATE_HOTKEYS});
    return TRUE;
}

void CCDDVDDlg::OnTimeStep(NMHDR* hdr, LRESULT* result) {
    StepSpin(kTime, hdr);
    *result = 0;
    // The agent closes the doors after the time in its own profile.
    const std::string profile = settings::AgentProfilePath();
    if (profile.empty()) return;
    std::error_code ec;
    // A failure to create the folder is reported through ec rather than thrown.
    std::filesystem::create_directories(settings::AgentProfileFolder(), ec);
    // Runs after StepSpin and copies the value then read from the settings store under kCDAutoTime
    // into the agent's profile.
    CIni(profile.c_str())
        .WriteInt(keys::kSectionSettings, settings::kCdAutoTime, ReadInt(keys::kCDAutoTime, settings::kCdAutoTimeDefault));
}

void CCDDVDDlg::OnUpdateHotKeys() { WriteHotkeyRows(*this, m_app.m_settings, kDriveKeyRows, m_app.Services().hotkeys, m_shownHotkeys); }

}  // namespace brev
