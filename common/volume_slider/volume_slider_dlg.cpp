#include "common/volume_slider/volume_slider_dlg.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <QPainter>

#include "platform/window/input.h"
#include "common/volume_slider/slider_host.h"
#include "common/volume_slider/slider_keys.h"

namespace brev {

BEGIN_MESSAGE_MAP(CVolumeSliderDlg, CHoverSkinDialog)
    ON_WM_TIMER()
    ON_MESSAGE(WM_PAINT, &CVolumeSliderDlg::OnPaint)
    ON_MESSAGE(WM_SLIDER_POSITION_CHANGING, &CVolumeSliderDlg::OnPositionChanging)
    ON_MESSAGE(WM_SLIDER_POSITION_CHANGED, &CVolumeSliderDlg::OnPositionChanged)
    ON_MESSAGE(MM_MIXM_CONTROL_CHANGE, &CVolumeSliderDlg::OnMixerChange)
    ON_MESSAGE(WM_SLIDER_VOLUME_NOTICE, &CVolumeSliderDlg::OnVolumeNotice)
    ON_MESSAGE(WM_MOUSEWHEEL, &CVolumeSliderDlg::OnMouseWheel)
END_MESSAGE_MAP()

namespace {

constexpr QRgb kKeyPixel = 0xFFFF00FFu;  // opaque magenta, premultiplied or not

// The colour key: magenta pixels become clear.
void KeyOut(QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        auto* px = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (px[x] == kKeyPixel) px[x] = 0;
        }
    }
}

// A slider that cannot reach the volume is shown greyed, at half strength.
void Disable(QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        auto* px = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int a = qAlpha(px[x]) / 2;
            const int grey = qGray(px[x]) / 2;
            px[x] = qRgba(grey, grey, grey, a);
        }
    }
}

}  // namespace

CVolumeSliderDlg::CVolumeSliderDlg(CVolumeSliderHost& host, CWnd* owner)
    : CHoverSkinDialog(host.Context(), host.m_bHover, owner),
      m_host(host),
      m_volume(host.Parts().makeAudio(), VolumeAPIOptions{AudioPath::FromSystem, MixerVolumeUnits::Raw}),
      m_slider(host.Parts().timers) {}

CVolumeSliderDlg::~CVolumeSliderDlg() {
    // No notice may reach this window once it is gone.
    m_volume.GetNotification().SetHandler(nullptr);
    m_slider.DestroyWindow();
    DestroyWindow();
}

BOOL CVolumeSliderDlg::OnInitDialog() {
    CHoverSkinDialog::OnInitDialog();
    m_bVolumeReady = m_volume.Initialize(this) != FALSE;
    if (!m_bVolumeReady) {
        // Never used again: the slider shows disabled and goes after one
        // hold cycle.
        m_host.m_bAudioFailed = true;
        m_host.SayProblem("the volume control could not start");
    }
    if (m_bVolumeReady && m_volume.IsEndpointPath()) {
        const HWND self = GetSafeHwnd();
        m_volume.GetNotification().SetHandler(
            [self](const AUDIO_VOLUME_NOTIFICATION_DATA&) { ::brev::PostMessage(self, WM_SLIDER_VOLUME_NOTICE); });
    }

    LoadSkinImage(m_host.BuildSkinPath(slider::kSectionTrack, slider::kImageActive));
    const int width = ImageWidth();
    const int height = ImageHeight();
    if (width <= 0 || height <= 0) {
        m_host.SayProblem("the skin's slider track \"" + ImagePath() + "\" cannot be shown");
        m_host.EndSlider(slider::kExitNoImage);
        return TRUE;
    }
    SetAlpha(0);

    const CIni& skin = m_host.m_skin;
    m_bVertical = skin.ReadBool(slider::kSectionBack, slider::kVertical, FALSE) != FALSE;
    m_slider.Create(*this, slider::kSliderControlId, {0, 0, width, height});
    Input().AddControl(m_slider, [this] { return m_slider.GetRect(); });
    m_slider.SetHoverFlag(&HoverFlag());

    if (m_volume.IsEndpointPath()) {
        m_nRangeMin = 0;
        m_nRangeMax = 100;
    } else {
        m_nRangeMin = static_cast<int>(std::min<DWORD>(m_volume.GetVolumeMinimum(), INT32_MAX));
        m_nRangeMax = static_cast<int>(std::min<DWORD>(m_volume.GetVolumeMaximum(), INT32_MAX));
    }
    m_slider.SetRange(m_nRangeMin, m_nRangeMax);
    m_slider.SetPosition(PositionFromVolume(m_bVolumeReady ? m_volume.GetVolume() : m_nRangeMin));
    m_nAppliedPosition = m_slider.GetPosition();
    m_slider.SetVertical(m_bVertical ? TRUE : FALSE);

    const std::string trackActive = m_host.BuildSkinPath(slider::kSectionTrack, slider::kImageActive);
    const std::string trackNormal = m_host.BuildSkinPath(slider::kSectionTrack, slider::kImageNormal);
    // The active channel lies between the top or left end and the thumb, and
    // the filled picture between the lowest volume and the thumb.
    if (m_bVertical) m_slider.SetChannelBitmaps(trackActive, trackNormal);
    else m_slider.SetChannelBitmaps(trackNormal, trackActive);
    m_slider.SetThumbBitmaps(m_host.BuildSkinPath(slider::kSectionTick, slider::kImageNormal),
                             m_host.BuildSkinPath(slider::kSectionTick, slider::kImageActive), TRUE, slider::kColorKey);
    m_slider.SetMargins(skin.ReadInt(slider::kSectionTick, slider::kPosX, slider::kDefaultTickMargin),
                        skin.ReadInt(slider::kSectionTick, slider::kPosY, slider::kDefaultTickMargin),
                        skin.ReadInt(slider::kSectionTick, slider::kMaxX, slider::kDefaultTickMargin),
                        skin.ReadInt(slider::kSectionTick, slider::kMaxY, slider::kDefaultTickMargin));
    return TRUE;
}

