#include "common/volume_slider/brev_volume_dlg.h"

#include "common/messages/program_messages.h"
#include "common/placement/placement.h"
#include "common/volume_slider/slider_host.h"
#include "common/volume_slider/slider_keys.h"
#include "common/volume_slider/volume_slider_dlg.h"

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

CBrevVolumeDlg::CBrevVolumeDlg(CVolumeSliderHost& host, Start start, std::optional<POINT> clickPoint)
    : CHoverSkinDialog(host.Context(), host.m_bHover), m_host(host), m_start(start), m_clickPoint(clickPoint) {}

CBrevVolumeDlg::~CBrevVolumeDlg() {
    // The slider window belongs to this one and goes first.
    m_slider.reset();
}

BOOL CBrevVolumeDlg::OnInitDialog() {
    CHoverSkinDialog::OnInitDialog();
    if (m_start == Start::Standby) {
        // Everything a click needs, made now: the click only places and
        // shows. The slider window connects its volume control here.
        if (!Prepare()) return TRUE;
        m_slider = std::make_unique<CVolumeSliderDlg>(m_host, this);
        m_slider->Create(this);
        m_prepared = !m_host.HasEnded();
        return TRUE;
    }
    if (!TakeTitle()) return TRUE;
    if (!Prepare()) return TRUE;
    m_prepared = true;
    ShowAt(SliderPointer(m_host.Parts().screen, m_clickPoint));
    return TRUE;
}

bool CBrevVolumeDlg::TakeTitle() {
    SetWindowText(kVolumeSliderTitle);
    // Two sliders started at the same moment miss each other's window; the
    // one that does not get the title ends.
    if (IsReachableByTitle()) return true;
    SetWindowText("");
    m_host.EndSlider(slider::kExitRefused);
    return false;
}

bool CBrevVolumeDlg::Prepare() {
    LoadSkinImage(m_host.BuildSkinPath(slider::kSectionBack, slider::kImage));
    if (ImageWidth() <= 0 || ImageHeight() <= 0) {
        // Nothing to show: ending beats an invisible window that never goes.
        m_host.SayProblem("the skin's slider background \"" + ImagePath() + "\" cannot be shown");
        m_host.EndSlider(slider::kExitNoImage);
        return false;
    }
    // Invisible from its first picture on: a slider built ahead of its
    // click never flashes up.
    SetAlpha(0);
    RenderImage();
    SetFade(kFadeStep, kMaxAlpha, kStayCount);
    return true;
}

void CBrevVolumeDlg::ShowAt(POINT pointer) {
    m_open = true;
    ApplyZOrder(0);
    m_host.m_windowPos = PlaceAtPointer(m_host.Parts().screen, {ImageWidth(), ImageHeight()}, pointer);
    MoveWindow(m_host.m_windowPos.x, m_host.m_windowPos.y, ImageWidth(), ImageHeight());
    TakeLayerInput();

    Show();

    if (!m_slider) {
        m_slider = std::make_unique<CVolumeSliderDlg>(m_host, this);
        m_slider->Create(this);
        if (m_host.HasEnded()) return;
    }
    m_slider->Open();
    m_slider->ShowWindow(SW_SHOW);
}

BOOL CBrevVolumeDlg::Open(POINT pointer) {
    if (!m_prepared || m_open) return FALSE;
    m_host.BeginShowing();
    if (!TakeTitle()) return FALSE;
    ShowAt(pointer);
    return TRUE;
}

void CBrevVolumeDlg::Close() {
    if (!m_open) return;
    m_open = false;
    if (m_slider) m_slider->Close();
    EndCycle();
    SetWindowText("");
}

void CBrevVolumeDlg::Raise() {
    ApplyZOrder(0);
    if (m_slider) m_slider->ApplyZOrder(0);
}

BOOL CBrevVolumeDlg::KeepStaying() {
    // A slider that cannot reach the volume goes after one cycle.
    return m_host.m_bHover && !m_host.m_bAudioFailed ? TRUE : FALSE;
}

void CBrevVolumeDlg::OnFadeOutEnded() {
    m_host.EndSlider(m_host.m_bAudioFailed ? slider::kExitNoAudio : slider::kExitDone);
}

LRESULT CBrevVolumeDlg::OnRaise(WPARAM, LPARAM) {
    // Above other windows again, where it already is unless something rose
    // over it; its place and its timers stay as they are.
    Raise();
    return 0;
}

}  // namespace brev
