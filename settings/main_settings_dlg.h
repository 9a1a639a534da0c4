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
    LRESULT OnHScroll(WPARAM wParam, LPARAM lParam);
    void OnOpacityReleased(NMHDR* hdr, LRESULT* result);
    void OnShowTimeReleased(NMHDR* hdr, LRESULT* result);
    void WriteOpacity();
    void WriteShowTime();
    void OnCheckBox(UINT id);
    // Whether the log-in entry starts this installation's agent.
    [[nodiscard]] bool AutoStartsThisAgent() const;
    void OnSyncMeters();
    void OnAutoStart();

    CSliderCtrl m_cShowTime;
    CComboBox m_cWindowLevel;
    CComboBox m_cFadeSpeed;
    CSliderCtrl m_cOpacity;
    // The trackbars' positions as shown at the start or last written: the
    // user's move to the same place writes nothing.
    int m_nOpacityPos = -1;
    int m_nShowTimePos = -1;
};

}  // namespace brev
