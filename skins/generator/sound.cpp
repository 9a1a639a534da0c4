/*
 * Turns a sound recipe into 16-bit samples at kSampleRate: each sample time sums the scaled tick
 * and every note's bell partials, then applies raised-cosine fades at both ends. A second pass
 * scales the whole mix so its loudest sample lands at recipe.peak of full scale.
 */
#include "skins/generator/sound.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace brev::skingen {

namespace {

// Partials of a soft bell: ratio to the fundamental, relative level, extra decay.
struct Partial {
    double ratio;
    double level;
    double extraDecay;
};

constexpr Partial kPartials[] = {
    {1.0, 1.0, 0.0},
    {2.0, 0.45, 6.0},
    {3.01, 0.22, 12.0},
    {4.17, 0.10, 20.0},
};

double noteSample(const Note& note, double t)
{
    if (t < 0.0 || t > note.lengthSeconds)
        return 0.0;
    constexpr double attack = 0.004;
    // Linear onset over the first 4 ms: t = 0.002 gives 0.5.
    const double onset = std::min(1.0, t / attack);
    double sum = 0.0;
    for (const Partial& p : kPartials) {
        // Only the fundamental ignores brightness, so brightness 0 leaves a pure sine.
        const double weight = p.ratio == 1.0 ? p.level : p.level * note.brightness;
        const double decay = std::exp(-(note.decayPerSecond + p.extraDecay) * t);
        sum += weight * decay * std::sin(2.0 * std::numbers::pi * note.frequency * p.ratio * t);
    }
    // Let the note die out completely by its end.
    const double tail = std::clamp((note.lengthSeconds - t) / 0.03, 0.0, 1.0);
    return note.level * onset * tail * sum;
}

// A tick: a few cycles of a high sine under a fast decay, smooth at both ends.
double clickSample(double t)
{
    constexpr double length = 0.012;
    if (t < 0.0 || t > length)
        return 0.0;
    // The sine-squared window is zero at 0 and at 12 ms, so the tick starts and stops without a
    // step.
    const double window = std::sin(std::numbers::pi * t / length);
    return window * window * std::exp(-t * 300.0) * std::sin(2.0 * std::numbers::pi * 2600.0 * t);
}

} // namespace

std::vector<std::int16_t> synthesize(const SoundRecipe& recipe)
{
    const auto count = static_cast<std::size_t>(std::lround(recipe.lengthSeconds * kSampleRate));
    std::vector<double> mix(count, 0.0);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double v = recipe.clickLevel * clickSample(t);
        for (const Note& n : recipe.notes)
            v += noteSample(n, t - n.startSeconds);
        const double fadeIn = recipe.fadeInSeconds > 0 ? std::min(1.0, t / recipe.fadeInSeconds) : 1.0;
        const double remaining = recipe.lengthSeconds - t;
        const double fadeOut = recipe.fadeOutSeconds > 0
            ? std::clamp(remaining / recipe.fadeOutSeconds, 0.0, 1.0) : 1.0;
        // Raised-cosine edges sound softer than straight ramps.
        const double shapeIn = 0.5 - 0.5 * std::cos(std::numbers::pi * fadeIn);
        const double shapeOut = 0.5 - 0.5 * std::cos(std::numbers::pi * fadeOut);
        mix[i] = v * shapeIn * shapeOut;
    }

    double loudest = 0.0;
    for (double v : mix)
        loudest = std::max(loudest, std::abs(v));
    // A silent mix gets gain 0 instead of a division by zero.
    const double gain = loudest > 0.0 ? recipe.peak / loudest : 0.0;

    std::vector<std::int16_t> out(count);
    for (std::size_t i = 0; i < count; ++i)
        out[i] = static_cast<std::int16_t>(std::lround(std::clamp(mix[i] * gain, -1.0, 1.0) * 32767.0));
    return out;
}

} // namespace brev::skingen
