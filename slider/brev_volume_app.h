#pragma once
// BrevVolume's application object: the start-up checks, and the modal run
// of the background window, whose fade-out ends the program. The stores and
// the state the two windows share are the slider host's.

#include <string>

#include "common/volume_slider/slider_host.h"
#include "platform/window/win_app.h"
#include "slider/slider_services.h"

namespace brev {

class CBrevVolumeDlg;

class CBrevVolumeApp final : public CWinApp, public CVolumeSliderHost {
public:
    explicit CBrevVolumeApp(SliderServices& services);
    ~CBrevVolumeApp() override;

    // Runs the background window until the program ends; ExitCode tells how.
    BOOL InitInstance() override;
    // Single instance, version gate, stores. FALSE when the program should
    // end at once.
    BOOL PrepareStart();

    // Ends the program's run with `exitCode` (the background window's modal
    // run returns). The first end counts.
    void EndProcess(int exitCode) { EndSlider(exitCode); }

    [[nodiscard]] SliderServices& Services() const { return m_services; }
    [[nodiscard]] CBrevVolumeDlg* MainDialog() const { return m_mainDlg; }
    void SetMainDialog(CBrevVolumeDlg* dlg) { m_mainDlg = dlg; }

protected:
    void OnSliderEnded(int exitCode) override;

private:
    SliderServices& m_services;
    CBrevVolumeDlg* m_mainDlg = nullptr;
};

}  // namespace brev
