// CVolumeAPI on fake backends: the scales, steps and edge cases of both paths.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/audio/volume_api.h"
#include "platform/audio/fake_endpoint.h"
#include "platform/audio/fake_mixer.h"
#include "platform/timer/manual_clock.h"
#include "platform/version/os_version.h"
#include "platform/window/wnd.h"

namespace brev {
namespace {

using audio::FakeEndpoint;
using audio::FakeMixer;
using audio::MixerOpenResult;

// Builds a control on fakes and keeps a view of them for the test.
struct Rig {
    // Keeps raw pointers to both fakes before their unique_ptrs move into the control. They stay
    // valid only as long as api lives, which is why api is declared last and Rig is never copied.
    explicit Rig(AudioPath path, MixerVolumeUnits units = MixerVolumeUnits::Points) {
        auto e = std::make_unique<FakeEndpoint>();
        auto m = std::make_unique<FakeMixer>();
        endpoint = e.get();
        mixer = m.get();
        api = std::make_unique<CVolumeAPI>(audio::AudioBackends{std::move(e), std::move(m)},
                                           VolumeAPIOptions{path, units});
    }
    FakeEndpoint* endpoint = nullptr;  // owned by api
    FakeMixer* mixer = nullptr;        // owned by api
    std::unique_ptr<CVolumeAPI> api;
};

// ------------------------------------------------------------- endpoint path

struct ScalarCase {
    float scalar;
    int points;
};

struct LevelCase {
    float scalar;
    int volume;  // the nearest whole point
    int peak;    // truncated
};

// Volume rounds to the nearest point, while peak drops the fraction. 0.9951 is 99.51, so volume
// reads 100 and peak 99; 0.0099 reads volume 1 and peak 0.
TEST(VolumeApiEndpoint, VolumeReadsTheNearestPointAndPeaksAreTruncated) {
    const LevelCase cases[] = {
        {0.2999f, 30, 29}, {0.499f, 50, 49},  {0.999f, 100, 99}, {0.0f, 0, 0},     {1.0f, 100, 100},
        {0.5f, 50, 50},    {0.0099f, 1, 0},   {0.755f, 76, 75},  {0.7549f, 75, 75}, {0.0049f, 0, 0},
        {0.994f, 99, 99},  {0.9951f, 100, 99},
    };
    Rig rig(AudioPath::Endpoint);
    ASSERT_TRUE(rig.api->Initialize(nullptr));
    for (const auto& c : cases) {
        // The peak gets the same scalar, so one value checks both rules side by side.
        rig.endpoint->scalar = c.scalar;
        rig.endpoint->peak = c.scalar;
        EXPECT_EQ(rig.api->GetVolume(), c.volume) << "scalar " << c.scalar;
        EXPECT_EQ(rig.api->GetPeak(), c.peak) << "peak " << c.scalar;
    }
}

TEST(VolumeApiEndpoint, EveryPercentReadsBackWholeWhoeverSetIt) {
    Rig rig(AudioPath::Endpoint);
    ASSERT_TRUE(rig.api->Initialize(nullptr));
    for (int n = 0; n <= 100; ++n) {
        // The sound server's tools store n % as n × 65536 / 100, truncated:
        // 70 % is 45875, a scalar of 0.699997.
        rig.endpoint->scalar = static_cast<float>(n * 65536 / 100) / 65536.0f;
        EXPECT_EQ(rig.api->GetVolume(), n) << "set elsewhere to " << n << " %";
        EXPECT_EQ(CVolumeAPI::VolumePoints(rig.endpoint->scalar), n);
        // Reset first, so that the read after SetVolume can only show this call's write.
        rig.endpoint->scalar = 0.5f;
        rig.api->SetVolume(n);
        EXPECT_EQ(rig.api->GetVolume(), n) << "set here to " << n;
    }
}

// Values outside 0 to 100 are ignored without any device call; they are not clamped.
TEST(VolumeApiEndpoint, SetVolumeOutsideZeroToHundredChangesNothing) {
    Rig rig(AudioPath::Endpoint);
    ASSERT_TRUE(rig.api->Initialize(nullptr));
    rig.endpoint->scalar = 0.5f;
    for (int value : {150, -1, 101, -100}) {
        rig.api->SetVolume(value);
        EXPECT_EQ(rig.api->GetVolume(), 50) << value;
    }
    EXPECT_TRUE(rig.endpoint->setScalarCalls.empty());
}

// Points are sent as points divided by 100.
TEST(VolumeApiEndpoint, SetVolumeGivesPointsAsScalar) {
    const ScalarCase cases[] = {{0.0f, 0}, {0.5f, 50}, {1.0f, 100}, {0.29f, 29}};
    Rig rig(AudioPath::Endpoint);
    ASSERT_TRUE(rig.api->Initialize(nullptr));
    for (const auto& c : cases) {
        rig.api->SetVolume(c.points);
        ASSERT_FALSE(rig.endpoint->setScalarCalls.empty());
        EXPECT_FLOAT_EQ(rig.endpoint->setScalarCalls.back(), c.scalar) << c.points;
    }
}

// Steps use the device's own step calls rather than a computed SetVolume. With this fake, each
// step moves two points: 50 goes up to 52, and two downs reach 48.
TEST(VolumeApiEndpoint, StepsAndMuteGoToTheDevice) {
    Rig rig(AudioPath::Endpoint);
    ASSERT_TRUE(rig.api->Initialize(nullptr));
    rig.endpoint->scalar = 0.5f;
    rig.api->VolumeUp();
    EXPECT_EQ(rig.api->GetVolume(), 52);
    rig.api->VolumeDown();
    rig.api->VolumeDown();
    EXPECT_EQ(rig.api->GetVolume(), 48);
    EXPECT_EQ(rig.endpoint->stepUpCalls, 1);
    EXPECT_EQ(rig.endpoint->stepDownCalls, 2);

    rig.api->SetMute(TRUE);
    EXPECT_EQ(rig.api->GetMute(), TRUE);
    rig.api->SetMute(FALSE);
    EXPECT_EQ(rig.api->GetMute(), FALSE);
    EXPECT_EQ(rig.endpoint->setMuteCalls, (std::vector<BOOL>{TRUE, FALSE}));
}

TEST(VolumeApiEndpoint, AStepDownAfterAStepUpComesBackToTheSameLevel) {
    Rig rig(AudioPath::Endpoint);
    ASSERT_TRUE(rig.api->Initialize(nullptr));
    // 50 %, and 29 % and 71 % as the sound server's tools store them.
    for (const float start : {0.5f, 19005.0f / 65536.0f, 46530.0f / 65536.0f}) {
        rig.endpoint->scalar = start;
        for (int pair = 0; pair < 500; ++pair) {
            rig.api->VolumeUp();
            rig.api->VolumeDown();
        }
        EXPECT_EQ(rig.endpoint->scalar, start) << "no drift over 500 pairs";
        for (int i = 0; i < 7; ++i) rig.api->VolumeUp();
        for (int i = 0; i < 7; ++i) rig.api->VolumeDown();
        EXPECT_EQ(rig.endpoint->scalar, start) << "nor over runs of steps";
    }
    // At the ends a step stops at silence or full volume.
    rig.endpoint->scalar = 0.01f;
    rig.api->VolumeDown();
    EXPECT_EQ(rig.endpoint->scalar, 0.0f);
    rig.api->VolumeDown();
    EXPECT_EQ(rig.endpoint->scalar, 0.0f);
    rig.endpoint->scalar = 0.99f;
    rig.api->VolumeUp();
    EXPECT_EQ(rig.endpoint->scalar, 1.0f);
    rig.api->VolumeUp();
    EXPECT_EQ(rig.endpoint->scalar, 1.0f);
    EXPECT_EQ(rig.api->GetVolume(), 100);
}

TEST(VolumeApiEndpoint, ChannelPeaksComeFromTheLastUpdate) {
    Rig rig(AudioPath::Endpoint);
    ASSERT_TRUE(rig.api->Initialize(nullptr));
    EXPECT_EQ(rig.api->GetLeftPeak(), 0);
    EXPECT_EQ(rig.api->GetRightPeak(), 0);

    rig.endpoint->channelPeaks = {0.25f, 0.7599f};
    EXPECT_EQ(rig.api->GetLeftPeak(), 0) << "nothing fetched yet";
    rig.api->UpdateChannelPeaks();
    EXPECT_EQ(rig.api->GetLeftPeak(), 25);
    EXPECT_EQ(rig.api->GetRightPeak(), 75);

    // A mono device refreshes the left entry only; the right keeps its value.
    rig.endpoint->channelPeaks = {0.1f};
    rig.api->UpdateChannelPeaks();
    EXPECT_EQ(rig.api->GetLeftPeak(), 10);
    EXPECT_EQ(rig.api->GetRightPeak(), 75);

    // No device (the sound server gone): nothing plays, both read 0.
    rig.endpoint->channelPeaks = {};
    rig.api->UpdateChannelPeaks();
    EXPECT_EQ(rig.api->GetLeftPeak(), 0);
    EXPECT_EQ(rig.api->GetRightPeak(), 0);
}

// A handler set before Initialize still hears each later change. IsPlaying reads the device state
// directly, with or without a handler.
TEST(VolumeApiEndpoint, PlayingFollowsTheDeviceAndEveryChangeReachesThePlayingHandler) {
    Rig rig(AudioPath::Endpoint);
    rig.endpoint->playing = FALSE;
    EXPECT_FALSE(rig.api->IsPlaying()) << "before Initialize";
    std::vector<BOOL> heard;
    rig.api->GetNotification().SetPlayingHandler([&heard](BOOL playing) { heard.push_back(playing); });
    ASSERT_TRUE(rig.api->Initialize(nullptr));
    EXPECT_FALSE(rig.api->IsPlaying());
    rig.endpoint->SetPlaying(TRUE);
    EXPECT_TRUE(rig.api->IsPlaying());
    rig.endpoint->SetPlaying(FALSE);
    EXPECT_FALSE(rig.api->IsPlaying());
    EXPECT_EQ(heard, (std::vector<BOOL>{TRUE, FALSE}));

    // A handler taken away hears nothing more; the state is still read.
    rig.api->GetNotification().SetPlayingHandler(nullptr);
    rig.endpoint->SetPlaying(TRUE);
    EXPECT_TRUE(rig.api->IsPlaying());
    EXPECT_EQ(heard.size(), 2u);
}

// After a failed Initialize the control behaves as if uninitialized. Reads are 0 or FALSE whatever
// the device holds, and writes and steps reach the device not at all.
TEST(VolumeApiEndpoint, FailedInitializeLeavesEverythingAtZero) {
    Rig rig(AudioPath::Endpoint);
    rig.endpoint->initializeResult = FALSE;
    rig.endpoint->scalar = 0.5f;
    rig.endpoint->muted = TRUE;
    rig.endpoint->peak = 0.5f;
    EXPECT_FALSE(rig.api->Initialize(nullptr));
    EXPECT_EQ(rig.api->GetVolume(), 0);
    EXPECT_EQ(rig.api->GetMute(), FALSE);
    EXPECT_EQ(rig.api->GetPeak(), 0);
    rig.api->SetVolume(10);
    rig.api->SetMute(FALSE);
    rig.api->VolumeUp();
    EXPECT_TRUE(rig.endpoint->setScalarCalls.empty());
    EXPECT_TRUE(rig.endpoint->setMuteCalls.empty());
    EXPECT_EQ(rig.endpoint->stepUpCalls, 0);
}

// -------------------------------------------------------------- both paths

class BeforeInitialize : public ::testing::TestWithParam<AudioPath> {};

// The fakes hold nonzero state, yet before Initialize every read is zero and nothing is opened,
// initialized or written on either backend.
TEST_P(BeforeInitialize, EveryOperationReadsZeroAndChangesNothing) {
    Rig rig(GetParam());
    rig.endpoint->scalar = 0.8f;
    rig.endpoint->muted = TRUE;
    rig.endpoint->peak = 0.8f;
    rig.endpoint->channelPeaks = {0.8f, 0.8f};
    rig.mixer->volume = 30000;
    rig.mixer->mute = 1;

    EXPECT_EQ(rig.api->GetVolume(), 0);
    EXPECT_EQ(rig.api->GetMute(), FALSE);
    EXPECT_EQ(rig.api->GetPeak(), 0);
    rig.api->UpdateChannelPeaks();
    EXPECT_EQ(rig.api->GetLeftPeak(), 0);
    EXPECT_EQ(rig.api->GetRightPeak(), 0);
    rig.api->SetVolume(50);
    rig.api->VolumeUp();
    rig.api->VolumeDown();
    rig.api->SetMute(FALSE);

    EXPECT_EQ(rig.endpoint->initializeCalls, 0);
    EXPECT_TRUE(rig.endpoint->setScalarCalls.empty());
    EXPECT_EQ(rig.endpoint->stepUpCalls + rig.endpoint->stepDownCalls, 0);
    EXPECT_TRUE(rig.endpoint->setMuteCalls.empty());
    EXPECT_EQ(rig.endpoint->channelPeakReads, 0);
    EXPECT_EQ(rig.mixer->openCalls, 0);
    EXPECT_TRUE(rig.mixer->volumeWrites.empty());
    EXPECT_TRUE(rig.mixer->muteWrites.empty());
    EXPECT_EQ(rig.api->GetMixerHandle(), 0u);
}

INSTANTIATE_TEST_SUITE_P(BothPaths, BeforeInitialize, ::testing::Values(AudioPath::Endpoint, AudioPath::Mixer));

// ---------------------------------------------------------------- mixer path

struct MixerReadCase {
    DWORD minimum;
    DWORD maximum;
    DWORD raw;
    int points;
};

// Points are raw × 100 / (maximum − minimum) in signed 32-bit arithmetic; the minimum is not taken
// off raw. For 100..1100 with raw 600: 60000 / 1000 = 60. For raw 30000000: 3e9 wraps to
// −1294967296, and dividing by 65535 truncates to −19759.
TEST(VolumeApiMixer, GetVolumeIsRawTimesHundredOverTheRangeInSigned32Bit) {
    const MixerReadCase cases[] = {
        {0, 65535, 65535, 100},
        {0, 65535, 32767, 49},          // truncated
        {0, 65536, 65536, 100},         // the pulse plugin's bounds
        {100, 1100, 600, 60},           // the minimum is not taken off the raw value
        {0, 0, 0, 0},                   // no range: 0
        {500, 500, 500, 0},
        {0, 0xFFFFFFFF, 10, -1000},     // a range of 2^32-1 is -1 as a signed number
        {0, 65535, 30000000, -19759},   // raw x 100 wraps in 32 bits
    };
    for (const auto& c : cases) {
        // A fresh rig for each case, so each Initialize starts from that case's bounds and raw
        // value.
        Rig rig(AudioPath::Mixer);
        rig.mixer->minimum = c.minimum;
        rig.mixer->maximum = c.maximum;
        rig.mixer->volume = c.raw;
        ASSERT_TRUE(rig.api->Initialize(nullptr));
        EXPECT_EQ(rig.api->GetVolume(), c.points) << c.minimum << ".." << c.maximum << " raw " << c.raw;
    }
}

// In Raw units GetVolume returns the control value unscaled, and a failed read gives 0.
TEST(VolumeApiMixer, SliderCopyReadsTheRawValue) {
    Rig rig(AudioPath::Mixer, MixerVolumeUnits::Raw);
    rig.mixer->volume = 12345;
    ASSERT_TRUE(rig.api->Initialize(nullptr));
    EXPECT_EQ(rig.api->GetVolume(), 12345);
    rig.mixer->readsFail = true;
    EXPECT_EQ(rig.api->GetVolume(), 0);
}

// SetVolume writes its argument as raw units, unscaled, even in Points mode. Reading back 50 gives
// 5000 / 65535, which truncates to 0.
TEST(VolumeApiMixer, SetVolumeWritesTheRawValueUnchanged) {
    Rig rig(AudioPath::Mixer);
    rig.mixer->volume = 40000;
    ASSERT_TRUE(rig.api->Initialize(nullptr));
    rig.api->SetVolume(50);
    EXPECT_EQ(rig.mixer->volumeWrites, (std::vector<DWORD>{50}));
    EXPECT_EQ(rig.mixer->volume, 50u);
    EXPECT_EQ(rig.api->GetVolume(), 0) << "50 raw units are close to silence";
}

struct StepCase {
    DWORD before;
    DWORD after;
};

// VolumeDown subtracts 500 but never writes below 41: 542 gives 42, while 541 and anything lower,
// even below 41, give 41. Each call writes exactly once.
TEST(VolumeApiMixer, VolumeDownStepsBy500AndStopsAt41) {
    const StepCase cases[] = {{30, 41}, {0, 41}, {41, 41}, {42, 41}, {300, 41},
                              {541, 41}, {542, 42}, {1000, 500}, {65535, 65035}};
    for (const auto& c : cases) {
        Rig rig(AudioPath::Mixer);
        rig.mixer->volume = c.before;
        ASSERT_TRUE(rig.api->Initialize(nullptr));
        rig.api->VolumeDown();
        ASSERT_EQ(rig.mixer->volumeWrites.size(), 1u) << c.before;
        EXPECT_EQ(rig.mixer->volumeWrites[0], c.after) << c.before;
        EXPECT_EQ(rig.mixer->volume, c.after) << c.before;
    }
}

// VolumeUp adds 500 and is capped at the control's maximum, which is 65535 in the fake by default.
TEST(VolumeApiMixer, VolumeUpStepsBy500AndStaysInsideTheBounds) {
    const StepCase cases[] = {{0, 500}, {41, 541}, {65000, 65500}, {65035, 65535}, {65200, 65535}, {65535, 65535}};
    for (const auto& c : cases) {
        Rig rig(AudioPath::Mixer);
        rig.mixer->volume = c.before;
        ASSERT_TRUE(rig.api->Initialize(nullptr));
        rig.api->VolumeUp();
        ASSERT_EQ(rig.mixer->volumeWrites.size(), 1u) << c.before;
        EXPECT_EQ(rig.mixer->volumeWrites[0], c.after) << c.before;
    }
}

// The cap at the maximum is applied after the floor and wins over it. Down from 20 hits the floor
// of 41 and is then capped to 31; up from 31 is capped to 31.
TEST(VolumeApiMixer, StepsOnATinyControlStayInsideItsBounds) {
    Rig rig(AudioPath::Mixer);
    rig.mixer->minimum = 0;
    rig.mixer->maximum = 31;  // below the floor of 41
    rig.mixer->volume = 20;
    ASSERT_TRUE(rig.api->Initialize(nullptr));
    rig.api->VolumeDown();
    rig.api->VolumeUp();
    EXPECT_EQ(rig.mixer->volumeWrites, (std::vector<DWORD>{31, 31}));
}

// Each GetMute looks the mute control up again, so two reads add two lookups. Writes are the raw
// values 1 and 0.
TEST(VolumeApiMixer, MuteIsTheRawSwitchAndIsLookedUpAgainOnEveryRead) {
    Rig rig(AudioPath::Mixer);
    ASSERT_TRUE(rig.api->Initialize(nullptr));
    const int findsAfterInit = rig.mixer->findMuteCalls;
    rig.mixer->mute = 1;
    EXPECT_EQ(rig.api->GetMute(), TRUE);
    rig.mixer->mute = 0;
    EXPECT_EQ(rig.api->GetMute(), FALSE);
    EXPECT_EQ(rig.mixer->findMuteCalls, findsAfterInit + 2);

    rig.api->SetMute(TRUE);
    rig.api->SetMute(FALSE);
    EXPECT_EQ(rig.mixer->muteWrites, (std::vector<DWORD>{1, 0}));

    rig.mixer->mute = 1;
    rig.mixer->readsFail = true;
    EXPECT_EQ(rig.api->GetMute(), FALSE) << "a failed read is not muted";
}

// Without a mute control, reads are FALSE whatever the raw switch holds, writes are skipped, and
// the reported control id is 0.
TEST(VolumeApiMixer, WithoutAMuteControlMuteReadsFalseAndWritesNothing) {
    Rig rig(AudioPath::Mixer);
    rig.mixer->hasMuteControl = false;
    rig.mixer->mute = 1;
    ASSERT_TRUE(rig.api->Initialize(nullptr));
    EXPECT_EQ(rig.api->GetMute(), FALSE);
    rig.api->SetMute(TRUE);
    EXPECT_TRUE(rig.mixer->muteWrites.empty());
    EXPECT_EQ(rig.api->GetMuteControlId(), 0u);
}

// The mixer path never reads the endpoint's peaks, so all peaks stay 0 even when the endpoint
// reports sound.
TEST(VolumeApiMixer, PeaksAreAlwaysZero) {
    Rig rig(AudioPath::Mixer);
    rig.endpoint->peak = 0.9f;
    rig.endpoint->channelPeaks = {0.9f, 0.9f};
    ASSERT_TRUE(rig.api->Initialize(nullptr));
    rig.api->UpdateChannelPeaks();
    EXPECT_EQ(rig.api->GetPeak(), 0);
    EXPECT_EQ(rig.api->GetLeftPeak(), 0);
    EXPECT_EQ(rig.api->GetRightPeak(), 0);
    EXPECT_EQ(rig.endpoint->peakReads + rig.endpoint->channelPeakReads, 0);
    EXPECT_FALSE(rig.api->IsPlaying()) << "no peaks can rise on this path";
}

// A system with no mixer still initializes successfully, but with no mixers and handle 0. Every
// read is then zero and every write is skipped.
TEST(VolumeApiMixer, NoMixerDeviceIsUsableAndReadsZero) {
    Rig rig(AudioPath::Mixer);
    rig.mixer->openResult = MixerOpenResult::NoDevice;
    rig.mixer->volume = 30000;
    rig.mixer->mute = 1;
    EXPECT_EQ(rig.api->Initialize(nullptr), TRUE);
    EXPECT_EQ(rig.api->GetMixerCount(), 0u);
    EXPECT_EQ(rig.api->GetMixerHandle(), 0u);
    EXPECT_EQ(rig.api->GetVolume(), 0);
    EXPECT_EQ(rig.api->GetMute(), FALSE);
    rig.api->SetVolume(100);
    rig.api->VolumeUp();
    rig.api->VolumeDown();
    rig.api->SetMute(FALSE);
    EXPECT_TRUE(rig.mixer->volumeWrites.empty());
    EXPECT_TRUE(rig.mixer->muteWrites.empty());
}

// A mixer that exists but fails to open makes Initialize return FALSE, and later writes do
// nothing.
TEST(VolumeApiMixer, AMixerThatCannotBeOpenedFailsInitialize) {
    Rig rig(AudioPath::Mixer);
    rig.mixer->openResult = MixerOpenResult::Failed;
    rig.mixer->volume = 30000;
    EXPECT_EQ(rig.api->Initialize(nullptr), FALSE);
    EXPECT_EQ(rig.api->GetVolume(), 0);
    rig.api->SetVolume(100);
    EXPECT_TRUE(rig.mixer->volumeWrites.empty());
}

// Initialize passes the owner's window handle to the mixer open. The control ids and bounds read
// back are the ones the fake supplies.
TEST(VolumeApiMixer, OwnerGetsTheMixerAndCanReadItsIdentity) {
    ManualClock clock;
    CWnd owner(clock);
    ASSERT_TRUE(owner.CreateWindowHandle("#32770"));
    Rig rig(AudioPath::Mixer);
    rig.mixer->minimum = 0;
    rig.mixer->maximum = 65536;
    ASSERT_TRUE(rig.api->Initialize(&owner));
    EXPECT_EQ(rig.mixer->openedWith, owner.GetSafeHwnd());
    EXPECT_EQ(rig.api->GetMixerHandle(), rig.mixer->handle);
    EXPECT_NE(rig.api->GetMixerHandle(), 0u);
    EXPECT_EQ(rig.api->GetVolumeControlId(), audio::kMixerVolumeControlId);
    EXPECT_EQ(rig.api->GetMuteControlId(), audio::kMixerMuteControlId);
    EXPECT_NE(rig.api->GetVolumeControlId(), rig.api->GetMuteControlId());
    EXPECT_EQ(rig.api->GetVolumeMinimum(), 0u);
    EXPECT_EQ(rig.api->GetVolumeMaximum(), 65536u);
}

// ------------------------------------------------------------ path choice

class PathFromSystem : public ::testing::Test {
protected:
    // Saves the version override variable, and whether it existed, so TearDown can restore it or
    // remove it and no test leaks its setting into another.
    void SetUp() override {
        const char* old = std::getenv(kVersionOverrideVariable);
        m_had = old != nullptr;
        if (old) m_old = old;
    }
    void TearDown() override {
        if (m_had) ::setenv(kVersionOverrideVariable, m_old.c_str(), 1);
        else ::unsetenv(kVersionOverrideVariable);
    }

private:
    bool m_had = false;
    std::string m_old;
};

// The path is settled in the constructor from the reported version. With a version of 5.1 the
// mixer is chosen before Initialize, and only the mixer is touched.
TEST_F(PathFromSystem, OlderSystemTakesTheMixerAndTheChoiceIsKept) {
    ::setenv(kVersionOverrideVariable, "5.1", 1);
    Rig rig(AudioPath::FromSystem);
    ::unsetenv(kVersionOverrideVariable);  // asked once: a later change does not move it
    EXPECT_EQ(rig.api->IsEndpointPath(), FALSE);
    ASSERT_TRUE(rig.api->Initialize(nullptr));
    EXPECT_EQ(rig.mixer->openCalls, 1);
    EXPECT_EQ(rig.endpoint->initializeCalls, 0);
}

// With no override, the version read here chooses the endpoint path, and only the endpoint is
// initialized.
TEST_F(PathFromSystem, NewerSystemTakesTheEndpoint) {
    ::unsetenv(kVersionOverrideVariable);
    Rig rig(AudioPath::FromSystem);
    EXPECT_EQ(rig.api->IsEndpointPath(), TRUE);
    ASSERT_TRUE(rig.api->Initialize(nullptr));
    EXPECT_EQ(rig.endpoint->initializeCalls, 1);
    EXPECT_EQ(rig.mixer->openCalls, 0);
}

}  // namespace
}  // namespace brev
