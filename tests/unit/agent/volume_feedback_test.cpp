// What a change of the sound device shows: the volume displays, the mute
// picture, the peak meter, the sound, the flags, and the volume hotkeys.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "agent/hotkey_table.h"
#include "common/audio/volume_api.h"
#include "common/messages/program_messages.h"
#include "tests/unit/agent/agent_rig.h"
#include "tests/support/process/scoped_env.h"

namespace brev::test {
namespace {

constexpr char kVolumeSettings[] =
    "[Settings]\nSkinName=Test.ini\nPlaySounds=1\n"
    "[HotKeys]\nVOLUP HOTKEY=175\nVOLDN HOTKEY=174\nMUTE HOTKEY=173\n";

int LastAlpha(const CSkinDialog& popup) {
    const ILayer* layer = popup.Layer();
    return layer ? popup.Alpha() : -1;
}

struct VolumeFeedbackTest : ::testing::Test {
    AgentRig rig;
    void SetUp() override {
        rig.WriteSkin();
        rig.WriteSettings(kVolumeSettings);
        ASSERT_TRUE(rig.Start());
        // Let the display the start-up shows run its course.
        rig.Tick(5000);
        rig.sounds.FinishPlaying();
    }
    AgentPopups& popups() { return rig.app->m_popups; }
};

TEST_F(VolumeFeedbackTest, AChangeShowsTheVolumeDisplaysAndPlaysTheSound) {
    ASSERT_EQ(LastAlpha(popups().soundMonitor), 0);
    rig.app->m_bVolumeDisplay = false;
    rig.DeviceReports(false, 0.5549f);
    EXPECT_EQ(rig.app->CurrentVolume(), 55) << "the nearest whole point";
    EXPECT_TRUE(rig.app->m_bVolumeDisplay.load());
    EXPECT_TRUE(rig.app->m_bTrayRefresh.load());
    ASSERT_FALSE(rig.sounds.Played().empty());
    EXPECT_NE(rig.sounds.Played().back().find("Test/change.wav"), std::string::npos);
    rig.Tick(400);  // 24 fade-in ticks, then the first stay tick
    EXPECT_EQ(LastAlpha(popups().soundMonitor), 240) << "faded in to the default Alpha";
    EXPECT_EQ(LastAlpha(popups().soundMeter), 240);
    rig.Tick(5000);
    EXPECT_EQ(LastAlpha(popups().soundMonitor), 0) << "and out again";
    EXPECT_GE(rig.workingSet.trims, 1);
}

// What the sound server stores for n % set with its own tools: n × 65536 /
// 100, truncated, as a fraction of 65536 (70 % is 45875, 0.699997).
float ServerScalarOfPercent(int n) { return static_cast<float>(n * 65536 / 100) / 65536.0f; }

TEST_F(VolumeFeedbackTest, ALevelSetElsewhereReadsAsThatProgramShowsIt) {
    const HWND h = rig.dlg->GetSafeHwnd();
    // 0 is silence, which shows nothing at all.
    for (int n = 1; n <= 100; ++n) {
        SCOPED_TRACE(n);
        rig.DeviceReports(false, ServerScalarOfPercent(n));
        EXPECT_EQ(rig.app->CurrentVolume(), n);
        EXPECT_EQ(rig.dlg->Volume().GetVolume(), n);
        char text[16];
        std::snprintf(text, sizeof text, "Vol %2d", n);
        EXPECT_EQ(popups().soundMonitor.Text(), text);
        rig.Tick(50);
        ASSERT_TRUE(rig.tray.Icon(h, 0));
        const std::string icon = "Tray/" + std::to_string(n * 9 / 100) + ".ico";
        EXPECT_NE(rig.tray.Icon(h, 0)->icon.file.find(icon), std::string::npos) << rig.tray.Icon(h, 0)->icon.file;
    }
}

TEST_F(VolumeFeedbackTest, WithNotifyVolumeOffOnlyTheStateAndTheSoundFollow) {
    rig.WriteSettings("[Settings]\nSkinName=Test.ini\nPlaySounds=1\nNotifyVolume=0\n");
    rig.app->m_bVolumeDisplay = false;
    const std::size_t played = rig.sounds.Played().size();
    rig.DeviceReports(false, 0.42f);
    EXPECT_EQ(rig.app->CurrentVolume(), 42) << "the float nearest 0.42 lies just below it, and still reads 42";
    EXPECT_TRUE(rig.app->m_bVolumeDisplay.load());
    EXPECT_EQ(rig.sounds.Played().size(), played + 1);
    rig.Tick(300);
    EXPECT_EQ(LastAlpha(popups().soundMonitor), 0);
    EXPECT_EQ(LastAlpha(popups().soundMeter), 0);
}

TEST_F(VolumeFeedbackTest, AChangeToSilenceShowsNothingAtAll) {
    rig.app->m_bVolumeDisplay = false;
    rig.app->m_bTrayRefresh = false;
    const std::size_t played = rig.sounds.Played().size();
    rig.DeviceReports(false, 0.0f);
    EXPECT_EQ(rig.app->CurrentVolume(), 30);
    EXPECT_FALSE(rig.app->m_bVolumeDisplay.load());
    EXPECT_FALSE(rig.app->m_bTrayRefresh.load());
    EXPECT_EQ(rig.sounds.Played().size(), played);
    rig.Tick(300);
    EXPECT_EQ(LastAlpha(popups().soundMonitor), 0);
}

TEST_F(VolumeFeedbackTest, MutingShowsTheMutePictureAndTheMuteIcon) {
    rig.DeviceReports(true, 0.0f);
    PumpPostedMessages();  // the mute change the agent posts to itself
    rig.Tick(400);
    EXPECT_EQ(LastAlpha(popups().muteDlg), 240);
    EXPECT_EQ(LastAlpha(popups().soundMonitor), 0) << "muted: no volume display";
    const HWND h = rig.dlg->GetSafeHwnd();
    EXPECT_NE(rig.tray.Icon(h, 0)->icon.file.find("Tray/mute.ico"), std::string::npos);
    EXPECT_FALSE(rig.clock.IsRunning({h, TIMER_TRAY})) << "the volume icons stop while muted";

    rig.DeviceReports(false, 0.8f);
    PumpPostedMessages();
    EXPECT_TRUE(rig.clock.IsRunning({h, TIMER_TRAY}));
    rig.Tick(60);
    EXPECT_NE(rig.tray.Icon(h, 0)->icon.file.find("Tray/7.ico"), std::string::npos) << "80 x 9 / 100 = 7";
}

TEST_F(VolumeFeedbackTest, ThePeakMeterStaysUpWhileTheVolumeIsShown) {
    rig.endpoint->peak = 0.6f;
    rig.DeviceReports(false, 0.5f);
    rig.Tick(50);
    EXPECT_EQ(rig.app->CurrentPeak(), 60);
    const int reads = rig.endpoint->peakReads;
    rig.Tick(1000);
    EXPECT_GT(rig.endpoint->peakReads, reads);
    EXPECT_GT(LastAlpha(popups().volumePeak), 0);
    // Once the background fades out it ends the volume display, and the
    // next tick hides the peak meter; the peak is no longer read.
    rig.Tick(5000);
    EXPECT_FALSE(rig.app->m_bVolumeDisplay.load());
    const int idleReads = rig.endpoint->peakReads;
    rig.Tick(1000);
    EXPECT_EQ(rig.endpoint->peakReads, idleReads);
}

TEST_F(VolumeFeedbackTest, AnIdleAgentRunsNoTimerAndAChangeStartsWhatItNeeds) {
    const HWND h = rig.dlg->GetSafeHwnd();
    FakeLayerRecord& peakLayer = *rig.layers.created[2];
    EXPECT_EQ(rig.clock.RunningCount(), 0u) << "the start-up display is over: nothing left to tick";
    EXPECT_FALSE(peakLayer.visible);

    for (const float volume : {0.8f, 0.35f}) {
        SCOPED_TRACE(volume);
        rig.DeviceReports(false, volume);
        EXPECT_TRUE(rig.clock.IsRunning({h, TIMER_PEAK}));
        EXPECT_TRUE(rig.clock.IsRunning({h, TIMER_TRAY}));
        EXPECT_EQ(rig.clock.IntervalOf({h, TIMER_PEAK}), 50u);
        EXPECT_EQ(rig.clock.IntervalOf({h, TIMER_TRAY}), 50u);
        rig.Tick(60);
        const std::string index = volume > 0.5f ? "Tray/7.ico" : "Tray/3.ico";
        EXPECT_NE(rig.tray.Icon(h, 0)->icon.file.find(index), std::string::npos) << "the icon follows the volume";
        EXPECT_TRUE(peakLayer.visible);
        EXPECT_FALSE(rig.clock.IsRunning({h, TIMER_TRAY})) << "the icon matches the volume: nothing more to do";
        rig.Tick(5000);
        EXPECT_FALSE(rig.app->m_bVolumeDisplay.load());
        EXPECT_FALSE(peakLayer.visible);
        EXPECT_EQ(rig.clock.RunningCount(), 0u) << "idle again, yet something still ticks";
    }

    // A reload greets with the volume display and then falls silent too.
    rig.dlg->Reload();
    rig.Tick(5000);
    EXPECT_EQ(rig.clock.RunningCount(), 0u);
    EXPECT_FALSE(peakLayer.visible);
    // Unmuting brings the volume icon back and stops once it is there.
    rig.DeviceReports(true, 0.6f);
    PumpPostedMessages();
    rig.DeviceReports(false, 0.6f);
    PumpPostedMessages();
    rig.Tick(60);
    EXPECT_NE(rig.tray.Icon(h, 0)->icon.file.find("Tray/5.ico"), std::string::npos);
    rig.Tick(5000);
    EXPECT_EQ(rig.clock.RunningCount(), 0u);
}

TEST_F(VolumeFeedbackTest, AReloadWhileThePeakMeterWindsDownKeepsItHidden) {
    // Layers in the order the start made them: background, meter, peak, mute.
    ASSERT_EQ(rig.layers.created.size(), 4u);
    FakeLayerRecord& peakLayer = *rig.layers.created[2];
    rig.endpoint->peak = 0.6f;
    rig.DeviceReports(false, 0.5f);
    rig.Tick(100);
    ASSERT_TRUE(peakLayer.visible);
    // The background fades out and ends the volume display; the peak meter's
    // own stay still runs for a while after it is hidden.
    while (rig.app->m_bVolumeDisplay.load() && rig.clock.NowMs() < 20000) rig.Tick(10);
    rig.Tick(50);
    ASSERT_FALSE(peakLayer.visible);
    ASSERT_FALSE(popups().volumePeak.IsIdle());

    // A reload greets with the volume background but leaves the volume
    // display flag clear: the peak meter stays out of sight throughout.
    rig.dlg->Reload();
    ASSERT_FALSE(rig.app->m_bVolumeDisplay.load());
    for (int i = 0; i < 60; ++i) {
        rig.Tick(50);
        SCOPED_TRACE(i);
        EXPECT_FALSE(peakLayer.visible) << "the reload brought the peak meter back with no volume shown";
    }
}

TEST_F(VolumeFeedbackTest, PopupsAReloadRemovesMidDisplayReturnWithTheirPictures) {
    // The pictures vanish while the display fades in; a reload destroys the
    // popups, a later one finds the pictures again and makes them anew.
    for (const int cutMs : {150, 1000, 2200}) {
        SCOPED_TRACE("pictures gone " + std::to_string(cutMs) + " ms into the display");
        rig.DeviceReports(false, 0.5f);
        rig.Tick(static_cast<std::uint64_t>(cutMs));
        ASSERT_GT(LastAlpha(popups().soundMonitor), 0);
        for (const char* picture : {"back.png", "meter.png", "mute.png"}) rig.RemoveSkinFile(picture);
        rig.dlg->Reload();
        EXPECT_EQ(popups().soundMonitor.GetSafeHwnd(), nullptr);
        EXPECT_EQ(popups().soundMeter.GetSafeHwnd(), nullptr);
        EXPECT_EQ(popups().muteDlg.GetSafeHwnd(), nullptr);
        rig.Tick(2000);
        rig.WriteSkin();
        rig.dlg->Reload();
        rig.Tick(400);
        EXPECT_EQ(LastAlpha(popups().soundMonitor), 240) << "the reload's own display";
        rig.Tick(5000);

        rig.DeviceReports(false, 0.7f);
        rig.Tick(400);
        EXPECT_EQ(LastAlpha(popups().soundMonitor), 240);
        EXPECT_EQ(LastAlpha(popups().soundMeter), 240);
        rig.DeviceReports(true, 0.7f);
        PumpPostedMessages();
        rig.Tick(400);
        EXPECT_EQ(LastAlpha(popups().muteDlg), 240);
        rig.DeviceReports(false, 0.7f);
        PumpPostedMessages();
        rig.Tick(5000);
        EXPECT_EQ(LastAlpha(popups().soundMonitor), 0);
    }
}

TEST_F(VolumeFeedbackTest, VolumeHotkeysStepAndToggleTheDevice) {
    const auto points = [this] { return CVolumeAPI::VolumePoints(rig.endpoint->scalar); };
    ASSERT_EQ(points(), 30);
    EXPECT_TRUE(rig.hotkeys.Press(0, 175));
    PumpPostedMessages();
    EXPECT_EQ(points(), 35) << "Volume Increment's default, 5 points";
    EXPECT_TRUE(rig.hotkeys.Press(0, 174));
    EXPECT_TRUE(rig.hotkeys.Press(0, 174));
    PumpPostedMessages();
    EXPECT_EQ(points(), 25) << "quick presses add up";
    EXPECT_TRUE(rig.hotkeys.Press(0, 173));
    PumpPostedMessages();
    EXPECT_EQ(rig.endpoint->setMuteCalls, std::vector<BOOL>{TRUE});
    rig.hotkeys.Press(0, 173);
    PumpPostedMessages();
    EXPECT_EQ(rig.endpoint->setMuteCalls, (std::vector<BOOL>{TRUE, FALSE}));
}

// The Sound page's Volume Increment is the step of the volume keys and of
// BrevVolCtrl's -VU and -VD without a number, in the points the popups show,
// within 1..20; the ends stop at 0 and 100. Read at every step: a change
// needs no reload.
TEST_F(VolumeFeedbackTest, VolumeIncrementIsTheStepOfTheKeysAndOfTheCommandLine) {
    const auto points = [this] { return CVolumeAPI::VolumePoints(rig.endpoint->scalar); };
    const struct {
        const char* increment;  // nullptr: absent
        int from, up, down;     // the level after one step up, and after one down from `from`
    } cases[] = {
        {nullptr, 30, 35, 25}, {"7", 30, 37, 23}, {"1", 30, 31, 29}, {"20", 30, 50, 10}, {"50", 30, 50, 10},
        {"0", 30, 31, 29},     {"-3", 30, 31, 29}, {"", 30, 35, 25},  {"5", 97, 100, 92}, {"5", 3, 8, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.increment ? c.increment : "absent");
        const std::string increment = c.increment ? std::string("Volume Increment=") + c.increment + "\n" : "";
        rig.WriteSettings("[Settings]\n" + increment + std::string(kSettings).substr(std::string("[Settings]\n").size()));
        rig.endpoint->scalar = static_cast<float>(c.from / 100.0);
        EXPECT_TRUE(rig.hotkeys.Press(0, 175));
        PumpPostedMessages();
        EXPECT_EQ(points(), c.up);
        rig.endpoint->scalar = static_cast<float>(c.from / 100.0);
        EXPECT_TRUE(rig.hotkeys.Press(0, 174));
        PumpPostedMessages();
        EXPECT_EQ(points(), c.down);
        // As BrevVolCtrl -VU and -VD post them: no number, a step.
        rig.endpoint->scalar = static_cast<float>(c.from / 100.0);
        PostMessage(rig.dlg->GetSafeHwnd(), WM_AGENT_VOLUME_UP, static_cast<WPARAM>(-1), 0);
        PumpPostedMessages();
        EXPECT_EQ(points(), c.up);
        rig.endpoint->scalar = static_cast<float>(c.from / 100.0);
        PostMessage(rig.dlg->GetSafeHwnd(), WM_AGENT_VOLUME_DOWN, static_cast<WPARAM>(-1), 0);
        PumpPostedMessages();
        EXPECT_EQ(points(), c.down);
    }
}

}  // namespace
}  // namespace brev::test

