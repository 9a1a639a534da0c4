#include "settings/brev_settings_app.h"

#include <QApplication>
#include <QPalette>

#include "common/messages/program_messages.h"
#include "common/settings/settings.h"
#include "common/version/os_name.h"
#include "platform/ipc/peer_windows.h"
#include "platform/msgbox/message_box.h"
#include "platform/window/dialog.h"
#include "platform/window/find_window.h"
#include "settings/brev_settings_dlg.h"
#include "settings/settings_texts.h"

namespace brev {

namespace {

QFont MakePageFont() {
    QFont font;
    font.setFamilies({QStringLiteral("Carlito"), QStringLiteral("Calibri"), QStringLiteral("DejaVu Sans")});
    font.setBold(true);
    // A cell 15 pixels high is a 12-pixel em in this family.
    font.setPixelSize(12);
    return font;
}

}  // namespace

CBrevSettingsApp::CBrevSettingsApp(const SettingsServices& services)
    : m_pageFont(MakePageFont()), m_pageBackground(QApplication::palette().color(QPalette::Base)),
      m_services(services) {}

std::string CBrevSettingsApp::InFolder(const std::string& relative) const { return Folder() + "/" + relative; }

int CBrevSettingsApp::MessageBox(const std::string& text, UINT type) {
    return m_services.messageBox.MessageBox(text, m_services.programName, type);
}

void CBrevSettingsApp::OpenSettings() {
    // Every page writes at once, so the file's folder must be there first.
    Paths().MakeConfigFolder();
    m_settings.SetFilePath(Paths().SettingsFile().c_str());
}

BOOL CBrevSettingsApp::InitInstance() {
    // One window per user: a second start sends the first one forward.
    if (HWND running = FindWindowA(m_services.peers, kDialogClass, kSettingsTitle)) {
        PostMessageA(m_services.peers, running, WM_SETTINGS_COME_FORWARD, 0, 0);
        return FALSE;
    }
    if (!IsNTFamily()) {
        MessageBox(settings_ui::kNotNtText, MB_OK);
        return FALSE;
    }
    OpenSettings();
    m_pageBackground = QApplication::palette().color(QPalette::Base);
    CBrevSettingsDlg dlg(*this);
    SetMainWnd(&dlg);
    dlg.DoModal();
    SetMainWnd(nullptr);
    return FALSE;
}

}  // namespace brev
