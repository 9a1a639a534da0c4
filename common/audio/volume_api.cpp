#include "common/audio/volume_api.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>

#include "common/version/os_name.h"
#include "platform/audio/volume_scale.h"
#include "platform/window/wnd.h"

namespace brev {

namespace {

// Points of a peak level (0..1): truncated toward zero, never rounded, so a
// peak of 0.2999 reads 29.
int PeakPoints(float value) {
    if (!(value == value)) return 0;  // NaN
    return static_cast<int>(static_cast<double>(value) * 100.0);
}

bool ChooseEndpoint(AudioPath path) {
    switch (path) {
    case AudioPath::Endpoint:
        return true;
    case AudioPath::Mixer:
        return false;
    case AudioPath::FromSystem:
        break;
    }
    // The system's version does not change while a program runs; asked once.
    return IsWindowsNew() != FALSE;
}

}  // namespace

int CVolumeAPI::VolumePoints(float scalar) { return audio::PercentOfRaw(audio::RawVolumeOf(scalar)); }

CVolumeAPI::CVolumeAPI(VolumeAPIOptions options) : CVolumeAPI(audio::CreateSystemAudioBackends(), options) {}

CVolumeAPI::CVolumeAPI(audio::AudioBackends backends, VolumeAPIOptions options)
    : m_backends(std::move(backends)),
      m_mixerUnits(options.mixerUnits),
      m_useEndpoint(ChooseEndpoint(options.path)),
      m_notification(std::make_shared<CVolumeNotification>()) {}

CVolumeAPI::~CVolumeAPI() {
    if (!m_useEndpoint) CloseMixer();
}

void CVolumeAPI::KeepPeaksReady() {
    if (m_useEndpoint && m_backends.endpoint) m_backends.endpoint->KeepPeaksReady();
}

BOOL CVolumeAPI::Initialize(CWnd* owner) {
    if (m_initialized) return TRUE;
    if (m_useEndpoint) {
        if (!m_backends.endpoint) return FALSE;
        // The callback holds the notification object, so the object lives
        // as long as the server's thread may still call it.
        auto onChange = [notification = m_notification](BOOL muted, float scalar) {
            const AUDIO_VOLUME_NOTIFICATION_DATA data{muted, scalar};
            notification->OnNotify(&data);
        };
        m_backends.endpoint->SetPlayingCallback(
            [notification = m_notification](BOOL playing) { notification->OnPlaying(playing); });
        if (!m_backends.endpoint->Initialize(std::move(onChange))) return FALSE;
        m_initialized = true;
        return TRUE;
    }
    if (!OpenMixer(owner ? owner->GetSafeHwnd() : nullptr)) return FALSE;
    if (m_mixerCount > 0) {
        // A mixer without these controls is still usable; it reads 0.
        FindVolumeControl();
        FindMuteControl();
    }
    m_initialized = true;
    return TRUE;
}

int CVolumeAPI::GetVolume() {
    if (!m_initialized) return 0;
    if (m_useEndpoint) return VolumePoints(m_backends.endpoint->GetScalar());
    DWORD raw = 0;
    if (!GetMixerVolume(&raw)) return 0;
    if (m_mixerUnits == MixerVolumeUnits::Raw) return static_cast<int>(raw);
    // Signed 32-bit arithmetic, truncating; the minimum is not taken off
    // the raw value. Unsigned products wrap the way a 32-bit product would.
    const auto range = static_cast<std::int32_t>(m_volumeMaximum - m_volumeMinimum);
    if (range == 0) return 0;
    const auto scaled = static_cast<std::int32_t>(raw * 100u);
    if (range == -1 && scaled == INT32_MIN) return INT32_MIN;  // the one quotient that does not fit
    return scaled / range;
}

void CVolumeAPI::SetVolume(int value) {
    if (!m_initialized) return;
    if (m_useEndpoint) {
        // Outside 0..100 the scalar is outside the device's range: refused.
        if (value < 0 || value > 100) return;
        m_backends.endpoint->SetScalar(static_cast<float>(value / 100.0));
        return;
    }
    SetMixerVolume(static_cast<DWORD>(value));
}

void CVolumeAPI::VolumeUp() {
    if (!m_initialized) return;
    if (m_useEndpoint) {
        m_backends.endpoint->StepUp();
        return;
    }
    DWORD raw = 0;
    if (!GetMixerVolume(&raw) || raw > m_volumeMaximum) return;
    // A step from within one step of the top stops at the top.
    const std::uint64_t up = std::uint64_t{raw} + kMixerStep;
    const auto next = static_cast<DWORD>(std::min<std::uint64_t>(up, m_volumeMaximum));
    SetMixerVolume(std::max(next, m_volumeMinimum));
}

void CVolumeAPI::VolumeDown() {
    if (!m_initialized) return;
    if (m_useEndpoint) {
        m_backends.endpoint->StepDown();
        return;
    }
    DWORD raw = 0;
    if (!GetMixerVolume(&raw)) return;
    // A step that would go below the floor lands on it, as a step from at or
    // below the floor does; the floor itself stays inside the bounds.
    const DWORD next = raw >= kMixerFloor + kMixerStep ? raw - kMixerStep : kMixerFloor;
    SetMixerVolume(std::clamp(next, m_volumeMinimum, std::max(m_volumeMinimum, m_volumeMaximum)));
}

void CVolumeAPI::StepVolume(int steps, int points) {
    if (!m_initialized || steps == 0) return;
    if (!m_useEndpoint) {
        for (int i = 0; i < std::abs(steps); ++i) {
            if (steps > 0) VolumeUp();
            else VolumeDown();
        }
        return;
    }
    const long long target = GetVolume() + static_cast<long long>(steps) * points;
    SetVolume(static_cast<int>(std::clamp(target, 0LL, 100LL)));
}

BOOL CVolumeAPI::GetMute() {
    if (!m_initialized) return FALSE;
    if (m_useEndpoint) return m_backends.endpoint->GetMute() ? TRUE : FALSE;
    DWORD raw = 0;
    if (!FindMuteControl() || !GetMixerMute(&raw)) return FALSE;
    return raw != 0 ? TRUE : FALSE;
}

void CVolumeAPI::SetMute(BOOL mute) {
    if (!m_initialized) return;
    if (m_useEndpoint) {
        m_backends.endpoint->SetMute(mute ? TRUE : FALSE);
        return;
    }
    SetMixerMute(mute ? 1 : 0);
}

int CVolumeAPI::GetPeak() {
    if (!m_initialized || !m_useEndpoint) return 0;
    return PeakPoints(m_backends.endpoint->GetPeak());
}

void CVolumeAPI::UpdateChannelPeaks() {
    if (!m_initialized || !m_useEndpoint) return;
    const UINT count = std::min<UINT>(m_backends.endpoint->GetChannelCount(), audio::kMaxChannels);
    // A mono device fills entry 0 only; the right entry keeps its last value.
    if (count > 0) {
        m_backends.endpoint->GetChannelPeaks(m_channelPeaks.data(), count);
        return;
    }
    // No device (the sound server went away): nothing plays, and the last
    // levels kept would stand on the meters until it came back.
    std::fill(m_channelPeaks.begin(), m_channelPeaks.end(), 0.0f);
}

BOOL CVolumeAPI::IsPlaying() const {
    if (!m_initialized || !m_useEndpoint) return FALSE;
    return m_backends.endpoint->IsPlaying();
}

int CVolumeAPI::GetLeftPeak() const {
    if (!m_initialized || !m_useEndpoint) return 0;
    return PeakPoints(m_channelPeaks[0]);
}

int CVolumeAPI::GetRightPeak() const {
    if (!m_initialized || !m_useEndpoint) return 0;
    return PeakPoints(m_channelPeaks[1]);
}

// ------------------------------------------------------------ the mixer path

BOOL CVolumeAPI::OpenMixer(HWND callbackWindow) {
    m_hMixer = 0;
    m_mixerCount = 0;
    m_volumeControlId = m_muteControlId = 0;
    m_volumeMinimum = m_volumeMaximum = 0;
    if (!m_backends.mixer) return TRUE;  // no mixer at all: nothing to open
    switch (m_backends.mixer->Open(callbackWindow)) {
    case audio::MixerOpenResult::NoDevice:
        return TRUE;
    case audio::MixerOpenResult::Failed:
        return FALSE;
    case audio::MixerOpenResult::Opened:
        break;
    }
    m_mixerCount = 1;
    m_hMixer = m_backends.mixer->Handle();
    return m_hMixer != 0 ? TRUE : FALSE;
}

BOOL CVolumeAPI::CloseMixer() {
    if (!m_hMixer) return FALSE;
    m_backends.mixer->Close();
    m_hMixer = 0;
    return TRUE;
}

BOOL CVolumeAPI::FindVolumeControl() {
    if (!m_hMixer) return FALSE;
    audio::MixerVolumeControl control;
    if (!m_backends.mixer->FindVolumeControl(&control)) return FALSE;
    m_volumeControlId = control.id;
    m_volumeMinimum = control.minimum;
    m_volumeMaximum = control.maximum;
    return TRUE;
}

BOOL CVolumeAPI::FindMuteControl() {
    if (!m_hMixer) return FALSE;
    DWORD id = 0;
    if (!m_backends.mixer->FindMuteControl(&id)) return FALSE;
    m_muteControlId = id;
    return TRUE;
}

BOOL CVolumeAPI::GetMixerVolume(DWORD* value) {
    if (!m_hMixer || !m_volumeControlId || !value) return FALSE;
    return m_backends.mixer->GetVolume(value);
}

BOOL CVolumeAPI::GetMixerMute(DWORD* value) {
    if (!m_hMixer || !m_muteControlId || !value) return FALSE;
    return m_backends.mixer->GetMute(value);
}

BOOL CVolumeAPI::SetMixerVolume(DWORD value) {
    if (!m_hMixer || !m_volumeControlId) return FALSE;
    return m_backends.mixer->SetVolume(value);
}

BOOL CVolumeAPI::SetMixerMute(DWORD value) {
    if (!m_hMixer || !m_muteControlId) return FALSE;
    return m_backends.mixer->SetMute(value);
}

}  // namespace brev
