/*
 * Draws the output peak as an overlay on the volume background. A reload places it at the anchor
 * plus the skin's offset and renders the frame for the current peak. A notice redraws that frame
 * and starts or prolongs the cycle. The agent's tick drives FollowVolumeDisplay, which sends that
 * notice while the volume display is up.
 */
#include "agent/osd/volume/volume_peak.h"

#include "agent/osd/volume/volume_reload.h"
#include "common/ini/ini.h"
#include "common/skin/skin_keys.h"

namespace brev {

BEGIN_MESSAGE_MAP(CVolumePeak, CSkinDialog)
    ON_MESSAGE(WM_OSD_RELOAD, &CVolumePeak::OnOsdReload)
    ON_MESSAGE(WM_OSD_NOTIFY, &CVolumePeak::OnOsdNotify)
END_MESSAGE_MAP()

CVolumePeak::CVolumePeak(const SkinContext& context, IOsdHost& osd, IVolumeState& state)
    : CSkinDialog(context), m_osd(osd), m_state(state) {}

BOOL CVolumePeak::OnInitDialog() {
    CDialog::OnInitDialog();
    SendMessage(WM_OSD_RELOAD);
    return TRUE;
}

LRESULT CVolumePeak::OnOsdReload(WPARAM, LPARAM) {
    // The skin's own alpha for this section, not the agent's fade alpha, caps how opaque the peak
    // gets.
    const int maxAlpha = m_osd.Skin().ReadInt(skin::kVolumePeakMeter, skin::kAlpha, skin::kPeakAlphaDefault);
    volume::ReloadOverlay(*this, Host(), m_osd, skin::kVolumePeakMeter, maxAlpha, m_state.CurrentPeak());
    return 0;
}

LRESULT CVolumePeak::OnOsdNotify(WPARAM, LPARAM) {
    RenderFrame(FrameOffset(m_state.CurrentPeak()));
    Show(false);
    return 0;
}

void CVolumePeak::FollowVolumeDisplay() {
    // Without a window there is nothing to show or hide.
    if (!GetSafeHwnd()) return;
    if (Host().IsVolumeDisplayed()) {
        ShowWindow(SW_SHOW);
        // SendMessage runs OnOsdNotify at once, so the frame matches the peak the agent just
        // sampled.
        SendMessage(WM_OSD_NOTIFY);
    } else {
        // Hidden outright, with no fade.
        ShowWindow(SW_HIDE);
    }
}

}  // namespace brev
