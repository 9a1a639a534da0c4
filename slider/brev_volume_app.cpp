#include "slider/brev_volume_app.h"

#include "common/messages/program_messages.h"
#include "common/paths/missing_skin.h"
#include "common/settings/settings.h"
#include "common/skin/skin_path.h"
#include "common/version/os_name.h"
#include "platform/msgbox/message_box.h"
#include "platform/window/find_window.h"
#include "slider/brev_volume_dlg.h"
#include "slider/slider_keys.h"

namespace brev {

CBrevVolumeApp::CBrevVolumeApp(SliderServices& services)
    : m_services(services), m_context{services.timers, *this, services.layers, services.screen} {}

CBrevVolumeApp::~CBrevVolumeApp() = default;

BOOL CBrevVolumeApp::PrepareStart() {
    // One slider at a time: a second click while it shows brings the
    // running one forward, which neither moves nor restarts it.
    if (const HWND running = FindWindowA(m_services.peers, kDialogClass, kVolumeSliderTitle)) {
        PostMessageA(m_services.peers, running, WM_VOLUME_SLIDER_RAISE, 0, 0);
        m_exitCode = slider::kExitRefused;
        return FALSE;
    }
    if (!IsNTFamily()) {
        MessageBox(slider::kNotNtText, MB_OK);
        m_exitCode = slider::kExitRefused;
        return FALSE;
    }
    const std::string settingsPath = m_services.paths.SettingsFile();
    m_settings.SetFilePath(settingsPath.c_str());
    // Started before the agent ever ran (no Settings.ini, or one naming no
    // skin), the slider shows the skin the agent will show: the default one.
    const std::string skinName = m_settings.ReadString(settings::kSectionSettings, settings::kSkinName, "");
    const std::string skinFile = m_services.paths.ChosenSkinFile(SkinKind::Agent, skinName);
    if (skinFile.empty()) {
        MessageBox(MissingSkinText(m_services.paths, SkinKind::Agent, settings::kSectionSettings, skinName), MB_OK);
        m_exitCode = slider::kExitNoImage;
        return FALSE;
    }
    m_skin.SetFilePath(skinFile.c_str());
    return TRUE;
}

BOOL CBrevVolumeApp::InitInstance() {
    if (!PrepareStart()) return FALSE;
    CBrevVolumeDlg dlg(*this);
    SetMainWnd(&dlg);
    m_mainDlg = &dlg;
    // A window that ended the run while it was being set up has already
    // said so; the run then returns at once.
    dlg.DoModal();
    m_mainDlg = nullptr;
    SetMainWnd(nullptr);
    return FALSE;
}

std::string CBrevVolumeApp::BuildSkinPath(const char* section, const char* key) const {
    return skin::BuildSkinPath(m_skin, section, key);
}

void CBrevVolumeApp::EndProcess(int exitCode) {
    if (m_ended) return;
    m_ended = true;
    m_exitCode = exitCode;
    if (m_mainDlg) m_mainDlg->EndDialog(exitCode);
}

int CBrevVolumeApp::MessageBox(const std::string& text, UINT type) {
    return m_services.messageBox.MessageBox(text, m_services.programName, type);
}

}  // namespace brev
