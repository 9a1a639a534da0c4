#pragma once
// Event sounds: a sound file played in the background, never interrupting the
// one already playing.

#include <memory>
#include <string>

#include "platform/win/types.h"

namespace brev {

class ISoundPlayer {
public:
    virtual ~ISoundPlayer() = default;

    // Starts playing the WAV file at `path` and returns at once. FALSE, and
    // nothing is played, while an earlier sound of this player still plays
    // (the new one is skipped, not queued), when the file is missing or is no
    // WAV file this player can play, or when there is no sound server.
    virtual BOOL PlayAsync(const std::string& path) = 0;
};

// Plays through the sound server (PulseAudio or PipeWire's pulse service) on
// a thread of its own. The connection is made when the player is created and
// made again at the next sound after the server went away; until it stands,
// sounds are refused.
std::unique_ptr<ISoundPlayer> CreatePulseSoundPlayer();

}  // namespace brev
