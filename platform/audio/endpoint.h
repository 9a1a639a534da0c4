#pragma once
// The default playback device as the newer volume path sees it: a volume
// scalar, a mute flag, peak levels and a change callback.
//
// Threading contract (the reason this interface looks the way it does): the
// change callback runs on the sound server's thread, and its receiver may
// block that thread until the user-interface thread has handled a message.
// Every other operation may be called from any thread and never waits for
// the sound server's thread: getters answer from a cache, setters hand their
// work over and return.

#include <functional>
#include <memory>

#include "platform/win/types.h"

namespace brev::audio {

// Most channels a device can report (the sound server's own limit).
inline constexpr UINT kMaxChannels = 32;

class IEndpoint {
public:
    // (muted, volume scalar 0.0..1.0), for every change of either, the
    // program's own changes included.
    using ChangeCallback = std::function<void(BOOL muted, float scalar)>;
    // Whether anything plays into the device, at every change of that.
    using PlayingCallback = std::function<void(BOOL playing)>;

    virtual ~IEndpoint() = default;

    // Binds to the default playback device and starts following it. FALSE
    // when the control cannot be set up at all; a sound server that is not
    // there yet is not a failure (the control follows it when it appears,
    // and reads 0 until then).
    virtual BOOL Initialize(ChangeCallback onChange) = 0;
    // Set before Initialize; runs on the sound server's thread like the
    // change callback, never for the state found at Initialize.
    virtual void SetPlayingCallback(PlayingCallback onPlaying) = 0;
    // Set before Initialize, for a reader that rests while nothing plays and
    // must show a new sound at once (the level meters): the measurement
    // stays connected, paused, while nobody reads, and runs again the
    // moment the device starts playing, so the first peaks come as soon as
    // for a reader that never rested. A paused measurement sends nothing,
    // so the reader still does not wake in silence.
    virtual void KeepPeaksReady() = 0;

    [[nodiscard]] virtual float GetScalar() const = 0;
    // FALSE, and nothing changes, when `scalar` is outside 0..1 or no device
    // is bound. Keeps the balance between channels.
    virtual BOOL SetScalar(float scalar) = 0;
    // One step (volume_scale.h) up or down, in whole server units.
    virtual void StepUp() = 0;
    virtual void StepDown() = 0;
    [[nodiscard]] virtual BOOL GetMute() const = 0;
    virtual void SetMute(BOOL mute) = 0;

    // Peaks, 0.0..1.0. Reading them is what keeps the level measurement
    // running; it stops by itself a while after the last read. While nothing
    // plays (IsPlaying FALSE) a backend may answer 0, the peak of silence,
    // without measuring.
    [[nodiscard]] virtual float GetPeak() = 0;
    [[nodiscard]] virtual UINT GetChannelCount() = 0;
    // Fills at most `count` entries, one per channel; returns how many.
    virtual UINT GetChannelPeaks(float* peaks, UINT count) = 0;
    // TRUE while a stream plays into the device (not paused); peaks can
    // only rise then. FALSE with no device.
    [[nodiscard]] virtual BOOL IsPlaying() const = 0;
};

// The sound server's default sink, through libpulse.
std::unique_ptr<IEndpoint> CreatePulseEndpoint();

}  // namespace brev::audio
