/*
 * Stores the change handler and the playing handler as shared pointers to immutable functions,
 * behind one mutex. Each notice copies the pointer under the lock and calls the handler outside
 * it, so a handler replaced during a call stays alive until that call returns.
 */
#include "common/audio/volume_notification.h"

#include <utility>

namespace brev {

void CVolumeNotification::SetHandler(Handler handler) {
    // An empty function becomes a null pointer, so a notice skips the call rather than invoking an
    // empty std::function, which would throw.
    auto next = handler ? std::make_shared<const Handler>(std::move(handler)) : nullptr;
    std::lock_guard lock(m_mutex);
    m_handler = std::move(next);
}

void CVolumeNotification::OnNotify(PAUDIO_VOLUME_NOTIFICATION_DATA data) {
    if (!data) return;
    std::shared_ptr<const Handler> handler;
    {
        std::lock_guard lock(m_mutex);
        handler = m_handler;
    }
    // Called outside the lock: the handler may take as long as it likes.
    if (handler) (*handler)(*data);
}

void CVolumeNotification::SetPlayingHandler(PlayingHandler handler) {
    auto next = handler ? std::make_shared<const PlayingHandler>(std::move(handler)) : nullptr;
    std::lock_guard lock(m_mutex);
    m_playingHandler = std::move(next);
}

void CVolumeNotification::OnPlaying(BOOL playing) {
    std::shared_ptr<const PlayingHandler> handler;
    {
        std::lock_guard lock(m_mutex);
        handler = m_playingHandler;
    }
    if (handler) (*handler)(playing);
}

}  // namespace brev
