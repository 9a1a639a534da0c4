#pragma once
// CVolumeSliderDlg: the slider window laid over the background. It holds
// the bitmap slider and the volume control; dragging the thumb sets the
// master volume as it goes. Its picture is colour-keyed: every magenta pixel
// is see-through and lets clicks through. It runs its own appear, hold and
// fade cycle from each Open; the background's fade-out ends the showing.

#include "common/audio/volume_api.h"
#include "common/slider/bitmap_slider.h"
#include "common/volume_slider/hover_dialog.h"

namespace brev {

class CVolumeSliderHost;

// Posted to the slider window when the newer path reports a change.
inline constexpr UINT WM_SLIDER_VOLUME_NOTICE = WM_APP + 0x210;

class CVolumeSliderDlg final : public CHoverSkinDialog {
public:
    CVolumeSliderDlg(CVolumeSliderHost& host, CWnd* owner);
    ~CVolumeSliderDlg() override;

    // Connects the volume control and loads the skin's pictures; nothing
    // shows until Open.
    BOOL OnInitDialog() override;
    // The thumb at the device's volume, the window placed over the
    // background and its display cycle started.
    void Open();
    // Hidden, its cycle stopped, the thumb let go: as it was before Open.
    void Close();

    [[nodiscard]] CBitmapSlider& Slider() { return m_slider; }
    [[nodiscard]] const CBitmapSlider& Slider() const { return m_slider; }
    [[nodiscard]] int Opacity() const { return Alpha(); }
    [[nodiscard]] bool IsAppearing() const { return m_bAppearing != 0; }
    [[nodiscard]] bool IsHolding() const { return m_bHolding != 0; }
    [[nodiscard]] bool IsFading() const { return m_bFading != 0; }

protected:
    void OnTimer(UINT_PTR id);
    LRESULT OnPaint(WPARAM wParam, LPARAM lParam);
    LRESULT OnPositionChanging(WPARAM wParam, LPARAM lParam);
    LRESULT OnPositionChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnMixerChange(WPARAM wParam, LPARAM lParam);
    LRESULT OnVolumeNotice(WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseWheel(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // Between the slider's position and the volume: points 0..100 on the
    // newer path, raw units on the mixer path, upside down when vertical.
    [[nodiscard]] int PositionFromVolume(int volume) const;
    [[nodiscard]] int VolumeFromPosition(int position) const;
    // Sets the volume for the thumb's position.
    void ApplyPosition();
    // The thumb shows the device's volume.
    void FollowVolume();
    // SetLayeredWindowAttributes with the colour key and `opacity`.
    void SetOpacity(int opacity);
    void AppearTick();
    void HoldTick();
    void FadeTick();

    CVolumeSliderHost& m_host;
    // Fields in the order the window was designed around.
    CVolumeAPI m_volume;
    CBitmapSlider m_slider;
    int m_nCurrentOpacity = 0;
    int m_nHoldCount = 0;
    int m_bAppearing = 0;
    int m_bFading = 0;
    int m_bHolding = 0;
    int m_nMaxOpacity = 255;
    int m_nFadeStep = 8;
    int m_nHoldTicks = 10;

    bool m_bVertical = false;
    bool m_bVolumeReady = false;
    // Between Open and Close: the device's changes move the thumb.
    bool m_bOpen = false;
    int m_nRangeMin = 0;
    int m_nRangeMax = 100;
    // The position whose volume was last set or read: a release or key
    // that leaves the thumb there changes nothing.
    int m_nAppliedPosition = 0;
    // The newer path echoes our own changes late; until the device reports
    // the volume asked last, its notices are ours and the thumb stays.
    int m_nPendingVolume = -1;
    int m_nWheelRest = 0;
};

}  // namespace brev
