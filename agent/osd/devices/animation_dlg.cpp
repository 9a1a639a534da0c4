#include "agent/osd/devices/animation_dlg.h"

#include "agent/osd/skin_keys.h"
#include "agent/osd/skin_path.h"
#include "agent/osd/skin_values.h"
#include "common/settings/settings.h"

namespace brev {

void CAnimationDlg::LoadAnimation(const CIni& skin, const char* section, const CIni& settings, int zOrder) {
    if (const auto mode = skin::ParseAnimation(skin.ReadString(section, skin::kAnimation, "")))
        SetFrames(skin.ReadInt(section, skin::kFrames, skin::kFramesDefault), *mode);
    SetFlip("");
    LoadSkinImage(skin::BuildSkinPath(skin, section, skin::kAnimationFile));
    const RECT anchor = Host().GetAnchorRect();
    MoveWindow(anchor.left + skin.ReadInt(section, skin::kPosX, skin::kPosDefault),
               anchor.top + skin.ReadInt(section, skin::kPosY, skin::kPosDefault), ImageWidth(), ImageHeight());
    SetAlpha(0);
    using namespace settings;
    SetFade(settings.ReadInt(kSectionSettings, kFadeSpeed, agent_default::kFadeSpeed),
            settings.ReadInt(kSectionSettings, kAlpha, agent_default::kAlpha),
            settings.ReadInt(kSectionSettings, kShowTime, agent_default::kShowTime));
    ApplyZOrder(zOrder);
    RenderFrame(FrameOffset(0));
}

}  // namespace brev
