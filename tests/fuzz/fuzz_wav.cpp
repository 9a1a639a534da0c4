// Sound files from skins: whatever the bytes, the reader returns whole
// frames of a format it can play, or nothing.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/sound/wav_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto bytes = std::as_bytes(std::span(data, size));
    const auto wav = brev::ParseWav(bytes);
    if (!wav) return 0;
    if (wav->channels < 1 || wav->channels > 32 || wav->rate == 0 || wav->data.empty()) std::abort();
    std::size_t sampleBytes = 0;
    switch (wav->format) {
        case brev::WavSampleFormat::U8: sampleBytes = 1; break;
        case brev::WavSampleFormat::S16LE: sampleBytes = 2; break;
        case brev::WavSampleFormat::S24LE: sampleBytes = 3; break;
        case brev::WavSampleFormat::S32LE:
        case brev::WavSampleFormat::Float32LE: sampleBytes = 4; break;
    }
    if (wav->data.size() % (sampleBytes * wav->channels) != 0) std::abort();
    if (wav->data.size() > size) std::abort();
    return 0;
}
