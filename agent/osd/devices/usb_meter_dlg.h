#pragma once
// CUsbMeterDlg: the animation over the hardware background. Every timer
// message of its window (the fade and stay ticks included) moves the
// animation one percent on, so the picture runs while the popup is up and
// goes on where it stopped at the next event.

#include "agent/osd/devices/animation_dlg.h"

namespace brev {

// The extra timer that only advances the animation.
inline constexpr UINT_PTR TIMER_USB_ANIMATION = 0;
inline constexpr UINT kUsbAnimationTickMs = 10;

class CUsbMeterDlg : public CAnimationDlg {
public:
    static constexpr UINT IDD = 140;

    CUsbMeterDlg(const SkinContext& context, IOsdHost& osd, IDeviceState& state, CWnd* owner);

    [[nodiscard]] int AnimationCounter() const { return m_nAnimation; }
    [[nodiscard]] bool Animating() const { return m_bAnimating; }

    DECLARE_MESSAGE_MAP()

protected:
    LRESULT OnOsdReload(WPARAM, LPARAM);
    LRESULT OnOsdNotify(WPARAM, LPARAM);
    void OnTimer(UINT_PTR id);

private:
    void AnimationStep();

    int m_nAnimation = 0;
    bool m_bAnimating = true;
};

}  // namespace brev
