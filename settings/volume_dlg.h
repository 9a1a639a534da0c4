#pragma once
// CVolumeDlg: the Sound page: the volume hotkeys, the volume step, and the
// mixer the tray icon's double click starts.

#include "settings/settings_page.h"

namespace brev {

class CVolumeDlg final : public CSettingsPage {
public:
    CVolumeDlg(CBrevSettingsApp& app, CWnd* parent);
    BOOL OnInitDialog() override;

    DECLARE_MESSAGE_MAP()

private:
    void OnStep(NMHDR* hdr, LRESULT* result);
    void OnUpdateHotKeys();
    void OnCustomMixer();
    void OnBrowse();
    void OnRunMixer();
    // Says which mixer a double click on the tray icon starts now.
    void ShowChosenMixer();
};

}  // namespace brev
