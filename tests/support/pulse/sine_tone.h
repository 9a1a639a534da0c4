#pragma once
// Test tones for the sound server: a 440 Hz sine written by sox as a 16-bit,
// 44.1 kHz WAV file.

#include <string>
#include <vector>

#include "tests/support/process/child_process.h"

namespace brev::test {

enum class ToneChannels { AsSoxWrites, LeftOnly };

// `volume` is sox's factor as text ("0.8"); LeftOnly keeps the right channel
// silent. TRUE when sox wrote the file.
inline bool WriteSineTone(const std::string& path, int seconds, const char* volume,
                          ToneChannels channels = ToneChannels::AsSoxWrites) {
    std::vector<std::string> argv{"sox", "-n", "-r", "44100", "-b", "16", path, "synth",
                                  std::to_string(seconds), "sine", "440", "vol", volume};
    if (channels == ToneChannels::LeftOnly) argv.insert(argv.end(), {"remix", "1", "0"});
    return RunProgram(argv) == 0;
}

}  // namespace brev::test
