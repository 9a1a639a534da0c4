#pragma once
// The sample data of a RIFF WAVE file: integer PCM of 8, 16, 24 or 32 bits
// and 32-bit float, 1 to 32 channels, plain or in the extensible format.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace brev {

enum class WavSampleFormat { U8, S16LE, S24LE, S32LE, Float32LE };

struct WavSound {
    WavSampleFormat format = WavSampleFormat::S16LE;
    std::uint32_t channels = 0;
    std::uint32_t rate = 0;
    std::vector<std::byte> data;  // whole frames only
};

// nullopt for anything that is not a playable WAVE image, or has no samples.
std::optional<WavSound> ParseWav(std::span<const std::byte> bytes);
// Reads and parses a file; files above kMaxWavFileBytes are refused.
std::optional<WavSound> LoadWav(const std::string& path);
inline constexpr std::size_t kMaxWavFileBytes = 32u << 20;

}  // namespace brev
