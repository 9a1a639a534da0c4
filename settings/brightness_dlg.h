#pragma once
// CBrightnessDlg: the Brightness page: the brightness hotkeys, the step of
// each press, and the default brightness, shown on the screen while the
// trackbar moves.

#include "common/gamma/gamma_ramp.h"
#include "settings/settings_page.h"

namespace brev {

class CBrightnessDlg final : public CSettingsPage {
public:
    CBrightnessDlg(CBrevSettingsApp& app, CWnd* parent);
    BOOL OnInitDialog() override;

    DECLARE_MESSAGE_MAP()

private:
    void OnTickStep(NMHDR* hdr, LRESULT* result);
    LRESULT OnHScroll(WPARAM wParam, LPARAM lParam);
    void OnReleased(NMHDR* hdr, LRESULT* result);
    void OnRestoreDefault();
    void OnUpdateHotKeys();
    // Shows the trackbar's level on the screen and stores it as the default.
    void ApplyAndWrite();

    CGammaRamp m_gamma;
};

}  // namespace brev
