#pragma once
// CMainSettingsDlg: the Home page. How the popups look and behave (stacking,
// opacity, show time, fades), which events show one, running with the
// meters, and starting the agent at log-in.

#include "settings/settings_page.h"

namespace brev {

class CMainSettingsDlg final : public CSettingsPage {
public:
    CMainSettingsDlg(CBrevSettingsApp& app, CWnd* parent);
    BOOL OnInitDialog() override;

    DECLARE_MESSAGE_MAP()

private:
    void OnWindowLevel();
    void OnFadeSpeed();
    void OnOpacityDraw(NMHDR* hdr, LRESULT* result);
    void OnShowTimeDraw(NMHDR* hdr, LRESULT* result);
    void OnCheckBox(UINT id);
    void OnSyncMeters();
    void OnAutoStart();

    CSliderCtrl m_cShowTime;
    CComboBox m_cWindowLevel;
    CComboBox m_cFadeSpeed;
    CSliderCtrl m_cOpacity;
    // The values last written from the trackbars' draws: a draw that shows
    // the same position writes nothing again.
    int m_nAlphaWritten = -1;
    int m_nShowTimeWritten = -1;
};

}  // namespace brev
