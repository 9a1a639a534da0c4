#include "agent/osd/devices/usb_monitor.h"

#include "common/ini/ini.h"
#include "common/settings/settings.h"
#include "common/skin/skin_keys.h"
#include "common/skin/skin_path.h"

namespace brev {

BEGIN_MESSAGE_MAP(CUsbMonitor, CSkinDialog)
    ON_MESSAGE(WM_OSD_RELOAD, &CUsbMonitor::OnOsdReload)
    ON_MESSAGE(WM_OSD_NOTIFY, &CUsbMonitor::OnOsdNotify)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CUsbMonitor::CUsbMonitor(const SkinContext& context, IOsdHost& osd, IDeviceState& state)
    : CSkinDialog(context),
      m_osd(osd),
      m_state(state),
      m_meter(context, osd, state, this),
      m_countdown(context, osd, state, this) {}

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
    LoadModeImage();
    SetAlpha(0);
    PlaceAt(m_state.Settings().ReadString(settings::kSectionSettings, settings::kPosition,
                                          settings::agent_default::kPosition),
            0, 0);
    const FadeSettings fade = m_osd.Fade();
    SetFade(fade.fadeSpeed, fade.alpha, fade.showTime);
    ApplyZOrder(m_osd.SetWinPos());
    StoreAnchor();

    FollowSkin(m_meter, skin::kDeviceState);
    FollowSkin(m_countdown, skin::kPowerState);
    return 0;
}

void CUsbMonitor::FollowSkin(CSkinDialog& child, const char* section) {
    const CIni& skin = m_osd.Skin();
    if (!skin.HasSection(section)) return;
    if (skin::BuildSkinPath(skin, section, skin::kImage).empty()) {
        child.DestroyWindow();
    } else if (!child.GetSafeHwnd()) {
        if (child.Create()) child.ShowWindow(SW_SHOW);
    } else {
        child.SendMessage(WM_OSD_RELOAD);
    }
}

LRESULT CUsbMonitor::OnOsdNotify(WPARAM, LPARAM) {
    StoreAnchor();
    if (m_state.DeviceMode()) {
        const int notify = m_state.Settings().ReadInt(settings::kSectionSettings, settings::kNotifyUSB,
                                                      settings::agent_default::kNotifyUSB);
        if (notify != 1) return 0;
        if (m_meter.GetSafeHwnd()) m_meter.SendMessage(WM_OSD_NOTIFY);
        Show(false);
        return 0;
    }
    const int notify = m_state.Settings().ReadInt(settings::kSectionSettings, settings::kNotifyPower,
                                                  settings::agent_default::kNotifyPower);
    if (notify != 1) return 0;
    // Only the countdown ever ends the keep-alive: without it the popup
    // would stay and hold the keyboard for good.
    if (!m_countdown.GetSafeHwnd()) return 0;
    m_countdown.SendMessage(WM_OSD_NOTIFY);
    SetTimer(TIMER_POWER_KEEPALIVE, kPowerKeepAliveMs);
    return 0;
}

void CUsbMonitor::OnTimer(UINT_PTR id) {
    if (id == TIMER_POWER_KEEPALIVE) KeepAlive();
    CSkinDialog::OnTimer(id);
}

void CUsbMonitor::KeepAlive() {
    // Ends with the count, even if a device event took the popup over
    // meanwhile: the keyboard must not stay held.
    if (m_state.Countdown()) {
        KillTimer(TIMER_POWER_KEEPALIVE);
        ReleaseKeyboard();
        return;
    }
    if (m_state.DeviceMode()) return;
    if (!IsWindowVisible()) ShowWindow(SW_SHOW);
    Show(false);
    // After the show, which puts the window on screen at the first tick.
    // Asked again at every tick: another window may have taken the focus.
    if (ILayer* layer = Layer()) m_bKeyboard = layer->TakeKeyboard() != FALSE || m_bKeyboard;
}

void CUsbMonitor::ReleaseKeyboard() {
    if (!m_bKeyboard) return;
    if (ILayer* layer = Layer()) layer->ReleaseKeyboard();
    m_bKeyboard = false;
}

BOOL CUsbMonitor::PreTranslateMessage(MSG* msg) {
    // Only while a count runs: an Escape seen after its end would cancel
    // the next countdown at its first tick.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE && !m_state.Countdown())
        m_state.SetCountdownCancel(true);
    return CSkinDialog::PreTranslateMessage(msg);
}

void CUsbMonitor::OnHandleCreated() {
    CSkinDialog::OnHandleCreated();
    // Keys reach the window as posted key-downs, seen by PreTranslateMessage.
    if (ILayer* layer = Layer()) {
        const HWND self = GetSafeHwnd();
        layer->SetKeyHandler([self](const LayerKeyEvent& key) {
            if (key.vk != 0) ::brev::PostMessage(self, WM_KEYDOWN, key.vk, 0);
        });
    }
}

void CUsbMonitor::OnHandleDestroying() {
    ReleaseKeyboard();
    m_countdown.DestroyWindow();
    m_meter.DestroyWindow();
    CSkinDialog::OnHandleDestroying();
}

}  // namespace brev
