#pragma once
// CUsbMeterDlg: the animation over the hardware background. Every timer
// message of its window (the fade and stay ticks included) moves the
// animation one percent on, so the picture runs while the popup is up and
// goes on where it stopped at the next event. It owns the glass the skin may
// lay over it.

#include "agent/osd/devices/animation_dlg.h"
#include "agent/osd/devices/device_state.h"
#include "agent/osd/glass_dlg.h"
#include "agent/osd/osd_host.h"
#include "common/skin/skin_dialog.h"

namespace brev {

// The extra timer that only advances the animation.
inline constexpr UINT_PTR TIMER_USB_ANIMATION = 0;
inline constexpr UINT kUsbAnimationTickMs = 10;

class CUsbMeterDlg : public CAnimationDlg {
public:
    static constexpr UINT IDD = 140;

    CUsbMeterDlg(const SkinContext& context, IOsdHost& osd, IDeviceState& state, CWnd* owner);

    BOOL OnInitDialog() override;

    [[nodiscard]] int AnimationCounter() const { return m_nAnimation; }
    [[nodiscard]] bool Animating() const { return m_bAnimating; }
    [[nodiscard]] const CGlassDlg& Glass() const { return m_glass; }

    DECLARE_MESSAGE_MAP()

protected:
    LRESULT OnOsdReload(WPARAM, LPARAM);
    LRESULT OnOsdNotify(WPARAM, LPARAM);
    void OnTimer(UINT_PTR id);
    void OnHandleDestroying() override;

private:
    void AnimationStep();

    IOsdHost& m_osd;
    IDeviceState& m_state;
    int m_nAnimation = 0;
    bool m_bAnimating = true;
    CGlassDlg m_glass;
};

}  // namespace brev