void CVolumeSliderDlg::Open() {
    if (ImageWidth() <= 0 || ImageHeight() <= 0) return;
    m_bOpen = true;
    // The device's volume now: a slider standing since an earlier click
    // shows what a newly started one would.
    if (m_bVolumeReady) FollowVolume();
    m_nPendingVolume = -1;
    m_nWheelRest = 0;

    const CIni& skin = m_host.m_skin;
    ApplyZOrder(0);
    MoveWindow(m_host.m_windowPos.x + skin.ReadInt(slider::kSectionTrack, slider::kPosX, 0),
               m_host.m_windowPos.y + skin.ReadInt(slider::kSectionTrack, slider::kPosY, 0), ImageWidth(),
               ImageHeight());
    // The first picture now, so the window has its shape before it appears.
    SendMessage(WM_PAINT);
    if (m_bVolumeReady) TakeLayerInput();

    m_nHoldCount = 0;
    m_bAppearing = 1;
    SetTimer(slider::TIMER_SLIDER_APPEAR, kFadeTickMs);
    // The first step at once, as the background takes its own: both windows
    // show together and run their hold cycles in step.
    AppearTick();
}

void CVolumeSliderDlg::Close() {
    if (!m_bOpen) return;
    m_bOpen = false;
    // A thumb still held when the slider went is let go where it is, so
    // the next opening shows it at rest.
    if (m_slider.IsButtonDown()) m_slider.SendMessage(WM_LBUTTONUP);
    if (GetCapture() == m_slider.GetSafeHwnd() || GetCapture() == GetSafeHwnd()) ReleaseCapture();
    if (GetFocus() == m_slider.GetSafeHwnd()) SetFocus(nullptr);
    KillTimer(slider::TIMER_SLIDER_APPEAR);
    KillTimer(slider::TIMER_SLIDER_HOLD);
    KillTimer(slider::TIMER_SLIDER_FADE);
    m_bAppearing = 0;
    m_bHolding = 0;
    m_bFading = 0;
    m_nHoldCount = 0;
    m_nCurrentOpacity = 0;
    SetOpacity(0);
}

// ---------------------------------------------------------------- picture

