/*
 * Shows the mute picture as a volume background popup. Its reload goes through the shared
 * background reload with the mute section. Each mute notice reads NotifyVolume from the settings
 * file afresh, so a change applies at the next mute.
 */
#include "agent/osd/volume/mute_dlg.h"

#include "agent/osd/volume/volume_reload.h"
#include "common/ini/ini.h"
#include "common/settings/settings.h"
#include "common/skin/skin_keys.h"

namespace brev {

BEGIN_MESSAGE_MAP(CMuteDlg, CSkinDialog)
    ON_MESSAGE(WM_OSD_RELOAD, &CMuteDlg::OnOsdReload)
    ON_MESSAGE(WM_OSD_MUTE, &CMuteDlg::OnOsdMute)
END_MESSAGE_MAP()

CMuteDlg::CMuteDlg(const SkinContext& context, IOsdHost& osd, IVolumeState& state, CWnd* parent)
    : CSkinDialog(context, parent), m_osd(osd), m_state(state) {}

BOOL CMuteDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SendMessage(WM_OSD_RELOAD);
    return TRUE;
}

LRESULT CMuteDlg::OnOsdReload(WPARAM, LPARAM) {
    // Placed by the settings' position word like the other backgrounds, not by the anchor.
    volume::ReloadBackground(*this, m_osd, m_state.Settings(), skin::kVolumeMute);
    return 0;
}

LRESULT CMuteDlg::OnOsdMute(WPARAM, LPARAM) {
    // Only 1 means on, as with every Notify key the agent reads.
    const int notify = m_state.Settings().ReadInt(settings::kSectionSettings, settings::kNotifyVolume,
                                                  settings::agent_default::kNotifyVolume);
    // Any other value, 0 included, leaves the popup as it is.
    if (notify == 1) Show(false);
    return 0;
}

}  // namespace brev
