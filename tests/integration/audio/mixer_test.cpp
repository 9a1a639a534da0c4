// The mixer path through ALSA's pulse plugin, observed with amixer and pactl.

#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include "platform/timer/qt_timer_service.h"
#include "platform/version/os_version.h"
#include "platform/window/wnd.h"
#include "tests/integration/audio/audio_fixture.h"

namespace brev::test {
namespace {

// Stands for the agent's main window: collects mixer change notices.
class CMixerOwner : public CWnd {
public:
    using CWnd::CWnd;
    // One MM_MIXM_CONTROL_CHANGE message: wParam carries the mixer handle and lParam the id of the
    // control that changed.
    struct Change {
        WPARAM mixer;
        LPARAM control;
    };
    // Kept in arrival order; only the tests clear it.
    std::vector<Change> changes;
    bool Saw(WPARAM mixer, LPARAM control) const {
        for (const auto& c : changes) {
            if (c.mixer == mixer && c.control == control) return true;
        }
        return false;
    }

protected:
    LRESULT OnMixerChange(WPARAM wParam, LPARAM lParam) {
        changes.push_back({wParam, lParam});
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

// Routes MM_MIXM_CONTROL_CHANGE to OnMixerChange, so every such message sent to the owner is
// recorded.
BEGIN_MESSAGE_MAP(CMixerOwner, CWnd)
    ON_MESSAGE(MM_MIXM_CONTROL_CHANGE, &CMixerOwner::OnMixerChange)
END_MESSAGE_MAP()

class MixerTest : public PulseTest {
protected:
    // The version override is set after the server has started and before any CVolumeAPI is built.
    // TearDown removes it, so later tests in the same process see no override.
    void SetUp() override {
        PulseTest::SetUp();
        // The older system: the control takes the mixer path by itself.
        ::setenv(kVersionOverrideVariable, "5.1", 1);
    }
    void TearDown() override { ::unsetenv(kVersionOverrideVariable); }

    // Master's raw value as amixer sees it, or -1.
    long AmixerVolume() const {
        std::string out;
        // Returns -1 both when amixer fails to run and when its output has no "Front Left:
        // Playback" number.
        if (server.Run({"amixer", "get", "Master"}, &out) != 0) return -1;
        static const std::regex kLeft(R"(Front Left: Playback (\d+))");
        std::smatch m;
        return std::regex_search(out, m, kLeft) ? std::stol(m[1].str()) : -1;
    }
    bool Amixer(const std::vector<std::string>& args) const {
        // For example, {"20000"} runs amixer set Master 20000, and {"mute"} mutes Master.
        std::vector<std::string> argv{"amixer", "set", "Master"};
        argv.insert(argv.end(), args.begin(), args.end());
        return server.Run(argv) == 0;
    }
    bool SinkRaw(long raw) const {
        const auto v = server.SinkVolumes();
        // Only the first channel is compared.
        return v && !v->empty() && (*v)[0] == raw;
    }

    // The owner windows take this timer service when they are built. As a fixture member, it
    // outlives each test's owner.
    QtTimerService timers;
};

TEST_F(MixerTest, RawValuesGoToTheSinkAndChangesReachTheOwner) {
    CMixerOwner owner(timers);
    ASSERT_TRUE(owner.CreateWindowHandle("#32770"));
    CVolumeAPI api;  // the agent's copy, path from the system
    // The version override makes the default-built API take the mixer path.
    ASSERT_EQ(api.IsEndpointPath(), FALSE);
    ASSERT_TRUE(api.Initialize(&owner));
    ASSERT_NE(api.GetMixerHandle(), 0u);
    EXPECT_EQ(api.GetVolumeMinimum(), 0u);
    EXPECT_EQ(api.GetVolumeMaximum(), 65536u);
    // GetVolume gives whole percent on this copy, while SetVolume below takes raw units.
    EXPECT_EQ(api.GetVolume(), 100);
    const WPARAM mixer = api.GetMixerHandle();
    const auto volumeId = static_cast<LPARAM>(api.GetVolumeControlId());
    const auto muteId = static_cast<LPARAM>(api.GetMuteControlId());
    // The two ids must differ, so that Saw can tell a mute notice from a volume one.
    ASSERT_NE(volumeId, muteId);

    // Raw units, written unchanged.
    api.SetVolume(30000);
    EXPECT_TRUE(WaitWithEvents([&] { return SinkRaw(30000); }));
    EXPECT_EQ(AmixerVolume(), 30000);
    EXPECT_TRUE(WaitWithEvents([&] { return owner.Saw(mixer, volumeId); })) << "own changes are noticed too";

    // A change made by another program.
    owner.changes.clear();
    ASSERT_TRUE(Amixer({"20000"}));
    EXPECT_TRUE(WaitWithEvents([&] { return owner.Saw(mixer, volumeId); }));
    // 20000 × 100 / 65536 is 30.5, truncated to 30. It is read right after the notice, with no
    // further wait.
    EXPECT_EQ(api.GetVolume(), 20000 * 100 / 65536);

    owner.changes.clear();
    ASSERT_TRUE(Amixer({"mute"}));
    EXPECT_TRUE(WaitWithEvents([&] { return owner.Saw(mixer, muteId); }));
    EXPECT_FALSE(owner.Saw(mixer, volumeId)) << "only the control that changed is named";
    EXPECT_EQ(api.GetMute(), TRUE);
    EXPECT_EQ(server.SinkMuted(), std::optional<bool>(true));

    api.SetMute(FALSE);
    EXPECT_TRUE(WaitWithEvents([&] { return server.SinkMuted() == false; }));

    api.VolumeDown();
    // One step down from 20000 lands on 19500, a step of 500 raw units.
    EXPECT_TRUE(WaitWithEvents([&] { return SinkRaw(19500); }));
    api.SetVolume(65300);
    api.VolumeUp();
    // 65300 + 500 would be 65800, beyond the 65536 maximum, so the step stops at 65536.
    EXPECT_TRUE(WaitWithEvents([&] { return SinkRaw(65536); })) << "a step near the top stops at the top";
}

TEST_F(MixerTest, AfterTheServerRestartsTheMixerComesBackUnderTheSameHandle) {
    CMixerOwner owner(timers);
    ASSERT_TRUE(owner.CreateWindowHandle("#32770"));
    CVolumeAPI api;
    ASSERT_TRUE(api.Initialize(&owner));
    const WPARAM mixer = api.GetMixerHandle();
    const auto volumeId = static_cast<LPARAM>(api.GetVolumeControlId());
    api.SetVolume(30000);
    ASSERT_TRUE(WaitWithEvents([&] { return SinkRaw(30000); }));

    server.Kill();
    // Gone: reads fail, so they read 0, and writes change nothing.
    EXPECT_TRUE(WaitWithEvents([&] { return api.GetVolume() == 0; }));
    EXPECT_EQ(api.GetMute(), FALSE);
    // This write goes nowhere: after the restart, GetVolume reads 100 rather than the level of
    // 12345.
    api.SetVolume(12345);

    owner.changes.clear();
    ASSERT_TRUE(server.Start()) << server.Log();
    // The new server starts at full volume: that is a change, and it is told.
    EXPECT_TRUE(WaitWithEvents([&] { return owner.Saw(mixer, volumeId); }));
    EXPECT_EQ(api.GetVolume(), 100);
    // The handle taken before the restart still names the mixer, so the Saw checks below keep
    // using it.
    EXPECT_EQ(api.GetMixerHandle(), mixer);

    owner.changes.clear();
    ASSERT_TRUE(Amixer({"20000"}));
    EXPECT_TRUE(WaitWithEvents([&] { return owner.Saw(mixer, volumeId); }));
    EXPECT_EQ(api.GetVolume(), 20000 * 100 / 65536);
}

TEST_F(MixerTest, TheSliderCopyWorksInRawUnits) {
    ASSERT_TRUE(Amixer({"12345"}));
    // FromSystem still takes the mixer path under the override, and Raw units make both GetVolume
    // and SetVolume work in raw values.
    CVolumeAPI api(VolumeAPIOptions{AudioPath::FromSystem, MixerVolumeUnits::Raw});
    ASSERT_TRUE(api.Initialize(nullptr));
    EXPECT_EQ(api.GetVolume(), 12345);
    api.SetVolume(50);
    // The sink must hold exactly 50 raw units.
    EXPECT_TRUE(WaitFor([&] { return SinkRaw(50); })) << "50 raw units, not 50 per cent";
    EXPECT_EQ(api.GetVolume(), 50);
}

TEST_F(MixerTest, NoMixerDeviceIsUsableAndReadsZero) {
    server.Stop();  // ALSA's default mixer is the server: now there is none
    CVolumeAPI api;
    // Initialize still succeeds with no mixer and leaves the handle at 0. Reads then give 0 and
    // FALSE, and the writes below change nothing.
    EXPECT_EQ(api.Initialize(nullptr), TRUE);
    EXPECT_EQ(api.GetMixerHandle(), 0u);
    EXPECT_EQ(api.GetVolume(), 0);
    EXPECT_EQ(api.GetMute(), FALSE);
    api.SetVolume(100);
    api.VolumeUp();
    api.SetMute(TRUE);
    EXPECT_EQ(api.GetVolume(), 0);
    // Starts the shared server again for the tests that follow.
    ASSERT_TRUE(server.Start());
}

}  // namespace
}  // namespace brev::test
