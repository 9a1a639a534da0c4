#pragma once
// A sound player for unit tests: it records what was played and skipped, and
// a sound lasts until the test ends it.

#include <string>
#include <vector>

#include "platform/sound/sound_player.h"

namespace brev {

class FakeSoundPlayer final : public ISoundPlayer {
public:
    BOOL PlayAsync(const std::string& path) override;

    void FinishPlaying() { m_playing = false; }
    // Like a desktop without a sound server: every sound is refused.
    void SetServerAvailable(bool available) { m_available = available; }

    [[nodiscard]] bool IsPlaying() const { return m_playing; }
    [[nodiscard]] const std::vector<std::string>& Played() const { return m_played; }
    [[nodiscard]] const std::vector<std::string>& Skipped() const { return m_skipped; }

private:
    bool m_available = true;
    bool m_playing = false;
    std::vector<std::string> m_played;
    std::vector<std::string> m_skipped;
};

}  // namespace brev
