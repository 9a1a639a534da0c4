#pragma once
// CBrightMeter: the level meter laid over the brightness background, and the
// owner of the glass the skin may put over it. Its window belongs to the
// brightness background, which creates, reloads and destroys it.

#include "agent/osd/brightness/brightness_state.h"
#include "agent/osd/glass_dlg.h"
#include "agent/osd/osd_host.h"
#include "common/skin/skin_dialog.h"

namespace brev {

class CBrightMeter : public CSkinDialog {
public:
    static constexpr UINT IDD = 137;

    CBrightMeter(const SkinContext& context, IOsdHost& osd, IBrightnessState& state, CWnd* owner);

    BOOL OnInitDialog() override;

    [[nodiscard]] const CGlassDlg& Glass() const { return m_glass; }

    DECLARE_MESSAGE_MAP()

protected:
    LRESULT OnOsdReload(WPARAM, LPARAM);
    // Shows the frame for the brightness shown and starts or prolongs the cycle.
    LRESULT OnOsdNotify(WPARAM, LPARAM);

    void OnHandleDestroying() override;

private:
    IOsdHost& m_osd;
    IBrightnessState& m_state;
    CGlassDlg m_glass;
};

}  // namespace brev
