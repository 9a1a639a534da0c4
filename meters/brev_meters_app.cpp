#include "meters/brev_meters_app.h"

#include "common/messages/program_messages.h"
#include "common/paths/missing_skin.h"
#include "common/settings/settings.h"
#include "meters/brev_meters_dlg.h"
#include "meters/meters_texts.h"
#include "meters/skin/meter_skin.h"
#include "meters/skin/meter_skin_keys.h"
#include "platform/msgbox/message_box.h"
#include "platform/version/os_version.h"
#include "platform/window/dialog.h"
#include "platform/window/find_window.h"

namespace brev::meters {

CBrevMetersApp::CBrevMetersApp(MetersServices& services)
    : m_services(services), m_context{services.timers, *this, services.layers, services.screen} {}

CBrevMetersApp::~CBrevMetersApp() = default;

BOOL CBrevMetersApp::PrepareStart() {
    // One meters window per user: a second start brings the first one
    // forward and ends.
    if (HWND running = FindWindowA(m_services.peers, kDialogClass, kMetersTitle)) {
        BringWindowForward(m_services.peers, running);
        return FALSE;
    }
    OSVERSIONINFOA version;
    GetVersionExA(&version);
    if (version.dwMajorVersion < 6) {
        MessageBox(kNotVistaText, MB_OK);
        m_exitCode = kExitRefused;
        return FALSE;
    }
    // The meters write their place as they move, so they keep a settings
    // file even before the settings program has made one.
    m_services.paths.MakeConfigFolder();
    m_settings.SetFilePath(m_services.paths.SettingsFile().c_str());
    if (!LoadMeterSkinPath()) {
        // Without a skin the window has nothing to show and no place to be
        // clicked for another skin: say what is missing where, and end.
        const std::string name = m_settings.ReadString(settings::kSectionMeterSettings, kSkinName, "");
        MessageBox(MissingSkinText(m_services.paths, SkinKind::Meter, settings::kSectionMeterSettings, name), MB_OK);
        m_exitCode = kExitNoSkin;
        return FALSE;
    }
    return TRUE;
}

bool CBrevMetersApp::LoadMeterSkinPath() {
    // Started before any skin was chosen, the meters show the default one.
    const std::string name = m_settings.ReadString(settings::kSectionMeterSettings, kSkinName, "");
    const std::string file = m_services.paths.ChosenSkinFile(SkinKind::Meter, name);
    if (file.empty()) return false;
    m_meterSkin.SetFilePath(file.c_str());
    return true;
}

BOOL CBrevMetersApp::InitInstance() {
    if (!PrepareStart()) return FALSE;
    CBrevMetersDlg dlg(*this);
    SetMainWnd(&dlg);
    m_mainDlg = &dlg;
    dlg.DoModal();
    m_mainDlg = nullptr;
    SetMainWnd(nullptr);
    return FALSE;
}

int CBrevMetersApp::MessageBox(const std::string& text, UINT type) {
    return m_services.messageBox.MessageBox(text, m_services.programName, type);
}

}  // namespace brev::meters
