#include "agent/osd/devices/usb_monitor.h"

#include "agent/osd/skin_keys.h"
#include "agent/osd/skin_path.h"
#include "common/ini/ini.h"
#include "common/settings/settings.h"

namespace brev {

BEGIN_MESSAGE_MAP(CUsbMonitor, CSkinDialog)
    ON_MESSAGE(WM_OSD_RELOAD, &CUsbMonitor::OnOsdReload)
    ON_MESSAGE(WM_OSD_NOTIFY, &CUsbMonitor::OnOsdNotify)
END_MESSAGE_MAP()

CUsbMonitor::CUsbMonitor(const SkinContext& context, IOsdHost& osd, IDeviceState& state)
    : CSkinDialog(context), m_osd(osd), m_state(state), m_meter(context, osd, state, this) {}

BOOL CUsbMonitor::OnInitDialog() {
    CDialog::OnInitDialog();
    SendMessage(WM_OSD_RELOAD);
    StoreAnchor();
    return TRUE;
}

const char* CUsbMonitor::ModeSection() const {
    return m_state.DeviceMode() ? skin::kDeviceState : skin::kPowerState;
}

void CUsbMonitor::StoreAnchor() { Host().SetAnchorRect(GetWindowRect()); }

void CUsbMonitor::LoadModeImage() {
    LoadSkinImage(skin::BuildSkinPath(m_osd.Skin(), ModeSection(), skin::kImage));
    RenderImage();
}

LRESULT CUsbMonitor::OnOsdReload(WPARAM, LPARAM) {
    // The background first and the anchor after it, so the animation lands
    // on this picture, whichever popup stored the anchor before.
    const CIni& skin = m_osd.Skin();
    LoadModeImage();
    SetAlpha(0);
    PlaceAt(m_state.Settings().ReadString(settings::kSectionSettings, settings::kPosition,
                                          settings::agent_default::kPosition),
            0, 0);
    const FadeSettings fade = m_osd.Fade();
    SetFade(fade.fadeSpeed, fade.alpha, fade.showTime);
    ApplyZOrder(m_osd.SetWinPos());
    StoreAnchor();

    if (skin.HasSection(skin::kDeviceState)) {
        if (!skin::BuildSkinPath(skin, skin::kDeviceState, skin::kImage).empty()) {
            if (!m_meter.GetSafeHwnd()) {
                if (m_meter.Create()) m_meter.ShowWindow(SW_SHOW);
            } else {
                m_meter.SendMessage(WM_OSD_RELOAD);
            }
        } else {
            m_meter.DestroyWindow();
        }
    }
    return 0;
}

LRESULT CUsbMonitor::OnOsdNotify(WPARAM, LPARAM) {
    StoreAnchor();
    if (m_state.DeviceMode()) {
        const int notify = m_state.Settings().ReadInt(settings::kSectionSettings, settings::kNotifyUSB,
                                                      settings::agent_default::kNotifyUSB);
        if (notify != 1) return 0;
        if (m_meter.GetSafeHwnd()) m_meter.SendMessage(WM_OSD_NOTIFY);
        Show(false);
    }
    // Power mode (the countdown) is not shown by this popup yet.
    return 0;
}

void CUsbMonitor::OnHandleDestroying() {
    m_meter.DestroyWindow();
    CSkinDialog::OnHandleDestroying();
}

}  // namespace brev
