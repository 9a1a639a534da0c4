/*
 * Checks the WAVE parser and the fake sound player. MakeWav builds a RIFF image from a WavLayout
 * whose defaults describe a valid 16-bit mono file of 10 frames. Each case changes one field, and
 * ParseWav must then report the sample format, channels, rate and sample bytes, or refuse the
 * image. The player tests check that a sound started while another plays is skipped and recorded,
 * and that nothing plays with no server.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sound/fake_sound_player.h"
#include "platform/sound/wav_file.h"

namespace brev {
namespace {

// A WAVE image built field by field, so each case can break one thing.
struct WavLayout {
    std::uint16_t tag = 1;
    std::uint16_t channels = 1;
    std::uint32_t rate = 22050;
    std::uint16_t bits = 16;
    std::uint32_t frames = 10;
    bool extensible = false;
    std::uint16_t subFormat = 1;
    // Added to the block size computed from channels and bits, so a nonzero value makes the header
    // disagree with itself.
    int blockAlignDelta = 0;
    std::size_t extraDataBytes = 0;    // bytes past the last whole frame
    bool oddChunkBeforeData = false;   // a 3-byte LIST chunk with its pad byte
    bool dataBeforeFmt = false;
    const char* riff = "RIFF";
};

// Writes the value little-endian, low byte first, as RIFF requires.
void Put16(std::vector<std::byte>& b, std::uint32_t v) {
    b.push_back(std::byte(v & 0xFF));
    b.push_back(std::byte((v >> 8) & 0xFF));
}
void Put32(std::vector<std::byte>& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
void PutTag(std::vector<std::byte>& b, const char* t) {
    // Copies exactly four characters, so every tag, including a replacement riff, must be at least
    // four long.
    for (int i = 0; i < 4; ++i) b.push_back(std::byte(static_cast<unsigned char>(t[i])));
}

std::vector<std::byte> MakeWav(const WavLayout& s) {
    // For example, 2 channels of 24 bits give 2 × 3 = 6 bytes a frame. Bits below 8 or not a
    // multiple of 8 are truncated by the integer division.
    const std::uint32_t blockAlign = static_cast<std::uint32_t>(s.channels * (s.bits / 8) + s.blockAlignDelta);
    std::vector<std::byte> fmt;
    PutTag(fmt, "fmt ");
    // The extensible header is 40 bytes: the 16 common ones, the 2-byte extension size 22, valid
    // bits, channel mask, and a 16-byte subformat made of a 2-byte code and 14 zero bytes.
    Put32(fmt, s.extensible ? 40 : 16);
    Put16(fmt, s.extensible ? 0xFFFE : s.tag);
    Put16(fmt, s.channels);
    Put32(fmt, s.rate);
    Put32(fmt, s.rate * blockAlign);
    Put16(fmt, blockAlign);
    Put16(fmt, s.bits);
    if (s.extensible) {
        Put16(fmt, 22);
        Put16(fmt, s.bits);
        Put32(fmt, 0);
        Put16(fmt, s.subFormat);
        for (int i = 0; i < 14; ++i) fmt.push_back(std::byte{0});
    }
    std::vector<std::byte> data;
    PutTag(data, "data");
    // Data bytes count 0, 1, 2 and so on, so the first parsed byte being 0 shows that the samples
    // were found and not header bytes.
    const std::uint32_t n = s.frames * blockAlign + static_cast<std::uint32_t>(s.extraDataBytes);
    Put32(data, n);
    for (std::uint32_t i = 0; i < n; ++i) data.push_back(std::byte(i & 0xFF));
    std::vector<std::byte> out;
    PutTag(out, s.riff);
    Put32(out, 0);  // left wrong on purpose: readers must not rely on it
    PutTag(out, "WAVE");
    if (s.oddChunkBeforeData) {
        PutTag(out, "LIST");
        // The chunk declares 3 bytes but 4 are written, because odd-sized chunks carry a pad byte.
        // A reader that skips only 3 bytes would miss the data chunk.
        Put32(out, 3);
        for (int i = 0; i < 4; ++i) out.push_back(std::byte{0x7F});  // 3 bytes + pad
    }
    if (s.dataBeforeFmt) {
        out.insert(out.end(), data.begin(), data.end());
        out.insert(out.end(), fmt.begin(), fmt.end());
    } else {
        out.insert(out.end(), fmt.begin(), fmt.end());
        out.insert(out.end(), data.begin(), data.end());
    }
    return out;
}

TEST(WavFile, PlayableFormats) {
    struct Case {
        const char* what;
        WavLayout layout;
        WavSampleFormat format;
        std::size_t bytes;
    };
    // Expected sizes are frames × block size, for example 10 × 6 = 60 for 24-bit stereo. In the
    // last case 43 data bytes hold 10 whole 4-byte frames, and the 3 left over are dropped.
    const Case cases[] = {
        {"8-bit mono", {.bits = 8}, WavSampleFormat::U8, 10},
        {"16-bit mono", {}, WavSampleFormat::S16LE, 20},
        {"16-bit stereo", {.channels = 2, .rate = 44100}, WavSampleFormat::S16LE, 40},
        {"8-bit stereo", {.channels = 2, .bits = 8}, WavSampleFormat::U8, 20},
        {"24-bit stereo", {.channels = 2, .bits = 24}, WavSampleFormat::S24LE, 60},
        {"32-bit integer", {.bits = 32}, WavSampleFormat::S32LE, 40},
        {"32-bit float", {.tag = 3, .bits = 32}, WavSampleFormat::Float32LE, 40},
        {"extensible PCM", {.channels = 2, .extensible = true}, WavSampleFormat::S16LE, 40},
        {"extensible float", {.bits = 32, .extensible = true, .subFormat = 3}, WavSampleFormat::Float32LE, 40},
        {"odd chunk with pad byte before the data", {.oddChunkBeforeData = true}, WavSampleFormat::S16LE, 20},
        {"a partial last frame is dropped", {.channels = 2, .extraDataBytes = 3}, WavSampleFormat::S16LE, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto sound = ParseWav(MakeWav(c.layout));
        ASSERT_TRUE(sound);
        EXPECT_EQ(sound->format, c.format);
        EXPECT_EQ(sound->channels, c.layout.channels);
        EXPECT_EQ(sound->rate, c.layout.rate);
        EXPECT_EQ(sound->data.size(), c.bytes);
        EXPECT_EQ(sound->data.front(), std::byte{0});  // the samples, not a header
    }
}

TEST(WavFile, Unplayable) {
    struct Case {
        const char* what;
        WavLayout layout;
    };
    // Every image here is well formed as RIFF. Each is refused for one reason only: its tag, bit
    // depth, channel count, rate, block size, chunk order, or having fewer sample bytes than one
    // frame.
    const Case cases[] = {
        {"not RIFF", {.riff = "RIFX"}},
        {"ADPCM", {.tag = 2, .bits = 4}},
        {"12-bit samples", {.bits = 12}},
        {"64-bit float", {.tag = 3, .bits = 64}},
        {"no channels", {.channels = 0}},
        {"33 channels", {.channels = 33}},
        {"no rate", {.rate = 0}},
        {"block size disagrees", {.blockAlignDelta = 1}},
        {"samples before their format", {.dataBeforeFmt = true}},
        {"no samples", {.frames = 0}},
        {"less than one frame", {.channels = 2, .frames = 0, .extraDataBytes = 3}},
        {"extensible ADPCM", {.extensible = true, .subFormat = 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(ParseWav(MakeWav(c.layout)));
    }
}

TEST(WavFile, TruncatedImagesAreRefusedOrCut) {
    // This image is 244 bytes: 12 of RIFF header, 24 of fmt chunk, 8 of data header, then 200
    // sample bytes.
    const std::vector<std::byte> whole = MakeWav({.frames = 100});
    // Cut inside the header: nothing to play. Cut inside the samples: the
    // whole frames that are there.
    EXPECT_FALSE(ParseWav(std::span(whole).first(30)));
    // Cutting 51 bytes leaves 149 sample bytes. Only whole 2-byte frames are kept, which gives
    // 148, that is 200 − 52.
    const auto cut = ParseWav(std::span(whole).first(whole.size() - 51));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->data.size(), 200u - 52u);
    // An empty image is refused like any other truncated header.
    EXPECT_FALSE(ParseWav({}));
}

TEST(WavFile, MissingFile) { EXPECT_FALSE(LoadWav("/nonexistent/Sound_file.wav")); }

TEST(FakeSoundPlayer, SkipsWhilePlaying) {
    FakeSoundPlayer player;
    EXPECT_TRUE(player.PlayAsync("volume.wav"));
    EXPECT_FALSE(player.PlayAsync("bright.wav"));
    // While a sound plays, every other request is refused, even one for the same file. Each
    // refused request is recorded in Skipped in order.
    EXPECT_FALSE(player.PlayAsync("volume.wav"));
    // FinishPlaying ends the current sound, so the next request plays again.
    player.FinishPlaying();
    EXPECT_TRUE(player.PlayAsync("bright.wav"));
    EXPECT_EQ(player.Played(), (std::vector<std::string>{"volume.wav", "bright.wav"}));
    EXPECT_EQ(player.Skipped(), (std::vector<std::string>{"bright.wav", "volume.wav"}));
}

TEST(FakeSoundPlayer, NoServerNoSound) {
    FakeSoundPlayer player;
    player.SetServerAvailable(false);
    // Without a server the request fails outright. Nothing counts as playing, and Played stays
    // empty.
    EXPECT_FALSE(player.PlayAsync("volume.wav"));
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_TRUE(player.Played().empty());
}

}  // namespace
}  // namespace brev
