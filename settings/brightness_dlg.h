#pragma once
// CBrightnessDlg: the Brightness page: the brightness hotkeys, the step of
// each press, the default brightness, shown on the screen while the
// trackbar moves, and the method the brightness is set by.

#include "common/brightness/brightness.h"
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
    // A method chosen is stored, and the trackbar previews through it.
    void OnMethod();
    // Shows the trackbar's level on the screen and stores it as the default.
    void ApplyAndWrite();

    CBrightness m_brightness;
};

}  // namespace brev
