#pragma once
// The meters program's application object: its two INI stores (Settings.ini
// and the current meter skin), the anchor rectangle the layers are placed
// from, and the start-up that runs the main window.

#include <string>

#include "common/ini/ini.h"
#include "common/skin/popup_host.h"
#include "common/skin/skin_dialog.h"
#include "meters/meters_services.h"
#include "meters/meters_texts.h"
#include "platform/window/win_app.h"

namespace brev::meters {

class CBrevMetersDlg;

class CBrevMetersApp final : public CWinApp, public IPopupHost {
public:
    explicit CBrevMetersApp(MetersServices& services);
    ~CBrevMetersApp() override;

    BOOL InitInstance() override;
    // Start-up up to the main window: single instance, version gate, stores.
    // FALSE when the program should end at once.
    BOOL PrepareStart();

    // Points the meter skin store at Meter Skins/<[Meter_Settings] SkinName>,
    // or at the default meter skin when SkinName names none. False (the
    // store unchanged) when that file is not there.
    bool LoadMeterSkinPath();
    // The process's exit status once InitInstance has returned.
    [[nodiscard]] int ExitCode() const { return m_exitCode; }

    [[nodiscard]] MetersServices& Services() const { return m_services; }
    [[nodiscard]] const SkinContext& Context() const { return m_context; }
    [[nodiscard]] CBrevMetersDlg* MainDialog() const { return m_mainDlg; }

    // IPopupHost
    BOOL UseFade() override { return TRUE; }
    [[nodiscard]] RECT GetAnchorRect() const override { return m_anchorRect; }
    void SetAnchorRect(const RECT& rect) override { m_anchorRect = rect; }
    [[nodiscard]] BOOL IsVolumeDisplayed() const override { return FALSE; }
    void ClearVolumeDisplay() override {}
    void TrimWorkingSet() override {}
    int MessageBox(const std::string& text, UINT type) override;

    CIni m_settings;
    CIni m_meterSkin;

private:
    MetersServices& m_services;
    SkinContext m_context;
    RECT m_anchorRect{};
    CBrevMetersDlg* m_mainDlg = nullptr;
    int m_exitCode = kExitDone;
};

}  // namespace brev::meters
