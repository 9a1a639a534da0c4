// The newer path against a real sound server: volume, mute, notices, peaks.

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/integration/audio/audio_fixture.h"
#include "tests/support/process/temp_dir.h"
#include "tests/support/pulse/sine_tone.h"

namespace brev::test {
namespace {

// Each test starts on the shared server, which PulseTest::SetUp has just reset to full volume and
// unmuted.
class EndpointTest : public PulseTest {};

TEST_F(EndpointTest, InitializeReadsTheDefaultSink) {
    // 19333 × 100 + 32768 = 1966068 falls just short of 30 × 65536 = 1966080, so the nearest whole
    // point is 29, not 30.
    ASSERT_TRUE(server.SetSinkVolume({"19333"}));  // 0.29500 of full volume
    ASSERT_TRUE(server.SetSinkMuted(true));
    CVolumeAPI api(kEndpoint);
    ASSERT_TRUE(api.Initialize(nullptr));
    EXPECT_EQ(api.GetVolume(), 29) << "the nearest whole point, as pactl shows it";
    EXPECT_EQ(api.GetMute(), TRUE);
}

TEST_F(EndpointTest, SetVolumeReachesTheSinkAndIsNotifiedBack) {
    CVolumeAPI api(kEndpoint);
    NoticeRecorder notices(api);
    ASSERT_TRUE(api.Initialize(nullptr));
    // The recorder is never cleared here, but no two values in the list are the same, so a notice
    // that reads `points` can only come from this round's write.
    for (int points : {29, 0, 50, 73, 1, 100}) {
        api.SetVolume(points);
        // This read comes right after SetVolume and before any notice, so the cached value must
        // change at the write itself.
        EXPECT_EQ(api.GetVolume(), points) << "read right after the write";
        EXPECT_TRUE(WaitFor([&] { return SinkAt(points); })) << points;
        EXPECT_TRUE(WaitFor([&] { return notices.SawVolume(points); })) << "own change notified: " << points;
        EXPECT_EQ(api.GetVolume(), points) << "read after the server's answer";
    }
}

TEST_F(EndpointTest, EveryPointSurvivesTheRoundTripThroughTheServer) {
    CVolumeAPI api(kEndpoint);
    NoticeRecorder notices(api);
    ASSERT_TRUE(api.Initialize(nullptr));
    // All 101 points are covered. The recorder is cleared after each one, so the notice found
    // always belongs to the current round.
    for (int points = 0; points <= 100; ++points) {
        if (points == 100) api.SetVolume(99);  // 100 is where it started: move away first
        api.SetVolume(points);
        ASSERT_TRUE(WaitFor([&] { return notices.SawVolume(points); })) << points;
        EXPECT_EQ(api.GetVolume(), points);
        notices.Clear();
    }
}

// The conversion is checked both ways: pactl's truncated storage must read back as the same whole
// percent, and every percent written here must show unchanged in pactl.
TEST_F(EndpointTest, EveryPercentReadsAsTheServersOwnToolShowsIt) {
    CVolumeAPI api(kEndpoint);
    NoticeRecorder notices(api);
    ASSERT_TRUE(api.Initialize(nullptr));
    // The notice's scalar is converted with CVolumeAPI's own VolumePoints rather than the
    // fixture's PointsOf, so the API's conversion is the one under test.
    auto noticed = [&](int n) {
        return notices.Any([&](const Notice& seen) { return CVolumeAPI::VolumePoints(seen.volume) == n; });
    };
    // Set with pactl, which stores n % as n × 65536 / 100, truncated.
    for (int n = 0; n <= 100; ++n) {
        // For example, 29 % is stored as 29 × 65536 / 100 = 19005.44, truncated to 19005, and it
        // must still read 29.
        ASSERT_TRUE(server.SetSinkVolume({std::to_string(n) + "%"}));
        ASSERT_TRUE(WaitFor([&] { return noticed(n); })) << "no notice reads " << n;
        // The cache is up to date before the notice goes out.
        EXPECT_EQ(api.GetVolume(), n);
        notices.Clear();
    }
    // Set here, shown by pactl.
    for (int n = 0; n <= 100; ++n) {
        api.SetVolume(n);
        EXPECT_EQ(api.GetVolume(), n);
        // SinkPercentsShown gives one percent per channel, so both channels must show n.
        ASSERT_TRUE(WaitFor([&] { return server.SinkPercentsShown() == std::vector<int>{n, n}; }))
            << n << ": pactl shows " << (server.SinkPercentsShown() ? (*server.SinkPercentsShown())[0] : -1);
    }
}

TEST_F(EndpointTest, SetVolumeOutsideZeroToHundredChangesNothing) {
    CVolumeAPI api(kEndpoint);
    NoticeRecorder notices(api);
    ASSERT_TRUE(api.Initialize(nullptr));
    api.SetVolume(40);
    ASSERT_TRUE(WaitFor([&] { return notices.SawVolume(40); }));
    notices.Clear();

    // 150 and -1 lie just outside 0..100, one on each side. Both must be refused, which leaves the
    // cached 40.
    api.SetVolume(150);
    api.SetVolume(-1);
    EXPECT_EQ(api.GetVolume(), 40);
    // A later change that is notified proves the refused ones sent nothing.
    api.SetMute(TRUE);
    ASSERT_TRUE(WaitFor([&] { return notices.SawMute(TRUE); }));
    // The recorder was cleared after the 40 notice, so every notice here came after the refused
    // writes. A notice carrying any other level would mean a refused write reached the sink.
    for (const auto& n : notices.Seen()) EXPECT_EQ(PointsOf(n.volume), 40);
    // No wait is needed here: the mute notice has already arrived, and the sink's volume must
    // still be 40.
    EXPECT_TRUE(SinkAt(40));
}

TEST_F(EndpointTest, ChangesMadeElsewhereReachTheCallback) {
    struct Case {
        const char* pactl;
        int points;
    };
    // Raw sink volumes (65536 = full): 19333 is 29.500 % and reads 29, 19334
    // reads 30; a boosted sink (98304 = 150 %) reads as full volume.
    const Case cases[] = {{"19334", 30}, {"19333", 29}, {"0", 0}, {"65536", 100}, {"98304", 100}};
    CVolumeAPI api(kEndpoint);
    NoticeRecorder notices(api);
    ASSERT_TRUE(api.Initialize(nullptr));
    for (const auto& c : cases) {
        // For the cases that read 100, the sink first goes to 50 %. The level read then moves off
        // 100, so the GetVolume wait cannot pass on the previous case's value; without this, the
        // 98304 case would already read 100 after 65536.
        if (c.points == 100) {
            ASSERT_TRUE(server.SetSinkVolume({"50%"}));
        }
        ASSERT_TRUE(server.SetSinkVolume({c.pactl}));
        // The 98304 sink is at 150 %, so its notice must carry a scalar that rounds to 100 points,
        // not 150.
        EXPECT_TRUE(WaitFor([&] { return notices.SawVolume(c.points); })) << c.pactl;
        EXPECT_TRUE(WaitFor([&] { return api.GetVolume() == c.points; })) << c.pactl;
        notices.Clear();
    }
}

TEST_F(EndpointTest, MuteBothWays) {
    CVolumeAPI api(kEndpoint);
    NoticeRecorder notices(api);
    ASSERT_TRUE(api.Initialize(nullptr));

    // A mute made on the server side must reach both the notice handler and the cached value that
    // GetMute reads.
    ASSERT_TRUE(server.SetSinkMuted(true));
    EXPECT_TRUE(WaitFor([&] { return notices.SawMute(TRUE); }));
    EXPECT_TRUE(WaitFor([&] { return api.GetMute() == TRUE; }));

    notices.Clear();
    api.SetMute(FALSE);
    // This is checked without waiting: the cached mute changes at the write, before the server
    // answers.
    EXPECT_EQ(api.GetMute(), FALSE);
    EXPECT_TRUE(WaitFor([&] { return server.SinkMuted() == false; }));
    EXPECT_TRUE(WaitFor([&] { return notices.SawMute(FALSE); }));

    notices.Clear();
    api.SetMute(TRUE);
    EXPECT_TRUE(WaitFor([&] { return server.SinkMuted() == true; }));
    EXPECT_TRUE(WaitFor([&] { return notices.SawMute(TRUE); }));
}

TEST_F(EndpointTest, StepsMoveTwoPointsAndKeepTheBalance) {
    // The two channels differ. For the left, 26215 × 100 + 32768 = 2654268, which divided by 65536
    // gives 40; for the right, 13108 reads 20.
    ASSERT_TRUE(server.SetSinkVolume({"26215", "13108"}));  // 40 and 20 points
    CVolumeAPI api(kEndpoint);
    ASSERT_TRUE(api.Initialize(nullptr));
    ASSERT_EQ(api.GetVolume(), 40);
    api.VolumeUp();
    api.VolumeUp();
    api.VolumeDown();
    // Each step moves two points: 40 + 2 + 2 − 2 = 42, read at once from the cache.
    EXPECT_EQ(api.GetVolume(), 42);
    api.SetVolume(80);
    ASSERT_TRUE(WaitFor([&] {
        const auto v = server.SinkVolumes();
        // Only the left channel is waited on. Once it reads 80, the right should sit near 40,
        // keeping the 2:1 ratio set above.
        return v && v->size() == 2 && PointsOfRaw((*v)[0]) == 80;
    }));
    const auto v = *server.SinkVolumes();
    EXPECT_NEAR(static_cast<double>(v[1]) / static_cast<double>(v[0]), 0.5, 0.01) << "balance kept";
}

TEST_F(EndpointTest, StepPairsComeBackToTheSameRawVolume) {
    ASSERT_TRUE(server.SetSinkVolume({"50%"}));  // 32768
    CVolumeAPI api(kEndpoint);
    NoticeRecorder notices(api);
    ASSERT_TRUE(api.Initialize(nullptr));
    // There are 500 up-and-down pairs starting from 32768. If a pair's rounding lost or gained
    // even one raw unit, the drift would add up and show in the raw values compared below.
    for (int pair = 0; pair < 500; ++pair) {
        api.VolumeUp();
        api.VolumeDown();
    }
    EXPECT_EQ(api.GetVolume(), 50);
    // Written in order: once the mute is through, so is every step.
    api.SetMute(TRUE);
    ASSERT_TRUE(WaitFor([&] { return server.SinkMuted() == true; }));
    const auto raw = server.SinkVolumes();
    ASSERT_TRUE(raw);
    // Both channels must be back at exactly 32768, not merely at 50 points.
    EXPECT_EQ(*raw, (std::vector<long>{32768, 32768})) << "500 pairs of steps drifted";
}

TEST_F(EndpointTest, ALeftToneMovesTheLeftPeakOnly) {
    TempDir dir;
    const std::string tone = dir.file("left.wav");
    ASSERT_TRUE(WriteSineTone(tone, 8, "0.8", ToneChannels::LeftOnly));
    CVolumeAPI api(kEndpoint);
    ASSERT_TRUE(api.Initialize(nullptr));
    ChildProcess player = server.Spawn({"paplay", "--device=" + server.SinkName(), tone});
    ASSERT_TRUE(player.started());
    EXPECT_TRUE(OnlyTheLeftPeakRises(api)) << "left " << api.GetLeftPeak() << " right " << api.GetRightPeak();
    EXPECT_GE(api.GetPeak(), 50);
}

TEST_F(EndpointTest, LevelMeteringRunsOnlyWhileSomethingPlaysAndItsPeaksAreRead) {
    TempDir dir;
    const std::string tone = dir.file("tone.wav");
    ASSERT_TRUE(WriteSineTone(tone, 8, "0.5"));
    CVolumeAPI api(kEndpoint);
    NoticeRecorder notices(api);
    ASSERT_TRUE(api.Initialize(nullptr));
    // Nothing plays: the peaks of silence read 0 and nothing is measured.
    for (int i = 0; i < 10; ++i) {
        api.UpdateChannelPeaks();
        EXPECT_EQ(api.GetLeftPeak(), 0);
        EXPECT_EQ(api.GetPeak(), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // A count of zero means the silent reads above opened no recording stream for metering.
    EXPECT_EQ(server.RecordStreamCount(), 0) << "nothing measured while nothing plays";

    ChildProcess player = server.Spawn({"paplay", "--device=" + server.SinkName(), tone});
    ASSERT_TRUE(player.started());
    EXPECT_TRUE(WaitFor([&] {
        api.UpdateChannelPeaks();
        // Reading peaks while the tone plays must open exactly one recording stream and lift the
        // left peak above 0.
        return server.RecordStreamCount() == 1 && api.GetLeftPeak() > 0;
    }));
    // No more reads: the stream goes away by itself while the tone plays on.
    EXPECT_TRUE(WaitFor([&] { return server.RecordStreamCount() == 0; }, std::chrono::seconds(15)));
    EXPECT_TRUE(player.IsRunning());
    // And comes back with the next read.
    EXPECT_TRUE(WaitFor([&] {
        // GetPeak alone, without UpdateChannelPeaks, is enough to open the meter again.
        api.GetPeak();
        return server.RecordStreamCount() == 1;
    }));
    // The sink changing state as metering comes and goes is no volume change:
    // a notice here would make the agent's displays pop up for nothing.
    api.SetMute(TRUE);
    ASSERT_TRUE(WaitFor([&] { return notices.SawMute(TRUE); }));
    // The recorder was never cleared, so across the whole test, with metering coming and going,
    // the mute must be the only notice.
    EXPECT_EQ(notices.Seen().size(), 1u);
}

TEST_F(EndpointTest, PlayingIsTrueWhileAStreamPlaysAndEachChangeIsNoticed) {
    TempDir dir;
    const std::string tone = dir.file("short.wav");
    ASSERT_TRUE(WriteSineTone(tone, 1, "0.5"));
    CVolumeAPI api(kEndpoint);
    std::mutex mutex;
    std::vector<BOOL> heard;
    // The playing handler is separate from the volume notices. It receives TRUE or FALSE as the
    // playing state changes.
    api.GetNotification().SetPlayingHandler([&](BOOL playing) {
        std::lock_guard lock(mutex);
        heard.push_back(playing);
    });
    const auto heardSoFar = [&] {
        std::lock_guard lock(mutex);
        return heard;
    };
    ASSERT_TRUE(api.Initialize(nullptr));
    EXPECT_FALSE(api.IsPlaying());

    ChildProcess player = server.Spawn({"paplay", "--device=" + server.SinkName(), tone});
    ASSERT_TRUE(player.started());
    EXPECT_TRUE(WaitFor([&] { return api.IsPlaying() != FALSE; }));
    EXPECT_TRUE(WaitFor([&] { return !heardSoFar().empty(); }));
    // Metered while it plays: our own level metering is no playing stream, so
    // the end of the tone still reads as nothing playing.
    EXPECT_TRUE(WaitFor([&] {
        api.UpdateChannelPeaks();
        return server.RecordStreamCount() == 1;
    }));
    EXPECT_EQ(player.Wait(std::chrono::seconds(10)), 0);
    // UpdateChannelPeaks keeps the meter's recording stream in use while waiting, so IsPlaying
    // turning FALSE shows that this stream does not count as playing.
    EXPECT_TRUE(WaitFor([&] {
        api.UpdateChannelPeaks();
        return api.IsPlaying() == FALSE;
    }));
    // Exactly one change each way: no repeated TRUE while metering, and no extra entries.
    EXPECT_TRUE(WaitFor([&] { return heardSoFar() == std::vector<BOOL>{TRUE, FALSE}; }));
    // heard and mutex are declared after api, so they are destroyed before it. Clearing the
    // handler first keeps the handler from touching them afterwards.
    api.GetNotification().SetPlayingHandler(nullptr);
}

TEST(MonoEndpointTest, AMonoSinkFillsTheLeftPeakAndLeavesTheRight) {
    // This test uses its own server, with one channel and a sink named mono, exported to the
    // process in place of the shared one. Each PulseTest::SetUp exports the shared server again.
    PulseServer mono(PulseServer::Options{1, "mono"});
    mono.ExportToThisProcess();
    ASSERT_TRUE(mono.Start()) << mono.Log();
    TempDir dir;
    const std::string tone = dir.file("mono.wav");
    ASSERT_TRUE(WriteSineTone(tone, 8, "0.8"));
    CVolumeAPI api(kEndpoint);
    ASSERT_TRUE(api.Initialize(nullptr));
    ChildProcess player = mono.Spawn({"paplay", "--device=mono", tone});
    EXPECT_TRUE(WaitFor([&] {
        api.UpdateChannelPeaks();
        return api.GetLeftPeak() >= 50;
    }));
    EXPECT_EQ(api.GetRightPeak(), 0) << "no second channel: the right entry keeps its value";
    EXPECT_GE(api.GetPeak(), 50);
}

}  // namespace
}  // namespace brev::test
