#pragma once
// Short event sounds built from decaying sine partials. Every sound starts and
// ends at silence (short fade-in, longer fade-out) and stays below full scale.

#include <cstdint>
#include <vector>

namespace brev::skingen {

inline constexpr int kSampleRate = 44100;

// One struck note: a fundamental with a few partials, each with its own decay.
struct Note {
    double startSeconds = 0.0;
    double frequency = 440.0;
    double lengthSeconds = 0.2;
    double level = 0.5;        // peak of the note before mixing, 0..1
    double decayPerSecond = 8; // exponential decay rate of the fundamental
    double brightness = 0.3;   // weight of the upper partials
};

struct SoundRecipe {
    double lengthSeconds = 0.3;
    double fadeInSeconds = 0.003;
    double fadeOutSeconds = 0.04;
    double peak = 0.6;          // the mix is normalised to this fraction of full scale
    std::vector<Note> notes;
    double clickLevel = 0.0;    // a short band-limited tick at the start, 0..1
};

std::vector<std::int16_t> synthesize(const SoundRecipe& recipe);

} // namespace brev::skingen
