/*
 * Draws the brightness level meter over the brightness background. A reload rebuilds it from the
 * skin's meter section through the shared volume overlay loader, and the glass then follows the
 * skin. A notice sets the host's anchor to this window's rectangle, renders the frame for the
 * current percent, notifies the glass and shows the meter.
 */
#include "agent/osd/brightness/bright_meter.h"

#include "agent/osd/volume/volume_reload.h"
#include "common/skin/skin_keys.h"

namespace brev {

BEGIN_MESSAGE_MAP(CBrightMeter, CSkinDialog)
    ON_MESSAGE(WM_OSD_RELOAD, &CBrightMeter::OnOsdReload)
    ON_MESSAGE(WM_OSD_NOTIFY, &CBrightMeter::OnOsdNotify)
END_MESSAGE_MAP()

CBrightMeter::CBrightMeter(const SkinContext& context, IOsdHost& osd, IBrightnessState& state, CWnd* owner)
    : CSkinDialog(context, owner), m_osd(osd), m_state(state), m_glass(context, osd, this) {}

BOOL CBrightMeter::OnInitDialog() {
    CDialog::OnInitDialog();
    // Sent rather than posted, so the skin is applied before OnInitDialog returns.
    SendMessage(WM_OSD_RELOAD);
    return TRUE;
}

LRESULT CBrightMeter::OnOsdReload(WPARAM, LPARAM) {
    // The volume meter's reload, on the brightness section.
    volume::ReloadOverlay(*this, Host(), m_osd, skin::kBrightnessMeter, m_osd.Fade().alpha,
                          BrightnessPercent(m_state.BrightnessShown()));
    m_glass.FollowSkin();
    return 0;
}

LRESULT CBrightMeter::OnOsdNotify(WPARAM, LPARAM) {
    Host().SetAnchorRect(GetWindowRect());
    RenderFrame(FrameOffset(BrightnessPercent(m_state.BrightnessShown())));
    m_glass.Notify();
    Show(false);
    return 0;
}

void CBrightMeter::OnHandleDestroying() {
    // The glass, created with this window as owner, goes before this handle does.
    m_glass.DestroyWindow();
    CSkinDialog::OnHandleDestroying();
}

}  // namespace brev
