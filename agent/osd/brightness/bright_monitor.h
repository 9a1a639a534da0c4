#pragma once
// CBrightMonitor: the background of the brightness display, with the
// optional label and percent, and the owner of the brightness meter, whose
// window it creates, reloads and destroys as the skin asks. Its rectangle
// is the anchor the meter is laid over.

#include "agent/osd/brightness/bright_meter.h"
#include "agent/osd/brightness/brightness_state.h"
#include "agent/osd/osd_host.h"
#include "common/skin/skin_dialog.h"

namespace brev {

class CBrightMonitor : public CSkinDialog {
public:
    static constexpr UINT IDD = 133;

    CBrightMonitor(const SkinContext& context, IOsdHost& osd, IBrightnessState& state);

    BOOL OnInitDialog() override;

    [[nodiscard]] CBrightMeter& Meter() { return m_meter; }
    [[nodiscard]] const CBrightMeter& Meter() const { return m_meter; }

    DECLARE_MESSAGE_MAP()

protected:
    LRESULT OnOsdReload(WPARAM, LPARAM);
    // Redraws the text for the brightness shown, notifies the meter and
    // starts or prolongs the cycle.
    LRESULT OnOsdNotify(WPARAM, LPARAM);

    void OnHandleDestroying() override;

private:
    void StoreAnchor();
    void FollowSkinWithMeter();

    IOsdHost& m_osd;
    IBrightnessState& m_state;
    CBrightMeter m_meter;
};

}  // namespace brev
