#pragma once
// CBrevSettingsApp: the settings program's start-up (one window per user,
// the version gate, the settings file's place) and what its pages share:
// the settings store, the page font and the page colour.

#include <string>

#include <QColor>
#include <QFont>

#include "common/ini/ini.h"
#include "platform/window/win_app.h"
#include "settings/settings_services.h"

namespace brev {

class CBrevSettingsApp : public CWinApp {
public:
    explicit CBrevSettingsApp(const SettingsServices& services);

    // Runs the window modally; the program ends when this returns. Without
    // a window run (a second start, the version gate) it returns FALSE.
    BOOL InitInstance() override;

    [[nodiscard]] const SettingsServices& Services() const { return m_services; }
    [[nodiscard]] const SuitePaths& Paths() const { return m_services.paths; }
    // The programs' folder: Resources/ and the agent are there.
    [[nodiscard]] const std::string& Folder() const { return m_services.paths.ProgramFolder(); }
    // The program folder joined with a relative path.
    [[nodiscard]] std::string InFolder(const std::string& relative) const;
    int MessageBox(const std::string& text, UINT type = MB_OK);

    // Points the settings store at Settings.ini (its folder made when missing).
    void OpenSettings();

    CIni m_settings;
    // "Calibri Bold", 15 pixels high (cell), regular weight: the labels and
    // buttons each page names.
    QFont m_pageFont;
    // The window colour: pages are drawn in it, not in the dialog colour.
    QColor m_pageBackground;

private:
    SettingsServices m_services;
};

}  // namespace brev
