#include "slider/brev_volume_app.h"

#include "common/messages/program_messages.h"
#include "common/version/os_name.h"
#include "common/volume_slider/brev_volume_dlg.h"
#include "common/volume_slider/slider_keys.h"
#include "platform/window/find_window.h"

namespace brev {

CBrevVolumeApp::CBrevVolumeApp(SliderServices& services)
    : CVolumeSliderHost(SliderParts{services.timers, services.messageBox, services.layers, services.screen,
                                    services.makeAudio, services.programName}),
      m_services(services) {}

CBrevVolumeApp::~CBrevVolumeApp() = default;

BOOL CBrevVolumeApp::PrepareStart() {
    // One slider at a time: a second click while it shows brings the
    // running one forward, which neither moves nor restarts it.
    if (const HWND running = FindWindowA(m_services.peers, kDialogClass, kVolumeSliderTitle)) {
        PostMessageA(m_services.peers, running, WM_VOLUME_SLIDER_RAISE, 0, 0);
        EndProcess(slider::kExitRefused);
        return FALSE;
    }
    if (!IsNTFamily()) {
        MessageBox(slider::kNotNtText, MB_OK);
        EndProcess(slider::kExitRefused);
        return FALSE;
    }
    std::string missing;
    if (!ChooseSkin(m_services.paths, &missing)) {
        MessageBox(missing, MB_OK);
        EndProcess(slider::kExitNoImage);
        return FALSE;
    }
    return TRUE;
}

BOOL CBrevVolumeApp::InitInstance() {
    if (!PrepareStart()) return FALSE;
    CBrevVolumeDlg dlg(*this, CBrevVolumeDlg::Start::Open, m_services.clickPoint);
    SetMainWnd(&dlg);
    m_mainDlg = &dlg;
    // A window that ended the run while it was being set up has already
    // said so; the run then returns at once.
    dlg.DoModal();
    m_mainDlg = nullptr;
    SetMainWnd(nullptr);
    return FALSE;
}

void CBrevVolumeApp::OnSliderEnded(int exitCode) {
    if (m_mainDlg) m_mainDlg->EndDialog(exitCode);
}

}  // namespace brev
