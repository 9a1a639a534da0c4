/*
 * Implements the scripted endpoint. Each request is first counted or logged in a public field and
 * then applied to the scripted device fields, so a test can check both what was asked and what the
 * device ended up reporting. Volume steps convert to raw units and back, as the real endpoint's
 * steps do. Callbacks fire only when the test calls Notify or SetPlaying.
 */
#include "platform/audio/fake_endpoint.h"

#include "platform/audio/volume_scale.h"

#include <algorithm>
#include <utility>

namespace brev::audio {

BOOL FakeEndpoint::Initialize(ChangeCallback onChange) {
    ++initializeCalls;
    // The callback is kept only on success, so Notify after a failed Initialize does nothing.
    if (initializeResult) m_onChange = std::move(onChange);
    return initializeResult;
}

BOOL FakeEndpoint::SetScalar(float value) {
    setScalarCalls.push_back(value);
    // The same refusal as a real device: a scalar outside 0..1 changes nothing.
    if (!(value >= 0.0f && value <= 1.0f)) return FALSE;
    scalar = value;
    return TRUE;
}

void FakeEndpoint::StepUp() {
    ++stepUpCalls;
    scalar = ScalarOfRaw(StepUpFrom(RawVolumeOf(scalar)));
}

void FakeEndpoint::StepDown() {
    ++stepDownCalls;
    scalar = ScalarOfRaw(StepDownFrom(RawVolumeOf(scalar)));
}

void FakeEndpoint::SetMute(BOOL mute) {
    setMuteCalls.push_back(mute);
    muted = mute ? TRUE : FALSE;
}

float FakeEndpoint::GetPeak() {
    ++peakReads;
    return peak;
}

UINT FakeEndpoint::GetChannelCount() { return static_cast<UINT>(channelPeaks.size()); }

UINT FakeEndpoint::GetChannelPeaks(float* peaks, UINT count) {
    ++channelPeakReads;
    // Copies no more than the caller has room for: with two channel peaks and count 4, it copies 2
    // and returns 2.
    const UINT n = std::min(count, static_cast<UINT>(channelPeaks.size()));
    std::copy_n(channelPeaks.begin(), n, peaks);
    return n;
}

void FakeEndpoint::Notify(BOOL isMuted, float value) {
    if (m_onChange) m_onChange(isMuted, value);
}

void FakeEndpoint::SetPlaying(BOOL value) {
    playing = value;
    // Passed on only after at least one Initialize call, and only while initializeResult is TRUE.
    if (m_onPlaying && initializeCalls > 0 && initializeResult) m_onPlaying(value);
}

}  // namespace brev::audio
