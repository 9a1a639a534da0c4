/*
 * Runs the brightness background popup. Each reload first creates, reloads or destroys the meter
 * window as the skin asks, then reloads the background and records its rectangle as the host's
 * anchor. Each notice re-records the anchor and returns early unless NotifyBright is 1. Otherwise
 * it sets or clears the percent text from the skin's text section, forwards the notice to the
 * meter if its window exists, and shows the popup. The meter's window is destroyed together with
 * this one.
 */
#include "agent/osd/brightness/bright_monitor.h"

#include "agent/osd/volume/volume_reload.h"
#include "common/ini/ini.h"
#include "common/settings/settings.h"
#include "common/skin/skin_keys.h"
#include "common/skin/skin_path.h"
#include "common/skin/skin_values.h"

namespace brev {

BEGIN_MESSAGE_MAP(CBrightMonitor, CSkinDialog)
    ON_MESSAGE(WM_OSD_RELOAD, &CBrightMonitor::OnOsdReload)
    ON_MESSAGE(WM_OSD_NOTIFY, &CBrightMonitor::OnOsdNotify)
END_MESSAGE_MAP()

CBrightMonitor::CBrightMonitor(const SkinContext& context, IOsdHost& osd, IBrightnessState& state)
    : CSkinDialog(context), m_osd(osd), m_state(state), m_meter(context, osd, state, this) {}

BOOL CBrightMonitor::OnInitDialog() {
    CDialog::OnInitDialog();
    SendMessage(WM_OSD_RELOAD);
    StoreAnchor();
    return TRUE;
}

void CBrightMonitor::StoreAnchor() { Host().SetAnchorRect(GetWindowRect()); }

void CBrightMonitor::FollowSkinWithMeter() {
    const CIni& skin = m_osd.Skin();
    // A skin without the section leaves the meter as it is; the agent's
    // reload still reaches a meter window that exists.
    if (!skin.HasSection(skin::kBrightnessMeter)) return;
    // An image path that builds empty means the skin wants no meter, so an existing meter window
    // is destroyed. Otherwise a missing window is created and shown, and an existing one is
    // reloaded.
    if (!skin::BuildSkinPath(skin, skin::kBrightnessMeter, skin::kImage).empty()) {
        if (!m_meter.GetSafeHwnd()) {
            // No reload is sent to a new meter here, because its OnInitDialog reloads itself.
            if (m_meter.Create()) m_meter.ShowWindow(SW_SHOW);
        } else {
            m_meter.SendMessage(WM_OSD_RELOAD);
        }
    } else if (m_meter.GetSafeHwnd()) {
        m_meter.DestroyWindow();
    }
}

LRESULT CBrightMonitor::OnOsdReload(WPARAM, LPARAM) {
    FollowSkinWithMeter();
    volume::ReloadBackground(*this, m_osd, m_state.Settings(), skin::kBrightnessBack);
    // The meter reloads again right after this one and sits on it.
    StoreAnchor();
    return 0;
}

LRESULT CBrightMonitor::OnOsdNotify(WPARAM, LPARAM) {
    StoreAnchor();
    if (m_state.Settings().ReadInt(settings::kSectionSettings, settings::kNotifyBright,
                                   settings::agent_default::kNotifyBright) != 1)
        return 0;
    const CIni& skin = m_osd.Skin();
    const char* section = skin::kBrightnessText;
    if (skin.HasSection(section)) {
        const skin::Rgb colour = skin::ParseColour(skin.ReadString(section, skin::kTextColor, ""));
        const int style = skin::ParseStyle(skin.ReadString(section, skin::kStyle, ""));
        // Clamped only for the text: brightness 260 gives 102, which is shown as 100.
        int percent = BrightnessPercent(m_state.BrightnessShown());
        if (percent < 0) percent = 0;
        if (percent > 100) percent = 100;
        SetTextFont(skin.ReadString(section, skin::kFont, ""), skin.ReadInt(section, skin::kSize, skin::kSizeDefault),
                    style);
        SetTextArgb(skin::TextArgb(skin.ReadInt(section, skin::kAlpha, skin::kTextAlphaDefault), colour));
        SetText(skin::BrightnessText(skin.ReadString(section, skin::kTextFormat, ""), percent),
                skin.ReadInt(section, skin::kPosX, skin::kPosDefault), skin.ReadInt(section, skin::kPosY, skin::kPosDefault),
                true);
    } else {
        // Without the section, the text is emptied and its colour set to 0.
        SetTextArgb(0);
        SetText("", 0, 0, true);
    }
    // The meter is notified only after the text is set and only while its window exists.
    if (m_meter.GetSafeHwnd()) m_meter.SendMessage(WM_OSD_NOTIFY);
    Show(false);
    return 0;
}

void CBrightMonitor::OnHandleDestroying() {
    // The meter is owned by this window and goes with it.
    m_meter.DestroyWindow();
    CSkinDialog::OnHandleDestroying();
}

}  // namespace brev
