/*
 * Reloads, places and shows the picture a skin lays over its owner popup. On reload it reads the
 * flip word and image from the skin's glass section, moves to the anchor rectangle's corner plus
 * that section's offset at the image's size, renders, and takes the agent's fade values and
 * stacking mode. The owner calls FollowSkin after its own reload and Notify with each of its
 * notices, so the glass follows the owner's skin and fade cycle.
 */
#include "agent/osd/glass_dlg.h"

#include "common/ini/ini.h"
#include "common/skin/skin_keys.h"
#include "common/skin/skin_path.h"

namespace brev {

BEGIN_MESSAGE_MAP(CGlassDlg, CSkinDialog)
    ON_MESSAGE(WM_OSD_RELOAD, &CGlassDlg::OnOsdReload)
    ON_MESSAGE(WM_OSD_NOTIFY, &CGlassDlg::OnOsdNotify)
END_MESSAGE_MAP()

CGlassDlg::CGlassDlg(const SkinContext& context, IOsdHost& osd, CWnd* owner)
    : CSkinDialog(context, owner), m_osd(osd) {}

BOOL CGlassDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SendMessage(WM_OSD_RELOAD);
    return TRUE;
}

LRESULT CGlassDlg::OnOsdReload(WPARAM, LPARAM) {
    const CIni& skin = m_osd.Skin();
    SetFlip(skin.ReadString(skin::kGlass, skin::kFlip, ""));
    LoadSkinImage(skin::BuildSkinPath(skin, skin::kGlass, skin::kImage));
    // Read at each reload, so the glass sits on whatever rectangle the owner stored in the anchor
    // last.
    const RECT anchor = Host().GetAnchorRect();
    MoveWindow(anchor.left + skin.ReadInt(skin::kGlass, skin::kPosX, skin::kPosDefault),
               anchor.top + skin.ReadInt(skin::kGlass, skin::kPosY, skin::kPosDefault), ImageWidth(), ImageHeight());
    RenderImage();
    // Rendered first, then set to alpha 0: the window holds the new picture but stays invisible
    // until a notice shows it.
    SetAlpha(0);
    const FadeSettings fade = m_osd.Fade();
    SetFade(fade.fadeSpeed, fade.alpha, fade.showTime);
    ApplyZOrder(m_osd.SetWinPos());
    return 0;
}

LRESULT CGlassDlg::OnOsdNotify(WPARAM, LPARAM) {
    Show(false);
    return 0;
}

void CGlassDlg::FollowSkin() {
    // An empty path means the skin names no glass image.
    if (skin::BuildSkinPath(m_osd.Skin(), skin::kGlass, skin::kImage).empty()) {
        DestroyWindow();
        return;
    }
    if (!GetSafeHwnd()) {
        // No separate reload is sent here: OnInitDialog sends it as the window is created.
        Create();
        ShowWindow(SW_SHOW);
    } else {
        SendMessage(WM_OSD_RELOAD);
    }
}

void CGlassDlg::Notify() {
    // Before the window exists, the notice is dropped.
    if (GetSafeHwnd()) SendMessage(WM_OSD_NOTIFY);
}

}  // namespace brev