LRESULT CVolumeSliderDlg::OnPaint(WPARAM, LPARAM) {
    ValidateWindow(GetSafeHwnd());
    if (ImageWidth() <= 0 || ImageHeight() <= 0) return 0;
    QImage picture(ImageWidth(), ImageHeight(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(kKeyPixel);
    QPainter painter(&picture);
    m_slider.Paint(painter);
    painter.end();
    KeyOut(picture);
    if (!m_bVolumeReady) Disable(picture);
    SetSurface(std::move(picture));
    return 0;
}

void CVolumeSliderDlg::SetOpacity(int opacity) { SetAlpha(opacity); }

// ---------------------------------------------------------------- volume

int CVolumeSliderDlg::PositionFromVolume(int volume) const {
    // Upside down in the range's own terms, so the top is the loudest even
    // when the mixer's range does not start at 0.
    return m_bVertical ? m_nRangeMin + m_nRangeMax - volume : volume;
}

int CVolumeSliderDlg::VolumeFromPosition(int position) const {
    return m_bVertical ? m_nRangeMin + m_nRangeMax - position : position;
}

void CVolumeSliderDlg::ApplyPosition() {
    if (!m_bVolumeReady) return;
    const int position = m_slider.GetPosition();
    const int volume = VolumeFromPosition(position);
    m_volume.SetVolume(volume);
    m_nAppliedPosition = position;
    if (m_volume.IsEndpointPath()) m_nPendingVolume = volume;
}

void CVolumeSliderDlg::FollowVolume() {
    m_slider.SetPosition(PositionFromVolume(m_volume.GetVolume()));
    m_nAppliedPosition = m_slider.GetPosition();
}

LRESULT CVolumeSliderDlg::OnPositionChanging(WPARAM, LPARAM) {
    ApplyPosition();
    return 0;
}

LRESULT CVolumeSliderDlg::OnPositionChanged(WPARAM, LPARAM) {
    // Keys move the thumb without a drag: the volume goes with it, or the
    // slider would show a level the device does not have.
    if (m_slider.GetPosition() != m_nAppliedPosition) ApplyPosition();
    return 0;
}

LRESULT CVolumeSliderDlg::OnMixerChange(WPARAM wParam, LPARAM lParam) {
    // Closed, the thumb waits for the next Open, which reads the volume.
    if (!m_bOpen || !m_bVolumeReady || m_volume.IsEndpointPath()) return 0;
    if (wParam != m_volume.GetMixerHandle() || static_cast<DWORD>(lParam) != m_volume.GetVolumeControlId()) return 0;
    if (m_volume.GetVolume() == 0) return 0;
    FollowVolume();
    return 0;
}

LRESULT CVolumeSliderDlg::OnVolumeNotice(WPARAM, LPARAM) {
    if (!m_bOpen || !m_bVolumeReady || m_slider.IsButtonDown()) return 0;
    const int volume = m_volume.GetVolume();
    if (m_nPendingVolume >= 0) {
        // Our own change coming back (within the conversion's one point):
        // the thumb is already there.
        if (std::abs(volume - m_nPendingVolume) > 1) return 0;
        m_nPendingVolume = -1;
        return 0;
    }
    if (PositionFromVolume(volume) != m_slider.GetPosition()) FollowVolume();
    return 0;
}

LRESULT CVolumeSliderDlg::OnMouseWheel(WPARAM wParam, LPARAM) {
    if (!m_bVolumeReady || m_slider.IsButtonDown()) return 0;
    m_nWheelRest += static_cast<std::int16_t>(HIWORD(wParam));
    const int notches = m_nWheelRest / WHEEL_DELTA;
    m_nWheelRest %= WHEEL_DELTA;
    if (notches == 0) return 0;
    // One volume step a notch, away from the user raising the volume.
    const long long step = m_volume.IsEndpointPath() ? 2 : CVolumeAPI::kMixerStep;
    const long long volume = static_cast<long long>(VolumeFromPosition(m_slider.GetPosition())) + notches * step;
    const long long clamped = std::clamp<long long>(volume, m_nRangeMin, m_nRangeMax);
    m_slider.SetPosition(PositionFromVolume(static_cast<int>(clamped)));
    if (m_slider.GetPosition() != m_nAppliedPosition) ApplyPosition();
    return 0;
}

// ---------------------------------------------------------------- display cycle

void CVolumeSliderDlg::OnTimer(UINT_PTR id) {
    switch (id) {
        case slider::TIMER_SLIDER_APPEAR: AppearTick(); break;
        case slider::TIMER_SLIDER_HOLD: HoldTick(); break;
        case slider::TIMER_SLIDER_FADE: FadeTick(); break;
        default: break;
    }
    CSkinDialog::OnTimer(id);
}

void CVolumeSliderDlg::AppearTick() {
    SetOpacity(m_nMaxOpacity);
    m_nCurrentOpacity = m_nMaxOpacity;
    KillTimer(slider::TIMER_SLIDER_APPEAR);
    m_bAppearing = 0;
    m_bHolding = 1;
    SetTimer(slider::TIMER_SLIDER_HOLD, kStayTickMs);
}

void CVolumeSliderDlg::HoldTick() {
    SetOpacity(m_nMaxOpacity);
    if (++m_nHoldCount < m_nHoldTicks) return;
    m_nHoldCount = 0;
    KillTimer(slider::TIMER_SLIDER_HOLD);
    if (m_host.m_bHover && !m_host.m_bAudioFailed) {
        SetTimer(slider::TIMER_SLIDER_HOLD, kStayTickMs);
        return;
    }
    m_bHolding = 0;
    m_bFading = 1;
    SetTimer(slider::TIMER_SLIDER_FADE, kFadeTickMs);
}

void CVolumeSliderDlg::FadeTick() {
    SetOpacity(m_nCurrentOpacity);
    m_nCurrentOpacity -= m_nFadeStep;
    if (m_nCurrentOpacity > 0) return;
    m_nCurrentOpacity = 0;
    KillTimer(slider::TIMER_SLIDER_FADE);
    m_bFading = 0;
    // The window stays, invisible, until the showing ends.
    SetOpacity(0);
}

}  // namespace brev