namespace brev::test {
namespace {

// On the older systems the mixer's change notices drive the same displays.
struct MixerFeedbackTest : ::testing::Test {
    ScopedEnv olderSystem{"BREVILUNE_WINVER", "5.1"};
    AgentRig rig;
    void SetUp() override {
        rig.WriteSkin();
        rig.WriteSettings("[Settings]\nSkinName=Test.ini\nPlaySounds=1\n");
        ASSERT_TRUE(rig.Start());
        rig.Tick(5000);
        rig.sounds.FinishPlaying();
    }
    void MixerReports(DWORD control) {
        rig.dlg->SendMessage(MM_MIXM_CONTROL_CHANGE, rig.dlg->Volume().GetMixerHandle(), static_cast<LPARAM>(control));
    }
};

TEST_F(MixerFeedbackTest, AVolumeNoticeShowsTheDisplaysInPoints) {
    ASSERT_FALSE(rig.dlg->Volume().IsEndpointPath());
    EXPECT_EQ(rig.clock.RunningCount(), 0u) << "idle: nothing ticks";
    EXPECT_EQ(rig.app->m_popups.volumePeak.GetSafeHwnd(), nullptr) << "no peak meter on the older systems";
    rig.mixer->volume = 32768;
    MixerReports(rig.dlg->Volume().GetVolumeControlId());
    EXPECT_EQ(rig.app->CurrentVolume(), 50);
    EXPECT_FALSE(rig.sounds.Played().empty());
    rig.Tick(400);
    EXPECT_EQ(rig.app->m_popups.soundMonitor.Alpha(), 240);
    EXPECT_NE(rig.tray.Icon(rig.dlg->GetSafeHwnd(), 0)->icon.file.find("Tray/4.ico"), std::string::npos);
    rig.Tick(5000);
    EXPECT_EQ(rig.clock.RunningCount(), 0u) << "idle again";
}

TEST_F(MixerFeedbackTest, SilenceAndForeignNoticesShowNothing) {
    const std::size_t played = rig.sounds.Played().size();
    rig.mixer->volume = 0;
    MixerReports(rig.dlg->Volume().GetVolumeControlId());
    rig.dlg->SendMessage(MM_MIXM_CONTROL_CHANGE, 0x1234, static_cast<LPARAM>(rig.dlg->Volume().GetVolumeControlId()));
    rig.Tick(400);
    EXPECT_EQ(rig.sounds.Played().size(), played);
    EXPECT_EQ(rig.app->m_popups.soundMonitor.Alpha(), 0);
}

TEST_F(MixerFeedbackTest, AMuteNoticeShowsTheMutePictureAndIcon) {
    rig.mixer->mute = 1;
    MixerReports(rig.dlg->Volume().GetMuteControlId());
    PumpPostedMessages();
    rig.Tick(400);
    EXPECT_EQ(rig.app->m_popups.muteDlg.Alpha(), 240);
    EXPECT_NE(rig.tray.Icon(rig.dlg->GetSafeHwnd(), 0)->icon.file.find("Tray/mute.ico"), std::string::npos);
}

}  // namespace
}  // namespace brev::test
