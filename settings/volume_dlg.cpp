/*
 * Runs the Sound page: three volume hotkey rows, the volume step spin, and the choice between the
 * desktop mixer and a custom program. OnInitDialog loads these from [Settings]. Each handler
 * writes its key at once. Every change to the mixer ends in ShowChosenMixer, which asks
 * MixerCommandLine for the command a tray double click would run, so the label follows the stored
 * keys.
 */
#include "settings/volume_dlg.h"

#include <array>

#include <QFileDialog>

#include "common/mixer/desktop_mixer.h"
#include "common/settings/settings.h"
#include "platform/hotkey/hotkeys.h"
#include "platform/process/program_launcher.h"
#include "settings/dialog_templates.h"
#include "settings/hotkey_rows.h"

namespace brev {

using namespace settings_ui;
namespace keys = settings;
namespace page_default = settings::page_default;

namespace {

constexpr std::array<HotkeyRow, 3> kVolumeKeyRows = {{
    {"Volup", 1050, 1045, 1046, 1047, 1048, 1111, "Volup modifier", "Volup hotkey"},
    {"Voldn", 1051, 1029, 1030, 1031, 1032, 1112, "Voldn modifier", "Voldn hotkey"},
    {"Mute", 1052, 1033, 1034, 1035, 1036, 1113, "Mute modifier", "Mute hotkey"},
}};

// The bounds come from the settings module's lowest and highest increments, and the default from
// the agent's.
constexpr SpinSetting kStep{IDC_VOL_STEP, IDC_VOL_STEP_SPIN, keys::kVolumeIncrement, keys::kVolumeIncrementLowest,
                            keys::kVolumeIncrementHighest, keys::agent_default::kVolumeIncrement};

}  // namespace

BEGIN_MESSAGE_MAP(CVolumeDlg, CSettingsPage)
    ON_NOTIFY(UDN_DELTAPOS, IDC_VOL_STEP_SPIN, &CVolumeDlg::OnStep)
    ON_CONTROL(BN_CLICKED, IDC_UPDATE_HOTKEYS, &CVolumeDlg::OnUpdateHotKeys)
    ON_CONTROL(BN_CLICKED, IDC_CUSTOM_MIXER, &CVolumeDlg::OnCustomMixer)
    ON_CONTROL(BN_CLICKED, IDC_MIXER_BROWSE, &CVolumeDlg::OnBrowse)
    ON_CONTROL(BN_CLICKED, IDC_MIXER_RUN, &CVolumeDlg::OnRunMixer)
END_MESSAGE_MAP()

CVolumeDlg::CVolumeDlg(CBrevSettingsApp& app, CWnd* parent) : CSettingsPage(app, kSoundPage, parent) {}

BOOL CVolumeDlg::OnInitDialog() {
    // This box is set first because the Browse button's state below is read back from it.
    CheckDlgButton(IDC_CUSTOM_MIXER, IsOn(keys::kUseCustomMixerSwitch) ? BST_CHECKED : BST_UNCHECKED);
    m_shownHotkeys = ReadHotkeyRows(*this, m_app.m_settings, kVolumeKeyRows);
    // The step the agent takes, which keeps a stored value within the range.
    InitSpin(kStep, settings::VolumeIncrement(m_app.m_settings));
    SetDlgItemText(IDC_MIXER_NAME, ReadString(keys::kMixerName));
    EnableDlgItem(IDC_MIXER_BROWSE, IsDlgButtonChecked(IDC_CUSTOM_MIXER) == BST_CHECKED ? TRUE : FALSE);
    ShowChosenMixer();
    // The rows are stored all the same: the agent takes them on a desktop
    // that has global keys, and the note says what to do on this one.
    const IHotKeys* hotkeys = m_app.Services().hotkeys;
    // The note shows when there is no hotkey service, or when the service offers no global keys.
    ShowDlgItem(IDC_SOUND_DESKTOP_KEYS, hotkeys && hotkeys->Offered() ? FALSE : TRUE);
    SetPageFont({IDC_SOUND_HEADING, IDC_VOL_STEP_LABEL, IDC_MIXER_RUN_LABEL, IDC_CUSTOM_MIXER, IDC_UPDATE_HOTKEYS});
    return TRUE;
}

void CVolumeDlg::OnStep(NMHDR* hdr, LRESULT* result) {
    StepSpin(kStep, hdr);
    *result = 0;
}

void CVolumeDlg::OnUpdateHotKeys() { WriteHotkeyRows(*this, m_app.m_settings, kVolumeKeyRows, m_app.Services().hotkeys, m_shownHotkeys); }

void CVolumeDlg::OnCustomMixer() {
    const bool custom = IsDlgButtonChecked(IDC_CUSTOM_MIXER) == BST_CHECKED;
    // Unticking the box also disables Browse and puts back the page's default mixer name.
    WriteInt(keys::kUseCustomMixer, custom ? 1 : 0);
    EnableDlgItem(IDC_MIXER_BROWSE, custom ? TRUE : FALSE);
    if (!custom) {
        WriteString(keys::kMixerName, page_default::kMixerName);
        // The edit shows what is stored.
        SetDlgItemText(IDC_MIXER_NAME, ReadString(keys::kMixerName));
    }
    ShowChosenMixer();
}

void CVolumeDlg::OnBrowse() {
    const QString chosen = QFileDialog::getOpenFileName(Face(), QStringLiteral("Select Custom Mixer"), QString(),
                                                        QStringLiteral("Programs (*);;All Files (*)"));
    // An empty name means the file dialog was cancelled; nothing is written or shown.
    if (chosen.isEmpty()) return;
    // toStdString stores the path as UTF-8.
    WriteString(keys::kMixerName, chosen.toStdString());
    // The edit is reloaded from the store rather than from the chosen path, so it shows exactly
    // what was written.
    SetDlgItemText(IDC_MIXER_NAME, ReadString(keys::kMixerName));
    ShowChosenMixer();
}

void CVolumeDlg::OnRunMixer() {
    const std::string command = MixerCommandLine(m_app.m_settings, m_app.Services().isInstalled);
    // An empty command means no mixer could be found, and nothing is started.
    if (!command.empty()) m_app.Services().launcher.WinExec(command, SW_SHOWNORMAL);
}

void CVolumeDlg::ShowChosenMixer() {
    const std::string command = MixerCommandLine(m_app.m_settings, m_app.Services().isInstalled);
    // An empty command shows the short no-mixer text; any other shows "Starts: " followed by the
    // command.
    SetDlgItemText(IDC_MIXER_CHOSEN, command.empty() ? std::string(kNoDesktopMixerShort) : "Starts: " + command);
}

}  // namespace brev
