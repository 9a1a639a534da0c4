#include "agent/osd/volume/sound_meter.h"

#include "agent/osd/volume/volume_reload.h"
#include "common/skin/skin_keys.h"

namespace brev {

BEGIN_MESSAGE_MAP(CSoundMeter, CSkinDialog)
    ON_MESSAGE(WM_OSD_RELOAD, &CSoundMeter::OnOsdReload)
    ON_MESSAGE(WM_OSD_NOTIFY, &CSoundMeter::OnOsdNotify)
END_MESSAGE_MAP()

CSoundMeter::CSoundMeter(const SkinContext& context, IOsdHost& osd, IVolumeState& state)
    : CSkinDialog(context), m_osd(osd), m_state(state), m_glass(context, osd, this) {}

BOOL CSoundMeter::OnInitDialog() {
    CDialog::OnInitDialog();
    SendMessage(WM_OSD_RELOAD);
    return TRUE;
}

LRESULT CSoundMeter::OnOsdReload(WPARAM, LPARAM) {
    volume::ReloadOverlay(*this, Host(), m_osd, skin::kVolumeMeter, m_osd.Fade().alpha, m_state.CurrentVolume());
    // The anchor still holds what the meter was placed by, so the glass
    // lands at its offset from the same background.
    m_glass.FollowSkin();
    return 0;
}

LRESULT CSoundMeter::OnOsdNotify(WPARAM, LPARAM) {
    Host().SetAnchorRect(GetWindowRect());
    m_glass.Notify();
    RenderFrame(FrameOffset(m_state.CurrentVolume()));
    Show(false);
    return 0;
}

void CSoundMeter::OnHandleDestroying() {
    m_glass.DestroyWindow();
    CSkinDialog::OnHandleDestroying();
}

}  // namespace brev
