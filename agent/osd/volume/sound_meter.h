#pragma once
// CSoundMeter: the level meter laid over the volume background, and the
// owner of the glass the skin may put over it. The glass window lives and
// dies with the meter's: a glass left behind would hang over nothing and
// still point at the meter's vanished layer.

#include "agent/osd/glass_dlg.h"
#include "agent/osd/osd_host.h"
#include "agent/osd/volume/volume_state.h"
#include "common/skin/skin_dialog.h"

namespace brev {

class CSoundMeter : public CSkinDialog {
public:
    static constexpr UINT IDD = 134;

    CSoundMeter(const SkinContext& context, IOsdHost& osd, IVolumeState& state);

    BOOL OnInitDialog() override;

    // The glass child; its window exists only while the skin names a glass image.
    [[nodiscard]] const CGlassDlg& Glass() const { return m_glass; }

    DECLARE_MESSAGE_MAP()

protected:
    LRESULT OnOsdReload(WPARAM, LPARAM);
    // Shows the frame for the current volume and starts or prolongs the cycle.
    LRESULT OnOsdNotify(WPARAM, LPARAM);

    void OnHandleDestroying() override;

private:
    IOsdHost& m_osd;
    IVolumeState& m_state;
    CGlassDlg m_glass;
};

}  // namespace brev
