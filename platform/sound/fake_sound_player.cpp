/*
 * One sound plays until FinishPlaying; overlapping paths go to Skipped, while refused or empty
 * ones are recorded nowhere.
 */
#include "platform/sound/fake_sound_player.h"

namespace brev {

BOOL FakeSoundPlayer::PlayAsync(const std::string& path) {
    if (!m_available || path.empty()) return FALSE;
    if (m_playing) {
        m_skipped.push_back(path);
        return FALSE;
    }
    m_playing = true;
    m_played.push_back(path);
    return TRUE;
}

}  // namespace brev
