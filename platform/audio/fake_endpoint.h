#pragma once
// A scripted endpoint for unit tests: the test sets what the device reports,
// reads what was asked of it, and says when a change notice arrives.

#include <utility>
#include <vector>

#include "platform/audio/endpoint.h"

namespace brev::audio {

class FakeEndpoint final : public IEndpoint {
public:
    BOOL Initialize(ChangeCallback onChange) override;
    void SetPlayingCallback(PlayingCallback onPlaying) override { m_onPlaying = std::move(onPlaying); }
    void KeepPeaksReady() override { peaksKeptReady = true; }
    [[nodiscard]] float GetScalar() const override { return scalar; }
    BOOL SetScalar(float value) override;
    void StepUp() override;
    void StepDown() override;
    [[nodiscard]] BOOL GetMute() const override { return muted; }
    void SetMute(BOOL mute) override;
    [[nodiscard]] float GetPeak() override;
    [[nodiscard]] UINT GetChannelCount() override;
    UINT GetChannelPeaks(float* peaks, UINT count) override;
    [[nodiscard]] BOOL IsPlaying() const override { return playing; }

    // Delivers a change notice as the sound server's thread would.
    void Notify(BOOL isMuted, float value);
    // Something starts or stops playing, told as the server's thread would.
    void SetPlaying(BOOL value);
    [[nodiscard]] bool HasCallback() const { return static_cast<bool>(m_onChange); }

    // What the device reports.
    BOOL initializeResult = TRUE;
    float scalar = 0.0f;
    BOOL muted = FALSE;
    float peak = 0.0f;
    BOOL playing = TRUE;
    std::vector<float> channelPeaks{0.0f, 0.0f};  // its size is the channel count

    // What was asked of it.
    int initializeCalls = 0;
    std::vector<float> setScalarCalls;
    int stepUpCalls = 0;
    int stepDownCalls = 0;
    std::vector<BOOL> setMuteCalls;
    int peakReads = 0;
    int channelPeakReads = 0;
    bool peaksKeptReady = false;

private:
    ChangeCallback m_onChange;
    PlayingCallback m_onPlaying;
};

}  // namespace brev::audio
