#pragma once
// CBrevVolumeDlg: the slider program's background window. It shows the
// skin's slider background with its own per-pixel alpha beside the pointer,
// owns the slider window laid over it, stays while the pointer is over the
// program, and its fade-out ends the program.

#include <memory>

#include "slider/hover_dialog.h"

namespace brev {

class CBrevVolumeApp;
class CVolumeSliderDlg;

class CBrevVolumeDlg final : public CHoverSkinDialog {
public:
    explicit CBrevVolumeDlg(CBrevVolumeApp& app);
    ~CBrevVolumeDlg() override;

    BOOL OnInitDialog() override;
    [[nodiscard]] CVolumeSliderDlg* SliderWindow() const { return m_slider.get(); }

protected:
    BOOL KeepStaying() override;
    void OnFadeOutEnded() override;
    LRESULT OnRaise(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // The pointer's place, read when the program opens.
    [[nodiscard]] POINT PointerNow() const;

    CBrevVolumeApp& m_app;
    std::unique_ptr<CVolumeSliderDlg> m_slider;
};

}  // namespace brev
