#pragma once
// CSoundMonitor: the background of the volume display, with the optional
// label and number, and the anchor the volume meter and peak meter are laid
// over. Its rectangle goes into the shared anchor at every reload and every
// volume notice.

#include "agent/osd/osd_host.h"
#include "agent/osd/volume/volume_state.h"
#include "common/skin/skin_dialog.h"

namespace brev {

class CSoundMonitor : public CSkinDialog {
public:
    static constexpr UINT IDD = 130;

    CSoundMonitor(const SkinContext& context, IOsdHost& osd, IVolumeState& state);

    BOOL OnInitDialog() override;

    DECLARE_MESSAGE_MAP()

protected:
    LRESULT OnOsdReload(WPARAM, LPARAM);
    // Redraws the text for the current volume and starts or prolongs the cycle.
    LRESULT OnOsdVolume(WPARAM, LPARAM);

private:
    void StoreAnchor();

    IOsdHost& m_osd;
    IVolumeState& m_state;
};

}  // namespace brev
