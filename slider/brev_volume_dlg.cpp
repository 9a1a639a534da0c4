#include "slider/brev_volume_dlg.h"

#include <cstdio>

#include "common/messages/program_messages.h"
#include "common/placement/placement.h"
#include "slider/brev_volume_app.h"
#include "slider/slider_keys.h"
#include "slider/volume_slider_dlg.h"

namespace brev {

BEGIN_MESSAGE_MAP(CBrevVolumeDlg, CHoverSkinDialog)
    ON_MESSAGE(WM_VOLUME_SLIDER_RAISE, &CBrevVolumeDlg::OnRaise)
END_MESSAGE_MAP()

namespace {

// The background's fade: fully opaque, one-second hold cycles, 32 steps out.
constexpr int kMaxAlpha = 255;
constexpr int kStayCount = 10;
constexpr int kFadeStep = 8;

}  // namespace

POINT CBrevVolumeDlg::PointerNow() const {
    const IScreen& screen = m_app.Services().screen;
    if (const std::optional<POINT> p = screen.PointerPos()) return *p;
    // Unreadable (Wayland): where the desktop said the tray icon was
    // clicked, else where a bottom panel's tray usually is.
    if (const std::optional<POINT>& click = m_app.Services().clickPoint) return *click;
    const RECT work = screen.WorkArea();
    return {work.right, work.bottom};
}

CBrevVolumeDlg::CBrevVolumeDlg(CBrevVolumeApp& app) : CHoverSkinDialog(app.Context(), app.m_bHover), m_app(app) {}

CBrevVolumeDlg::~CBrevVolumeDlg() {
    // The slider window belongs to this one and goes first.
    m_slider.reset();
}

BOOL CBrevVolumeDlg::OnInitDialog() {
    CHoverSkinDialog::OnInitDialog();
    SetWindowText(kVolumeSliderTitle);
    // Two sliders started at the same moment miss each other's window; the
    // one that does not get the title ends.
    if (!IsReachableByTitle()) {
        m_app.EndProcess(slider::kExitRefused);
        return TRUE;
    }

    LoadSkinImage(m_app.BuildSkinPath(slider::kSectionBack, slider::kImage));
    if (ImageWidth() <= 0 || ImageHeight() <= 0) {
        // Nothing to show: ending beats an invisible window that never goes.
        std::fprintf(stderr, "BrevVolume: the skin's slider background \"%s\" cannot be shown\n",
                     ImagePath().c_str());
        m_app.EndProcess(slider::kExitNoImage);
        return TRUE;
    }
    RenderImage();
    SetAlpha(0);
    SetFade(kFadeStep, kMaxAlpha, kStayCount);
    ApplyZOrder(0);

    m_app.m_windowPos = PlaceAtPointer(m_app.Services().screen, {ImageWidth(), ImageHeight()}, PointerNow());
    MoveWindow(m_app.m_windowPos.x, m_app.m_windowPos.y, ImageWidth(), ImageHeight());
    TakeLayerInput();

    Show();

    m_slider = std::make_unique<CVolumeSliderDlg>(m_app, this);
    m_slider->Create(this);
    if (m_app.HasEnded()) return TRUE;
    m_slider->ShowWindow(SW_SHOW);
    return TRUE;
}

BOOL CBrevVolumeDlg::KeepStaying() {
    // A slider that cannot reach the volume goes after one cycle.
    return m_app.m_bHover && !m_app.m_bAudioFailed ? TRUE : FALSE;
}

void CBrevVolumeDlg::OnFadeOutEnded() {
    m_app.EndProcess(m_app.m_bAudioFailed ? slider::kExitNoAudio : slider::kExitDone);
}

LRESULT CBrevVolumeDlg::OnRaise(WPARAM, LPARAM) {
    // Above other windows again, where it already is unless something rose
    // over it; its place and its timers stay as they are.
    ApplyZOrder(0);
    if (m_slider) m_slider->ApplyZOrder(0);
    return 0;
}

}  // namespace brev
