#include "agent/osd/devices/usb_meter_dlg.h"

#include "common/skin/skin_keys.h"

namespace brev {

BEGIN_MESSAGE_MAP(CUsbMeterDlg, CSkinDialog)
    ON_MESSAGE(WM_OSD_RELOAD, &CUsbMeterDlg::OnOsdReload)
    ON_MESSAGE(WM_OSD_NOTIFY, &CUsbMeterDlg::OnOsdNotify)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CUsbMeterDlg::CUsbMeterDlg(const SkinContext& context, IOsdHost& osd, IDeviceState& state, CWnd* owner)
    : CAnimationDlg(context, osd, state, owner) {}

LRESULT CUsbMeterDlg::OnOsdReload(WPARAM, LPARAM) {
    LoadAnimation(m_state.DeviceMode() ? skin::kDeviceState : skin::kPowerState);
    return 0;
}

LRESULT CUsbMeterDlg::OnOsdNotify(WPARAM, LPARAM) {
    // Shown at every event. (An event arriving just as a round of the
    // animation had ended would otherwise leave the animation unshown and
    // a 10 ms timer running until the next event.)
    KillTimer(TIMER_USB_ANIMATION);
    Show(false);
    return 0;
}

void CUsbMeterDlg::OnTimer(UINT_PTR id) {
    AnimationStep();
    CSkinDialog::OnTimer(id);
}

void CUsbMeterDlg::AnimationStep() {
    m_bAnimating = true;
    m_glass.Notify();
    RenderFrame(FrameOffset(m_nAnimation));
    if (++m_nAnimation >= 100) {
        m_bAnimating = false;
        m_nAnimation = 0;
    }
}

}  // namespace brev
