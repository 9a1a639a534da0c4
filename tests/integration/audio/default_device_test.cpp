// The newer path when the user picks another default device (headphones
// plugged in, a USB headset, HDMI): the volume, the notices and the peaks
// follow the new device at once, and the old one keeps its volume.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/endpoint.h"
#include "tests/integration/audio/audio_fixture.h"
#include "tests/support/process/temp_dir.h"
#include "tests/support/pulse/sine_tone.h"

namespace brev::test {
namespace {

constexpr VolumeAPIOptions kEndpoint{AudioPath::Endpoint, MixerVolumeUnits::Points};

// Second null sinks beside the server's "test" sink, unloaded again with
// the default given back to "test".
class DefaultDeviceTest : public PulseTest {
protected:
    void TearDown() override {
        server.Pactl({"set-default-sink", server.SinkName()});
        for (const std::string& name : m_added) server.RemoveNullSink(name);
    }
    bool AddSink(const std::string& name, unsigned channels, const std::string& volume) {
        if (!server.AddNullSink(name, channels)) return false;
        m_added.push_back(name);
        return server.Pactl({"set-sink-volume", name, volume}) == 0;
    }
    [[nodiscard]] int PercentOf(const std::string& sink) const { return server.PercentOf(sink); }
    bool SetDefault(const std::string& sink) const { return server.Pactl({"set-default-sink", sink}) == 0; }

private:
    std::vector<std::string> m_added;
};

TEST_F(DefaultDeviceTest, VolumeChangesGoToTheNewDefaultAndItsLevelIsNotified) {
    ASSERT_TRUE(AddSink("headset", 2, "40%"));
    CVolumeAPI api(kEndpoint);
    NoticeRecorder notices(api);
    ASSERT_TRUE(api.Initialize(nullptr));
    ASSERT_EQ(api.GetVolume(), 100);

    ASSERT_TRUE(SetDefault("headset"));
    EXPECT_TRUE(WaitFor([&] { return api.GetVolume() == 40; })) << api.GetVolume();
    EXPECT_TRUE(WaitFor([&] { return notices.SawVolume(40); })) << "the new device's level is shown";

    api.SetVolume(33);
    EXPECT_TRUE(WaitFor([&] { return PercentOf("headset") == 33; })) << PercentOf("headset");
    api.VolumeUp();
    EXPECT_TRUE(WaitFor([&] { return PercentOf("headset") == 35; })) << PercentOf("headset");
    api.SetMute(TRUE);
    EXPECT_TRUE(WaitFor([&] { return notices.SawMute(TRUE); }));
    EXPECT_TRUE(server.SinkMuted().has_value() && !*server.SinkMuted()) << "the old device stays unmuted";
    EXPECT_EQ(PercentOf(server.SinkName()), 100) << "the old device keeps its volume";

    // And back: the first device's level again.
    api.SetMute(FALSE);
    notices.Clear();
    ASSERT_TRUE(SetDefault(server.SinkName()));
    EXPECT_TRUE(WaitFor([&] { return notices.SawVolume(100); }));
    api.SetVolume(20);
    EXPECT_TRUE(WaitFor([&] { return SinkAt(20); }));
    EXPECT_EQ(PercentOf("headset"), 35);
}

TEST_F(DefaultDeviceTest, ANewDefaultAtTheSameLevelShowsNothing) {
    // A mono device at the level of the first: its channel count tells when
    // the control has moved over to it.
    ASSERT_TRUE(AddSink("speaker", 1, "100%"));
    const std::unique_ptr<audio::IEndpoint> endpoint = audio::CreatePulseEndpoint();
    std::mutex mutex;
    std::vector<Notice> seen;
    ASSERT_TRUE(endpoint->Initialize([&](BOOL muted, float scalar) {
        std::lock_guard lock(mutex);
        seen.push_back({muted, scalar});
    }));
    const auto seenSoFar = [&] {
        std::lock_guard lock(mutex);
        return seen;
    };
    ASSERT_EQ(endpoint->GetChannelCount(), 2U);
    ASSERT_TRUE(SetDefault("speaker"));
    EXPECT_TRUE(WaitFor([&] { return endpoint->GetChannelCount() == 1; }));
    // A change made on the new device afterwards is the first notice: notices
    // come in order, so none came for the move itself.
    ASSERT_EQ(server.Pactl({"set-sink-volume", "speaker", "60%"}), 0);
    ASSERT_TRUE(WaitFor([&] { return !seenSoFar().empty() && PointsOf(seenSoFar().back().volume) == 60; }));
    EXPECT_EQ(seenSoFar().size(), 1U) << "first notice: " << PointsOf(seenSoFar().front().volume);
}

TEST_F(DefaultDeviceTest, ThePeaksAreReadFromTheNewDevice) {
    ASSERT_TRUE(AddSink("headset", 2, "100%"));
    TempDir dir;
    const std::string tone = dir.file("left.wav");
    ASSERT_TRUE(WriteSineTone(tone, 20, "0.8", ToneChannels::LeftOnly));
    CVolumeAPI api(kEndpoint);
    ASSERT_TRUE(api.Initialize(nullptr));
    // A tone on the first device, metered there.
    ChildProcess first = server.Spawn({"paplay", "--device=" + server.SinkName(), tone});
    ASSERT_TRUE(OnlyTheLeftPeakRises(api));
    first.Terminate();

    ASSERT_TRUE(SetDefault("headset"));
    ChildProcess second = server.Spawn({"paplay", "--device=headset", tone});
    ASSERT_TRUE(second.started());
    EXPECT_TRUE(OnlyTheLeftPeakRises(api)) << "left " << api.GetLeftPeak() << " right " << api.GetRightPeak();
}

}  // namespace
}  // namespace brev::test
