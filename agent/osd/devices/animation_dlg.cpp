/*
 * Serves as the shared base for the animation popups over the hardware background. Subclasses call
 * LoadAnimation with their own skin section at each reload. It reads the host's anchor rectangle
 * at the time of the call, so the strip lands at the section's offset from wherever the anchor
 * stands then.
 */
#include "agent/osd/devices/animation_dlg.h"

#include "common/ini/ini.h"
#include "common/settings/settings.h"
#include "common/skin/skin_keys.h"
#include "common/skin/skin_path.h"
#include "common/skin/skin_values.h"

namespace brev {

CAnimationDlg::CAnimationDlg(const SkinContext& context, IOsdHost& osd, IDeviceState& state, CWnd* owner)
    : CSkinDialog(context, owner), m_osd(osd), m_state(state), m_glass(context, osd, this) {}

BOOL CAnimationDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SendMessage(WM_OSD_RELOAD);
    return TRUE;
}

void CAnimationDlg::LoadAnimation(const char* section) {
    const CIni& skin = m_osd.Skin();
    const CIni& settings = m_state.Settings();
    // An Animation value that does not parse leaves the earlier frame count and mode in place.
    if (const auto mode = skin::ParseAnimation(skin.ReadString(section, skin::kAnimation, "")))
        SetFrames(skin.ReadInt(section, skin::kFrames, skin::kFramesDefault), *mode);
    SetFlip("");
    LoadSkinImage(skin::BuildSkinPath(skin, section, skin::kAnimationFile));
    const RECT anchor = Host().GetAnchorRect();
    // The size comes from the image just loaded, so LoadSkinImage must come before the move.
    MoveWindow(anchor.left + skin.ReadInt(section, skin::kPosX, skin::kPosDefault),
               anchor.top + skin.ReadInt(section, skin::kPosY, skin::kPosDefault), ImageWidth(), ImageHeight());
    SetAlpha(0);
    using namespace settings;
    SetFade(settings.ReadInt(kSectionSettings, kFadeSpeed, agent_default::kFadeSpeed),
            settings.ReadInt(kSectionSettings, kAlpha, agent_default::kAlpha),
            settings.ReadInt(kSectionSettings, kShowTime, agent_default::kShowTime));
    ApplyZOrder(m_osd.SetWinPos());
    RenderFrame(FrameOffset(0));
    m_glass.FollowSkin();
}

void CAnimationDlg::OnHandleDestroying() {
    // The owned glass goes first, while this window still has its handle.
    m_glass.DestroyWindow();
    CSkinDialog::OnHandleDestroying();
}

}  // namespace brev
