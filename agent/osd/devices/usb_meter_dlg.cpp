#include "agent/osd/devices/usb_meter_dlg.h"

#include "agent/osd/skin_keys.h"
#include "agent/osd/skin_path.h"
#include "agent/osd/skin_values.h"
#include "common/ini/ini.h"
#include "common/settings/settings.h"

namespace brev {

BEGIN_MESSAGE_MAP(CUsbMeterDlg, CSkinDialog)
    ON_MESSAGE(WM_OSD_RELOAD, &CUsbMeterDlg::OnOsdReload)
    ON_MESSAGE(WM_OSD_NOTIFY, &CUsbMeterDlg::OnOsdNotify)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CUsbMeterDlg::CUsbMeterDlg(const SkinContext& context, IOsdHost& osd, IDeviceState& state, CWnd* owner)
    : CSkinDialog(context, owner), m_osd(osd), m_state(state), m_glass(context, osd, this) {}

BOOL CUsbMeterDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SendMessage(WM_OSD_RELOAD);
    return TRUE;
}

LRESULT CUsbMeterDlg::OnOsdReload(WPARAM, LPARAM) {
    const CIni& skin = m_osd.Skin();
    const char* section = m_state.DeviceMode() ? skin::kDeviceState : skin::kPowerState;
    if (const auto mode = skin::ParseAnimation(skin.ReadString(section, skin::kAnimation, "")))
        SetFrames(skin.ReadInt(section, skin::kFrames, skin::kFramesDefault), *mode);
    SetFlip("");
    LoadSkinImage(skin::BuildSkinPath(skin, section, skin::kAnimationFile));
    const RECT anchor = Host().GetAnchorRect();
    MoveWindow(anchor.left + skin.ReadInt(section, skin::kPosX, skin::kPosDefault),
               anchor.top + skin.ReadInt(section, skin::kPosY, skin::kPosDefault), ImageWidth(), ImageHeight());
    SetAlpha(0);
    // Read from the settings file now, not the agent's cached values.
    using namespace settings;
    const CIni& s = m_state.Settings();
    SetFade(s.ReadInt(kSectionSettings, kFadeSpeed, agent_default::kFadeSpeed),
            s.ReadInt(kSectionSettings, kAlpha, agent_default::kAlpha),
            s.ReadInt(kSectionSettings, kShowTime, agent_default::kShowTime));
    ApplyZOrder(m_osd.SetWinPos());
    RenderFrame(FrameOffset(0));
    m_glass.FollowSkin();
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

void CUsbMeterDlg::OnHandleDestroying() {
    m_glass.DestroyWindow();
    CSkinDialog::OnHandleDestroying();
}

}  // namespace brev
