#pragma once
// CVolumePeak: the live output level laid over the volume background while
// the volume display is up. It is faint by default (the skin's own maximum
// alpha, 80), and a popup that faint does not end the volume display when
// it fades out; the background does.

#include "agent/osd/osd_host.h"
#include "agent/osd/volume/volume_state.h"
#include "common/skin/skin_dialog.h"

namespace brev {

class CVolumePeak : public CSkinDialog {
public:
    static constexpr UINT IDD = 135;

    CVolumePeak(const SkinContext& context, IOsdHost& osd, IVolumeState& state);

    BOOL OnInitDialog() override;

    // The agent's 50 ms tick, after it has sampled the peak: while the volume
    // is being displayed the window is shown and redrawn for the new peak;
    // otherwise it is hidden by the window system. Nothing without a window.
    void FollowVolumeDisplay();

    DECLARE_MESSAGE_MAP()

protected:
    LRESULT OnOsdReload(WPARAM, LPARAM);
    // Shows the frame for the current peak and starts or prolongs the cycle.
    LRESULT OnOsdNotify(WPARAM, LPARAM);

private:
    IOsdHost& m_osd;
    IVolumeState& m_state;
};

}  // namespace brev
