/*
 * Reads a whole WAV file into memory and walks its RIFF chunks from offset 12. The fmt chunk sets
 * format, channels, rate and frame size, and the first data chunk after it is returned as whole
 * frames. Chunk sizes are taken from the headers but clipped to the bytes actually present. A data
 * chunk met before any fmt chunk, or no data chunk at all, yields nullopt. LoadWav only adds the
 * size limit and the file read in front of ParseWav.
 */
#include "platform/sound/wav_file.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string_view>

namespace brev {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr std::uint32_t kMaxChannels = 32;
constexpr std::uint32_t kMaxRate = 384000;

// Little-endian: for the bytes 0x10 0x27 the result is 0x2710, that is 10000.
std::uint16_t U16(std::span<const std::byte> b, std::size_t at) {
    return static_cast<std::uint16_t>(std::to_integer<unsigned>(b[at]) | (std::to_integer<unsigned>(b[at + 1]) << 8));
}
std::uint32_t U32(std::span<const std::byte> b, std::size_t at) {
    return static_cast<std::uint32_t>(U16(b, at)) | (static_cast<std::uint32_t>(U16(b, at + 2)) << 16);
}
// The size check comes first, so a tag cut off by the end of the buffer fails the match instead of
// being read past the end.
bool Tag(std::span<const std::byte> b, std::size_t at, std::string_view tag) {
    return b.size() >= at + 4 && std::memcmp(b.data() + at, tag.data(), 4) == 0;
}

// For extensible files the caller passes the sub-format's leading tag, so an extensible 24-bit PCM
// file maps like plain PCM; float of any width but 32 is refused.
std::optional<WavSampleFormat> FormatOf(std::uint16_t tag, std::uint16_t bits) {
    if (tag == kFormatPcm) {
        switch (bits) {
        case 8: return WavSampleFormat::U8;
        case 16: return WavSampleFormat::S16LE;
        case 24: return WavSampleFormat::S24LE;
        case 32: return WavSampleFormat::S32LE;
        default: return std::nullopt;
        }
    }
    if (tag == kFormatFloat && bits == 32) return WavSampleFormat::Float32LE;
    return std::nullopt;
}

}  // namespace

std::optional<WavSound> ParseWav(std::span<const std::byte> bytes) {
    if (bytes.size() < 12 || !Tag(bytes, 0, "RIFF") || !Tag(bytes, 8, "WAVE")) return std::nullopt;
    // Writers get the RIFF size wrong often enough; the real end is the data.
    std::optional<WavSampleFormat> format;
    std::uint32_t channels = 0;
    std::uint32_t rate = 0;
    std::uint32_t blockAlign = 0;
    std::size_t at = 12;
    // A full 8-byte chunk header is needed; a shorter tail ends the walk, and the result is
    // nullopt when no data chunk came before it.
    while (at + 8 <= bytes.size()) {
        const std::uint32_t size = U32(bytes, at + 4);
        const std::size_t body = at + 8;
        // A chunk claiming more than remains is clipped: a data chunk claiming 1000 bytes with 600
        // left gives at most 600.
        const std::size_t available = std::min<std::size_t>(size, bytes.size() - body);
        if (Tag(bytes, at, "fmt ")) {
            if (available < 16) return std::nullopt;
            std::uint16_t tag = U16(bytes, body);
            channels = U16(bytes, body + 2);
            rate = U32(bytes, body + 4);
            blockAlign = U16(bytes, body + 12);
            const std::uint16_t bits = U16(bytes, body + 14);
            if (tag == kFormatExtensible) {
                if (available < 40) return std::nullopt;
                tag = U16(bytes, body + 24);  // first bytes of the sub-format GUID
            }
            format = FormatOf(tag, bits);
            // blockAlign must be channels times bytes per sample (stereo 16-bit gives 4). Since
            // channels is at least 1 and bits at least 8, this also keeps blockAlign nonzero for
            // the frame trim below.
            if (!format || channels == 0 || channels > kMaxChannels || rate == 0 || rate > kMaxRate ||
                blockAlign != channels * (bits / 8u)) {
                return std::nullopt;
            }
        } else if (Tag(bytes, at, "data")) {
            if (!format) return std::nullopt;  // samples before their format
            // Drops a partial last frame: 602 bytes at a blockAlign of 4 keep 600, and fewer bytes
            // than one frame give nullopt.
            const std::size_t whole = available - available % blockAlign;
            if (whole == 0) return std::nullopt;
            WavSound sound{*format, channels, rate, {}};
            sound.data.assign(bytes.begin() + static_cast<std::ptrdiff_t>(body),
                              bytes.begin() + static_cast<std::ptrdiff_t>(body + whole));
            return sound;
        }
        // An odd-sized chunk is followed by one pad byte: a 9-byte chunk at offset 12 moves the
        // walk to 12 + 8 + 9 + 1 = 30.
        at = body + size + (size & 1u);  // chunks are padded to even sizes
    }
    return std::nullopt;
}

std::optional<WavSound> LoadWav(const std::string& path) {
    // Opened at the end, so tellg gives the file size without a second pass.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    const std::streamoff size = in.tellg();
    // A failed tellg (-1), an empty file and anything above 32 MiB are all refused before any
    // memory is allocated.
    if (size <= 0 || static_cast<std::size_t>(size) > kMaxWavFileBytes) return std::nullopt;
    std::vector<std::byte> bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return std::nullopt;
    return ParseWav(bytes);
}

}  // namespace brev
