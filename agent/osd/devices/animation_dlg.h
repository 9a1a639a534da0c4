#pragma once
// CAnimationDlg: a popup that shows an animation strip laid over the
// hardware background (the device animation, the power countdown). Both load
// their strip the same way from a section of the skin.

#include "common/ini/ini.h"
#include "common/skin/skin_dialog.h"

namespace brev {

class CAnimationDlg : public CSkinDialog {
protected:
    using CSkinDialog::CSkinDialog;

    // The strip of `section` (Animation, Frames, Animation_File), placed at
    // the section's Pos_X/Pos_Y from the anchor, hidden at alpha 0 with the
    // fade read from `settings` now (not the agent's cached values), stacked
    // by `zOrder` and drawn at its first frame.
    void LoadAnimation(const CIni& skin, const char* section, const CIni& settings, int zOrder);
};

}  // namespace brev
