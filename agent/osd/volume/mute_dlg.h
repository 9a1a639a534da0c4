#pragma once
// CMuteDlg: the picture shown on every mute or unmute, placed like the
// other backgrounds. It is the one volume popup that asks the settings
// itself whether to show: the mute notice reaches it whatever NotifyVolume
// says.

#include "agent/osd/osd_host.h"
#include "agent/osd/volume/volume_state.h"
#include "common/skin/skin_dialog.h"

namespace brev {

class CMuteDlg : public CSkinDialog {
public:
    static constexpr UINT IDD = 131;

    // The agent makes its main dialog the parent.
    CMuteDlg(const SkinContext& context, IOsdHost& osd, IVolumeState& state, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

    DECLARE_MESSAGE_MAP()

protected:
    LRESULT OnOsdReload(WPARAM, LPARAM);
    // Starts or prolongs the cycle when [Settings] NotifyVolume is 1.
    LRESULT OnOsdMute(WPARAM, LPARAM);

private:
    IOsdHost& m_osd;
    IVolumeState& m_state;
};

}  // namespace brev
