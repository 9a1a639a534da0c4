// The sound server going away and coming back, or arriving late.

#include <gtest/gtest.h>

#include "tests/integration/audio/audio_fixture.h"
#include "tests/support/process/temp_dir.h"
#include "tests/support/pulse/sine_tone.h"

namespace brev::test {
namespace {

// Every test here stops, kills or restarts the server. TearDown starts it again even when a test
// leaves early through an ASSERT.
class ReconnectTest : public PulseTest {
protected:
    void TearDown() override { server.Start(); }  // the next test finds a server
};

TEST_F(ReconnectTest, AfterACrashTheControlFollowsTheNewServer) {
    CVolumeAPI api(kEndpoint);
    NoticeRecorder notices(api);
    ASSERT_TRUE(api.Initialize(nullptr));
    api.SetVolume(40);
    ASSERT_TRUE(WaitFor([&] { return SinkAt(40); }));

    // This is a kill, not an orderly stop; AnOrderlyRestartIsFollowedToo covers the orderly case.
    server.Kill();
    // Without a server it reads as before a successful Initialize.
    EXPECT_TRUE(WaitFor([&] { return api.GetVolume() == 0; }));
    EXPECT_EQ(api.GetMute(), FALSE);
    api.SetVolume(70);  // changes nothing, and must not fail
    api.SetMute(TRUE);
    EXPECT_EQ(api.GetVolume(), 0);

    // The 70 and the mute written while the server was gone must not be replayed onto the new
    // server, which is why it reads 100.
    ASSERT_TRUE(server.Start()) << server.Log();
    EXPECT_TRUE(WaitFor([&] { return api.GetVolume() == 100; })) << "a fresh server starts at full volume";
    EXPECT_TRUE(SinkAt(100)) << "nothing written while the server was away was kept";

    // Clearing here means only notices that came from the new server can satisfy the waits below.
    notices.Clear();
    // This change is made on the server's side, so the notice proves the control is subscribed to
    // the new server and not only polling it.
    ASSERT_TRUE(server.SetSinkVolume({"22938"}));  // 35 points
    EXPECT_TRUE(WaitFor([&] { return notices.SawVolume(35); }));
    api.SetVolume(60);
    EXPECT_TRUE(WaitFor([&] { return SinkAt(60); }));
    EXPECT_TRUE(WaitFor([&] { return notices.SawVolume(60); }));
}

TEST_F(ReconnectTest, AnOrderlyRestartIsFollowedToo) {
    CVolumeAPI api(kEndpoint);
    NoticeRecorder notices(api);
    ASSERT_TRUE(api.Initialize(nullptr));
    ASSERT_TRUE(server.Restart()) << server.Log();
    ASSERT_TRUE(server.SetSinkMuted(true));
    EXPECT_TRUE(WaitFor([&] { return api.GetMute() == TRUE; }));
    EXPECT_TRUE(WaitFor([&] { return notices.SawMute(TRUE); }));
}

TEST_F(ReconnectTest, AServerStartedAfterTheProgramIsPickedUp) {
    // The server is stopped before the control is built, so Initialize never finds a server to
    // connect to.
    server.Stop();
    CVolumeAPI api(kEndpoint);
    NoticeRecorder notices(api);
    EXPECT_TRUE(api.Initialize(nullptr)) << "a missing server is waited for, not a failure";
    EXPECT_EQ(api.GetVolume(), 0);
    EXPECT_EQ(api.GetMute(), FALSE);
    // Updating the peaks with no server must also leave every reading at zero.
    api.UpdateChannelPeaks();
    EXPECT_EQ(api.GetLeftPeak(), 0);

    ASSERT_TRUE(server.Start()) << server.Log();
    EXPECT_TRUE(WaitFor([&] { return api.GetVolume() == 100; }));
    api.SetVolume(25);
    EXPECT_TRUE(WaitFor([&] { return SinkAt(25); }));
    EXPECT_TRUE(WaitFor([&] { return notices.SawVolume(25); }));
}


TEST_F(ReconnectTest, LevelMeteringComesBackWithTheServerAfterACrash) {
    TempDir dir;
    const std::string tone = dir.file("left.wav");
    ASSERT_TRUE(WriteSineTone(tone, 8, "0.8", ToneChannels::LeftOnly));
    CVolumeAPI api(kEndpoint);
    ASSERT_TRUE(api.Initialize(nullptr));
    {
        // The scope ends after the kill, so the first player's process is handled while the server
        // is already gone.
        ChildProcess before = server.Spawn({"paplay", "--device=" + server.SinkName(), tone});
        ASSERT_TRUE(before.started());
        ASSERT_TRUE(WaitFor([&] {
            api.UpdateChannelPeaks();
            // The tone is left-only at 0.8, so a left peak of 50 or more shows that metering of
            // the first server was live.
            return server.RecordStreamCount() == 1 && api.GetLeftPeak() >= 50;
        }));
        server.Kill();
    }
    EXPECT_TRUE(WaitFor([&] { return api.GetVolume() == 0; }));
    EXPECT_EQ(api.GetPeak(), 0) << "no level from a server that is gone";

    ASSERT_TRUE(server.Start()) << server.Log();
    ASSERT_TRUE(WaitFor([&] { return api.GetVolume() == 100; }));
    ChildProcess player = server.Spawn({"paplay", "--device=" + server.SinkName(), tone});
    ASSERT_TRUE(player.started());
    EXPECT_TRUE(OnlyTheLeftPeakRises(api)) << "left " << api.GetLeftPeak() << " right " << api.GetRightPeak();
    // Exactly one record stream shows that metering reopened on the new server once, with no
    // second stream added.
    EXPECT_EQ(server.RecordStreamCount(), 1) << "one metering stream, on the new server";
}

}  // namespace
}  // namespace brev::test
