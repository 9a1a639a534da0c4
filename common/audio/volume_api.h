#pragma once
// The master volume, mute state and peak levels of the default playback
// device, as the agent, the meters and the volume slider use them.
//
// Two paths behind one interface, chosen once from the system's version:
// the newer one ("endpoint") works in points 0..100 of a volume scalar, the
// older one ("mixer") in the raw units of a mixer control. Before a
// successful Initialize every operation changes nothing and reads 0/FALSE.
//
// Every operation may be called on the user-interface thread while the
// change notice runs on the sound server's thread and waits for that very
// user-interface thread: none of them waits for the sound server.

#include <array>
#include <memory>

#include "common/audio/volume_notification.h"
#include "platform/audio/backends.h"
#include "platform/win/types.h"

namespace brev {

class CWnd;

enum class AudioPath {
    FromSystem,  // the newer path where IsWindowsNew says so, else the mixer
    Endpoint,
    Mixer,
};

// What GetVolume gives on the mixer path: points for the agent's copy, the
// raw control value for the volume slider's copy, which works in raw units.
enum class MixerVolumeUnits { Points, Raw };

struct VolumeAPIOptions {
    AudioPath path = AudioPath::FromSystem;
    MixerVolumeUnits mixerUnits = MixerVolumeUnits::Points;
};

class CVolumeAPI {
public:
    // The system's own backends.
    explicit CVolumeAPI(VolumeAPIOptions options = {});
    CVolumeAPI(audio::AudioBackends backends, VolumeAPIOptions options);
    virtual ~CVolumeAPI();
    CVolumeAPI(const CVolumeAPI&) = delete;
    CVolumeAPI& operator=(const CVolumeAPI&) = delete;

    // `owner` (may be null) receives the mixer's MM_MIXM_CONTROL_CHANGE
    // notices; it must belong to the calling thread.
    BOOL Initialize(CWnd* owner);
    // Before Initialize, for a reader that rests in silence and must show a
    // new sound at once: the newer path keeps its level measurement ready
    // (IEndpoint::KeepPeaksReady). Nothing on the mixer path, which has no
    // peaks.
    void KeepPeaksReady();

    // The newer path reads the nearest whole point, as the sound server's own
    // tools show the level (see VolumePoints); the mixer path truncates.
    int GetVolume();
    void SetVolume(int value);
    void VolumeUp();
    void VolumeDown();
    // `steps` steps of `points` each up (down when negative), within 0..100,
    // from the level the user reads (GetVolume), so the popups move by
    // exactly that much; a level just asked for counts, so quick presses add
    // up. The mixer path, in raw units, takes its own fixed steps instead.
    void StepVolume(int steps, int points);
    BOOL GetMute();
    void SetMute(BOOL mute);
    int GetPeak();
    // May run on a worker thread, apart from the user-interface thread.
    void UpdateChannelPeaks();
    int GetLeftPeak() const;
    int GetRightPeak() const;
    // Whether a stream plays into the device now, so that its peaks may
    // rise; the notification's playing handler hears every change. FALSE on
    // the mixer path, which has no peaks.
    [[nodiscard]] BOOL IsPlaying() const;

    // The points a volume scalar of the newer path stands for: the nearest
    // whole percent of the device's volume. A level set to n anywhere (here,
    // or by another program) reads n, never n - 1 from a scalar like 0.6999.
    static int VolumePoints(float scalar);

    // The receiver of change notices; install its handler before Initialize
    // to see every change.
    [[nodiscard]] CVolumeNotification& GetNotification() { return *m_notification; }

    [[nodiscard]] BOOL IsEndpointPath() const { return m_useEndpoint ? TRUE : FALSE; }
    // The mixer's identity and the volume control's range, for the owner's
    // change notices and the slider's range. All 0 when there is no mixer.
    [[nodiscard]] UINT_PTR GetMixerHandle() const { return m_hMixer; }
    [[nodiscard]] UINT GetMixerCount() const { return m_mixerCount; }
    [[nodiscard]] DWORD GetVolumeControlId() const { return m_volumeControlId; }
    [[nodiscard]] DWORD GetMuteControlId() const { return m_muteControlId; }
    [[nodiscard]] DWORD GetVolumeMinimum() const { return m_volumeMinimum; }
    [[nodiscard]] DWORD GetVolumeMaximum() const { return m_volumeMaximum; }

    // The mixer path's steps; FALSE when there is no open mixer or the
    // mixer refuses.
    BOOL OpenMixer(HWND callbackWindow);
    BOOL CloseMixer();
    BOOL FindVolumeControl();
    BOOL FindMuteControl();
    BOOL GetMixerVolume(DWORD* value);
    BOOL GetMixerMute(DWORD* value);
    BOOL SetMixerVolume(DWORD value);
    BOOL SetMixerMute(DWORD value);

    // One mixer step, in raw units, and the lowest value a step down leaves.
    static constexpr DWORD kMixerStep = 500;
    static constexpr DWORD kMixerFloor = 41;

private:
    audio::AudioBackends m_backends;
    MixerVolumeUnits m_mixerUnits;
    bool m_useEndpoint;
    bool m_initialized = false;
    std::shared_ptr<CVolumeNotification> m_notification;

    // Entry 0 is the left channel, entry 1 the right.
    std::array<float, audio::kMaxChannels> m_channelPeaks{};

    UINT m_mixerCount = 0;
    UINT_PTR m_hMixer = 0;
    DWORD m_volumeControlId = 0;
    DWORD m_muteControlId = 0;
    DWORD m_volumeMinimum = 0;
    DWORD m_volumeMaximum = 0;
};

}  // namespace brev
