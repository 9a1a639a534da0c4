#pragma once
// CAnimationDlg: a popup that shows an animation strip laid over the
// hardware background (the device animation, the power countdown). Both load
// their strip the same way from a section of the skin, reload at creation
// and own the glass the skin may lay over them.

#include "agent/osd/devices/device_state.h"
#include "agent/osd/glass_dlg.h"
#include "agent/osd/osd_host.h"
#include "common/skin/skin_dialog.h"

namespace brev {

class CAnimationDlg : public CSkinDialog {
public:
    BOOL OnInitDialog() override;

    [[nodiscard]] const CGlassDlg& Glass() const { return m_glass; }

protected:
    CAnimationDlg(const SkinContext& context, IOsdHost& osd, IDeviceState& state, CWnd* owner);

    // The strip of the skin's `section` (Animation, Frames, Animation_File),
    // placed at the section's Pos_X/Pos_Y from the anchor, hidden at alpha 0
    // with the fade read from the settings now (not the agent's cached
    // values), stacked as the agent stacks popups and drawn at its first
    // frame; the glass follows the skin.
    void LoadAnimation(const char* section);
    void OnHandleDestroying() override;

    IOsdHost& m_osd;
    IDeviceState& m_state;
    CGlassDlg m_glass;
};

}  // namespace brev
