#pragma once
// CBrevVolumeDlg: the volume slider's background window. It shows the
// skin's slider background with its own per-pixel alpha beside the pointer,
// owns the slider window laid over it, stays while the pointer is over the
// slider, and its fade-out ends the showing.
//
// BrevVolume opens it at once, and its end ends the program. The agent
// builds it in standby (the skin decoded, both windows made, the volume
// control connected, nothing shown, no timer), opens it on each click of
// its tray icon and closes it back into standby when it has faded out.

#include <memory>
#include <optional>

#include "common/volume_slider/hover_dialog.h"

namespace brev {

class CVolumeSliderHost;
class CVolumeSliderDlg;

class CBrevVolumeDlg final : public CHoverSkinDialog {
public:
    enum class Start {
        Open,     // shown at the pointer as the window is made
        Standby,  // made and prepared, shown by Open
    };
    // `clickPoint`: where the desktop said the tray icon was clicked, for
    // Start::Open where the pointer cannot be read.
    explicit CBrevVolumeDlg(CVolumeSliderHost& host, Start start = Start::Open,
                            std::optional<POINT> clickPoint = std::nullopt);
    ~CBrevVolumeDlg() override;

    BOOL OnInitDialog() override;
    // From standby: takes the slider's title, reads the volume and shows
    // both windows beside `pointer`. FALSE, and nothing shown, when another
    // slider holds the title or the windows could not be prepared.
    BOOL Open(POINT pointer);
    // Back to standby: both windows hidden, their timers stopped, the title
    // given up, so a BrevVolume started by hand finds no slider.
    void Close();
    // Whether it was prepared: the skin's pictures could be shown.
    [[nodiscard]] bool IsPrepared() const { return m_prepared; }
    [[nodiscard]] bool IsOpen() const { return m_open; }
    // Above other windows again; its place and its timers stay.
    void Raise();
    [[nodiscard]] CVolumeSliderDlg* SliderWindow() const { return m_slider.get(); }

protected:
    BOOL KeepStaying() override;
    void OnFadeOutEnded() override;
    LRESULT OnRaise(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // The slider's title, unless another slider holds it.
    bool TakeTitle();
    // The background picture decoded and rendered, invisible. FALSE (the
    // showing ended with kExitNoImage) when there is none.
    bool Prepare();
    // Placed at `pointer` and shown; the slider window made when it is not
    // yet, and shown over it.
    void ShowAt(POINT pointer);

    CVolumeSliderHost& m_host;
    Start m_start;
    std::optional<POINT> m_clickPoint;
    std::unique_ptr<CVolumeSliderDlg> m_slider;
    bool m_prepared = false;
    bool m_open = false;
};

}  // namespace brev
