#pragma once
// BrevVolume's application object: the start-up checks, the settings and
// skin stores, the state its two windows share (the background's position
// and the hover flag), and the modal run of the background window, whose
// fade-out ends the program.

#include <string>

#include "common/ini/ini.h"
#include "common/skin/popup_host.h"
#include "common/skin/skin_dialog.h"
#include "platform/window/win_app.h"
#include "slider/slider_services.h"

namespace brev {

class CBrevVolumeDlg;

class CBrevVolumeApp final : public CWinApp, public IPopupHost {
public:
    explicit CBrevVolumeApp(SliderServices& services);
    ~CBrevVolumeApp() override;

    // Runs the background window until the program ends; ExitCode tells how.
    BOOL InitInstance() override;
    // Single instance, version gate, stores. FALSE when the program should
    // end at once.
    BOOL PrepareStart();

    // Folder of the skin file + the value of the skin's [section] key;
    // empty for an empty value.
    [[nodiscard]] std::string BuildSkinPath(const char* section, const char* key) const;

    // Ends the program's run with `exitCode` (the background window's modal
    // run returns). The first end counts.
    void EndProcess(int exitCode);
    [[nodiscard]] bool HasEnded() const { return m_ended; }
    [[nodiscard]] int ExitCode() const { return m_exitCode; }

    [[nodiscard]] SliderServices& Services() const { return m_services; }
    [[nodiscard]] const SkinContext& Context() const { return m_context; }
    [[nodiscard]] CBrevVolumeDlg* MainDialog() const { return m_mainDlg; }
    void SetMainDialog(CBrevVolumeDlg* dlg) { m_mainDlg = dlg; }

    // IPopupHost: the slider's windows fade in at once and keep no
    // volume display; only the message box reaches the user.
    [[nodiscard]] BOOL UseFade() override { return FALSE; }
    [[nodiscard]] RECT GetAnchorRect() const override { return m_anchor; }
    void SetAnchorRect(const RECT& rect) override { m_anchor = rect; }
    [[nodiscard]] BOOL IsVolumeDisplayed() const override { return FALSE; }
    void ClearVolumeDisplay() override {}
    void TrimWorkingSet() override {}
    int MessageBox(const std::string& text, UINT type) override;

    CIni m_settings;
    CIni m_skin;
    // The background window's screen position; the slider window is placed from it.
    POINT m_windowPos;
    // The pointer is over one of the program's windows.
    bool m_bHover = false;
    // The volume control could not start: the slider is shown disabled and
    // the program ends after one hold cycle.
    bool m_bAudioFailed = false;

private:
    SliderServices& m_services;
    SkinContext m_context;
    RECT m_anchor{};
    CBrevVolumeDlg* m_mainDlg = nullptr;
    bool m_ended = false;
    int m_exitCode = 0;
};

}  // namespace brev
