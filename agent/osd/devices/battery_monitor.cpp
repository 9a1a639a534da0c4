/*
 * Drives the battery popup. A reload loads the Image_AC picture, hides it at alpha 0 and places it
 * by the settings' Position. It then sets the fixed fade step and stay ticks with the host's alpha
 * and stacks it as the host says. A notice returns unless NotifyBattery is 1; otherwise it moves
 * the popup to the corner next to the taskbar's notification area and shows it.
 */
#include "agent/osd/devices/battery_monitor.h"

#include "common/ini/ini.h"
#include "common/settings/settings.h"
#include "common/skin/skin_keys.h"
#include "common/skin/skin_path.h"

namespace brev {

BEGIN_MESSAGE_MAP(CBatteryMonitor, CSkinDialog)
    ON_MESSAGE(WM_OSD_RELOAD, &CBatteryMonitor::OnOsdReload)
    ON_MESSAGE(WM_OSD_NOTIFY, &CBatteryMonitor::OnOsdNotify)
END_MESSAGE_MAP()

const char* BatteryCorner(TaskbarEdge edge) {
    // Top gives TopRight and Left gives BottomLeft. Bottom, Right and any value outside the listed
    // ones fall through to BottomRight.
    switch (edge) {
        case TaskbarEdge::Top: return "TopRight";
        case TaskbarEdge::Left: return "BottomLeft";
        case TaskbarEdge::Bottom:
        case TaskbarEdge::Right: break;
    }
    return "BottomRight";
}

CBatteryMonitor::CBatteryMonitor(const SkinContext& context, IOsdHost& osd, IDeviceState& state)
    : CSkinDialog(context), m_osd(osd), m_state(state) {}

BOOL CBatteryMonitor::OnInitDialog() {
    CDialog::OnInitDialog();
    SendMessage(WM_OSD_RELOAD);
    return TRUE;
}

void CBatteryMonitor::SetBatteryImage(const char* key) {
    LoadSkinImage(skin::BuildSkinPath(m_osd.Skin(), skin::kBattery, key));
    RenderImage();
}

LRESULT CBatteryMonitor::OnOsdReload(WPARAM, LPARAM) {
    // Image_AC stays the picture until the agent calls SetBatteryImage with another key.
    SetBatteryImage(skin::kImageAC);
    SetAlpha(0);
    PlaceAt(m_state.Settings().ReadString(settings::kSectionSettings, settings::kPosition,
                                          settings::agent_default::kPosition),
            0, 0);
    SetFade(kBatteryFadeStep, m_osd.Fade().alpha, kBatteryStayTicks);
    ApplyZOrder(m_osd.SetWinPos());
    return 0;
}

LRESULT CBatteryMonitor::OnOsdNotify(WPARAM, LPARAM) {
    const int notify = m_state.Settings().ReadInt(settings::kSectionSettings, settings::kNotifyBattery,
                                                  settings::agent_default::kNotifyBattery);
    if (notify != 1) return 0;
    // The corner is chosen at each notice, so a taskbar moved since the reload is followed, and
    // this replaces the Position placement.
    PlaceAt(BatteryCorner(GetTaskbarEdge()), 0, 0);
    Show(false);
    return 0;
}

}  // namespace brev
