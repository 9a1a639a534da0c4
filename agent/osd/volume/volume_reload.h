#pragma once
// The two reloads the volume popups share. A background popup is placed by
// the settings' position word and fades with the agent's values; an overlay
// takes its place from the anchor rectangle, so it lands on whichever
// background stored the anchor last, and shows the frame for its level.

#include "agent/osd/osd_host.h"
#include "common/skin/skin_dialog.h"

namespace brev {
class CIni;
}

namespace brev::volume {

// Flip, image, whole-picture render (with the text layer if one is on),
// alpha 0, position word, the agent's fade values, stacking mode.
void ReloadBackground(CSkinDialog& popup, const IOsdHost& osd, const CIni& settings, const char* section);

// Animation, flip, image, move to the anchor's corner plus the section's
// offset, alpha 0, fade with `maxAlpha`, stacking mode, then the frame that
// shows `level`.
void ReloadOverlay(CSkinDialog& popup, const IPopupHost& host, const IOsdHost& osd, const char* section,
                   int maxAlpha, int level);

}  // namespace brev::volume
