#pragma once
// The receiver of the newer path's change notices. The sound server's thread
// calls OnNotify for every change of the device's volume or mute state, the
// program's own changes included; the owner decides what a change means by
// installing a handler (the agent shows its displays; the meters and the
// slider install none).
//
// There is no reference count: the control that creates this object shares
// it with the callback it registers, so it lives as long as a notice can
// still arrive, and no longer.

#include <functional>
#include <memory>
#include <mutex>

#include "platform/win/types.h"

namespace brev {

struct AUDIO_VOLUME_NOTIFICATION_DATA {
    BOOL bMuted = FALSE;
    float fMasterVolume = 0.0f;  // 0.0..1.0
};
using PAUDIO_VOLUME_NOTIFICATION_DATA = const AUDIO_VOLUME_NOTIFICATION_DATA*;

class CVolumeNotification {
public:
    // Runs on the sound server's thread. It may send messages to windows of
    // the user-interface thread; the volume control never waits for this
    // thread, so that cannot deadlock.
    using Handler = std::function<void(const AUDIO_VOLUME_NOTIFICATION_DATA&)>;

    CVolumeNotification() = default;
    CVolumeNotification(const CVolumeNotification&) = delete;
    CVolumeNotification& operator=(const CVolumeNotification&) = delete;

    // May be called at any time, from any thread; a notice already running
    // finishes with the handler it started with.
    void SetHandler(Handler handler);
    void OnNotify(PAUDIO_VOLUME_NOTIFICATION_DATA data);

    // Something starts (TRUE) or stops (FALSE) playing into the device; the
    // same thread and rules as the change handler.
    using PlayingHandler = std::function<void(BOOL playing)>;
    void SetPlayingHandler(PlayingHandler handler);
    void OnPlaying(BOOL playing);

private:
    std::mutex m_mutex;
    std::shared_ptr<const Handler> m_handler;
    std::shared_ptr<const PlayingHandler> m_playingHandler;
};

}  // namespace brev
