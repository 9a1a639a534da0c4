// Event sounds against a private sound server with a null sink: the server
// plays in real time, so a sound occupies the player for its length.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/sound/sound_player.h"
#include "tests/support/process/child_process.h"
#include "tests/support/process/temp_dir.h"
#include "tests/support/pulse/pulse_server.h"

namespace brev {
namespace {

using namespace std::chrono_literals;

// A sine tone as a plain PCM WAV file.
void WriteTone(const std::string& path, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
               double seconds) {
    const auto frames = static_cast<std::uint32_t>(rate * seconds);
    const std::uint32_t block = channels * (bits / 8u);
    const std::uint32_t dataBytes = frames * block;
    std::ofstream out(path, std::ios::binary);
    auto put = [&out](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    out.write("RIFF", 4);
    put(36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    put(16, 4);
    put(1, 2);
    put(channels, 2);
    put(rate, 4);
    put(rate * block, 4);
    put(block, 2);
    put(bits, 2);
    out.write("data", 4);
    put(dataBytes, 4);
    for (std::uint32_t f = 0; f < frames; ++f) {
        const double s = 0.3 * std::sin(2.0 * 3.14159265358979 * 440.0 * f / rate);
        for (std::uint16_t c = 0; c < channels; ++c) {
            if (bits == 8) put(static_cast<std::uint32_t>(128 + s * 127), 1);
            else put(static_cast<std::uint32_t>(static_cast<std::int16_t>(s * 32767)) & 0xFFFF, 2);
        }
    }
}

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Start()) << server.Log();
        server.ExportToThisProcess();
        WriteTone(longTone, 2, 44100, 16, 1.5);
        WriteTone(monoTone, 1, 22050, 8, 1.0);
        WriteTone(shortTone, 1, 22050, 16, 0.2);
        test::WriteFile(notWav, "[Sound]\nSound_file=volume.wav\n");
        player = CreatePulseSoundPlayer();
    }

    std::string SinkInputs() {
        std::string out;
        server.Pactl({"list", "sink-inputs"}, &out);
        return out;
    }
    // The first sound also waits out the player's connection to the server.
    bool PlayWhenPossible(const std::string& path) {
        return test::WaitFor([&] { return player->PlayAsync(path) == TRUE; });
    }

    test::PulseServer server;
    test::TempDir dir;
    std::string longTone = dir.file("long tone.wav");
    std::string monoTone = dir.file("mono.wav");
    std::string shortTone = dir.file("short.wav");
    std::string notWav = dir.file("skin.ini");
    std::unique_ptr<ISoundPlayer> player;
};

TEST_F(SoundTest, ASoundPlaysOnTheServerAndOthersAreSkippedMeanwhile) {
    ASSERT_TRUE(PlayWhenPossible(longTone));
    // Decided on the spot, not after the sound.
    EXPECT_FALSE(player->PlayAsync(shortTone));
    EXPECT_FALSE(player->PlayAsync(longTone));
    std::string inputs;
    ASSERT_TRUE(test::WaitFor([&] {
        inputs = SinkInputs();
        return inputs.find("long tone.wav") != std::string::npos;
    }));
    EXPECT_NE(inputs.find("s16le 2ch 44100Hz"), std::string::npos) << inputs;
    EXPECT_NE(inputs.find("application.name = \"Brevilune\""), std::string::npos) << inputs;
    EXPECT_NE(inputs.find("media.role = \"event\""), std::string::npos) << inputs;
    EXPECT_FALSE(player->PlayAsync(shortTone));

    // Once it has played out, the next one is taken: 8-bit mono this time,
    // and the finished sound's stream has left the server.
    ASSERT_TRUE(PlayWhenPossible(monoTone));
    ASSERT_TRUE(test::WaitFor([&] {
        inputs = SinkInputs();
        return inputs.find("mono.wav") != std::string::npos;
    }));
    EXPECT_NE(inputs.find("u8 1ch 22050Hz"), std::string::npos) << inputs;
    EXPECT_EQ(inputs.find("long tone.wav"), std::string::npos) << inputs;
}

TEST_F(SoundTest, FilesThatCannotBePlayedAreRefusedAndLeaveThePlayerFree) {
    // Wait for the connection with a sound that is let finish.
    ASSERT_TRUE(PlayWhenPossible(shortTone));
    ASSERT_TRUE(test::WaitFor([&] { return player->PlayAsync(dir.file("none.wav")) == FALSE &&
                                           player->PlayAsync(notWav) == FALSE &&
                                           player->PlayAsync(shortTone) == TRUE; }));
    EXPECT_FALSE(player->PlayAsync(shortTone));
}

TEST_F(SoundTest, NoServerNoSoundAndTheServerIsFoundAgainWhenItReturns) {
    ASSERT_TRUE(PlayWhenPossible(shortTone));
    server.Kill();
    // The loss is noticed by the player's own thread; until then a sound
    // may still be refused as "busy". Either way nothing is played.
    EXPECT_FALSE(test::WaitFor([&] { return player->PlayAsync(shortTone) == TRUE; }, 2s));
    ASSERT_TRUE(server.Restart()) << server.Log();
    EXPECT_TRUE(PlayWhenPossible(longTone));
    EXPECT_TRUE(test::WaitFor([&] { return SinkInputs().find("long tone.wav") != std::string::npos; }));
}

TEST_F(SoundTest, APlayerEndedMidSoundTakesItsStreamAlong) {
    // Longer than the wait below: a stream left to play out would still be there.
    const std::string minute = dir.file("minute.wav");
    WriteTone(minute, 1, 8000, 16, 60.0);
    ASSERT_TRUE(PlayWhenPossible(minute));
    ASSERT_TRUE(test::WaitFor([&] { return SinkInputs().find("minute.wav") != std::string::npos; }));
    player.reset();  // must neither hang nor leave the stream behind
    EXPECT_TRUE(test::WaitFor([&] { return SinkInputs().find("minute.wav") == std::string::npos; }));
}

TEST(SoundWithoutServer, EverySoundIsRefused) {
    test::TempDir dir;
    const std::string tone = dir.file("tone.wav");
    WriteTone(tone, 1, 8000, 16, 0.1);
    ::setenv("PULSE_SERVER", ("unix:" + dir.file("no-server")).c_str(), 1);
    auto player = CreatePulseSoundPlayer();
    EXPECT_FALSE(player->PlayAsync(tone));
    EXPECT_FALSE(test::WaitFor([&] { return player->PlayAsync(tone) == TRUE; }, 1s));
    ::unsetenv("PULSE_SERVER");
}

}  // namespace
}  // namespace brev
