#include "agent/osd/volume/volume_reload.h"

#include "common/ini/ini.h"
#include "common/settings/settings.h"
#include "common/skin/skin_keys.h"
#include "common/skin/skin_path.h"
#include "common/skin/skin_values.h"

namespace brev::volume {

void ReloadBackground(CSkinDialog& popup, const IOsdHost& osd, const CIni& settings, const char* section) {
    const CIni& skin = osd.Skin();
    popup.SetFlip(skin.ReadString(section, skin::kFlip, ""));
    popup.LoadSkinImage(skin::BuildSkinPath(skin, section, skin::kImage));
    popup.RenderImage();
    popup.SetAlpha(0);
    // Rendered before placing: the window rectangle that becomes the anchor
    // takes its size from the surface pushed here.
    popup.PlaceAt(settings.ReadString(settings::kSectionSettings, settings::kPosition, settings::agent_default::kPosition),
                  0, 0);
    const FadeSettings fade = osd.Fade();
    popup.SetFade(fade.fadeSpeed, fade.alpha, fade.showTime);
    popup.ApplyZOrder(osd.SetWinPos());
}

void ReloadOverlay(CSkinDialog& popup, const IPopupHost& host, const IOsdHost& osd, const char* section,
                   int maxAlpha, int level) {
    const CIni& skin = osd.Skin();
    // An unknown word keeps the mode and count the popup had: a skin typo
    // must not turn a strip into one tall picture.
    if (const auto mode = skin::ParseAnimation(skin.ReadString(section, skin::kAnimation, "")))
        popup.SetFrames(skin.ReadInt(section, skin::kFrames, skin::kFramesDefault), *mode);
    popup.SetFlip(skin.ReadString(section, skin::kFlip, ""));
    popup.LoadSkinImage(skin::BuildSkinPath(skin, section, skin::kImage));
    const RECT anchor = host.GetAnchorRect();
    popup.MoveWindow(anchor.left + skin.ReadInt(section, skin::kPosX, skin::kPosDefault),
                     anchor.top + skin.ReadInt(section, skin::kPosY, skin::kPosDefault), popup.ImageWidth(),
                     popup.ImageHeight());
    popup.SetAlpha(0);
    const FadeSettings fade = osd.Fade();
    popup.SetFade(fade.fadeSpeed, maxAlpha, fade.showTime);
    popup.ApplyZOrder(osd.SetWinPos());
    popup.RenderFrame(popup.FrameOffset(level));
}

}  // namespace brev::volume
