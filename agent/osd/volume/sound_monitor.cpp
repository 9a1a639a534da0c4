#include "agent/osd/volume/sound_monitor.h"

#include "agent/osd/volume/volume_reload.h"
#include "common/ini/ini.h"
#include "common/skin/skin_keys.h"
#include "common/skin/skin_values.h"

namespace brev {

BEGIN_MESSAGE_MAP(CSoundMonitor, CSkinDialog)
    ON_MESSAGE(WM_OSD_RELOAD, &CSoundMonitor::OnOsdReload)
    ON_MESSAGE(WM_OSD_VOLUME, &CSoundMonitor::OnOsdVolume)
END_MESSAGE_MAP()

CSoundMonitor::CSoundMonitor(const SkinContext& context, IOsdHost& osd, IVolumeState& state)
    : CSkinDialog(context), m_osd(osd), m_state(state) {}

BOOL CSoundMonitor::OnInitDialog() {
    CDialog::OnInitDialog();
    SendMessage(WM_OSD_RELOAD);
    StoreAnchor();
    return TRUE;
}

void CSoundMonitor::StoreAnchor() { Host().SetAnchorRect(GetWindowRect()); }

LRESULT CSoundMonitor::OnOsdReload(WPARAM, LPARAM) {
    volume::ReloadBackground(*this, m_osd, m_state.Settings(), skin::kVolumeBack);
    // The meter and peak meter reload right after this one and sit on it.
    StoreAnchor();
    return 0;
}

LRESULT CSoundMonitor::OnOsdVolume(WPARAM, LPARAM) {
    StoreAnchor();
    // Read from the skin on every notice, so an edited skin file shows its
    // new text style at the next volume change.
    const CIni& skin = m_osd.Skin();
    const char* section = skin::kVolumeText;
    if (skin.HasSection(section)) {
        const skin::Rgb colour = skin::ParseColour(skin.ReadString(section, skin::kTextColor, ""));
        const int style = skin::ParseStyle(skin.ReadString(section, skin::kStyle, ""));
        SetTextFont(skin.ReadString(section, skin::kFont, ""), skin.ReadInt(section, skin::kSize, skin::kSizeDefault),
                    style);
        SetTextArgb(skin::TextArgb(skin.ReadInt(section, skin::kAlpha, skin::kTextAlphaDefault), colour));
        const std::string text =
            skin::VolumeText(skin.ReadString(section, skin::kTextFormat, ""), m_state.CurrentVolume());
        SetText(text, skin.ReadInt(section, skin::kPosX, skin::kPosDefault),
                skin.ReadInt(section, skin::kPosY, skin::kPosDefault), true);
    } else {
        // Redraws the bare background, so text left by an earlier skin goes.
        SetTextArgb(0);
        SetText("", 0, 0, true);
    }
    Show(false);
    return 0;
}

}  // namespace brev
