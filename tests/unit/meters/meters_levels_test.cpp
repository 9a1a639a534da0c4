// The 50 ms sampling: levels from the peak stream, frames and bar widths on
// the channel meters, and nothing pushed while nothing changes.

#include <gtest/gtest.h>

#include "meters/meters_texts.h"
#include "meters/skin/meter_skin.h"
#include "platform/window/wnd.h"
#include "tests/unit/meters/meters_rig.h"

namespace brev::meters::test {
namespace {

// The test skin's right bar: 10 steps on 100 pixels, step width 10.
int BarPixels(int level) { return level / 10 * 10; }

TEST(MetersLevelsTest, SamplingRunsEvery50MsOnTheWindowsTimer) {
    MetersRig rig;
    ASSERT_TRUE(rig.Start());
    // The cycle timer is set on the dialog's own window with an interval of 50.
    EXPECT_EQ(rig.clock.IntervalOf({rig.dlg->GetSafeHwnd(), TIMER_METER_CYCLE}), 50u);
    // Reads are counted from here, after those made during start-up.
    const int reads = rig.endpoint->channelPeakReads;
    rig.clock.Advance(49);
    EXPECT_EQ(rig.endpoint->channelPeakReads, reads);
    // The first tick comes at exactly 50 ms.
    rig.clock.Advance(1);
    EXPECT_EQ(rig.endpoint->channelPeakReads, reads + 1);
    rig.clock.Advance(1000);
    // 1050 ms in all is 21 ticks of 50 ms.
    EXPECT_EQ(rig.endpoint->channelPeakReads, reads + 21);
}

TEST(MetersLevelsTest, StereoMovesEachMeterWithItsOwnChannel) {
    MetersRig rig;
    ASSERT_TRUE(rig.Start());
    // A peak of 0.50 on the left becomes level 50.
    rig.SetPeaks(0.50f, 0.0f);
    rig.Cycle();
    EXPECT_EQ(rig.dlg->Levels().left, 50);
    EXPECT_EQ(rig.dlg->Levels().right, 0);
    // 30 frames, step 100 / 29 = 3: level 50 is frame 16.
    EXPECT_EQ(ShownFrame(rig.Left()->Last()->surface), 16);
    EXPECT_EQ(PaintedColumns(rig.Right()->Last()->surface).Width(), 0) << "the silent right channel shows an empty bar";

    rig.SetPeaks(0.0f, 0.73f);
    rig.Cycle();
    EXPECT_EQ(ShownFrame(rig.Left()->Last()->surface), 0) << "silence is frame 0";
    // Level 73 paints 70 pixels, because BarPixels rounds down to whole 10-pixel steps.
    EXPECT_EQ(PaintedColumns(rig.Right()->Last()->surface).Width(), BarPixels(73));
}

TEST(MetersLevelsTest, PeakOutputShowsTheLouderChannelOnBoth) {
    MetersRig rig;
    ASSERT_TRUE(rig.Start());
    // The louder channel's 0.645 gives level 64, with the fraction dropped.
    rig.SetPeaks(0.645f, 0.205f);
    ASSERT_TRUE(rig.ChooseFromMenu(ID_PEAK_OUTPUT));
    rig.Cycle();
    EXPECT_EQ(rig.dlg->Levels().left, 64);
    EXPECT_EQ(rig.dlg->Levels().right, 64);
    // Frame 21 is 64 / 3 with the step of 3, and the right bar paints 60 pixels.
    EXPECT_EQ(ShownFrame(rig.Left()->Last()->surface), 21);
    EXPECT_EQ(PaintedColumns(rig.Right()->Last()->surface).Width(), BarPixels(64));

    ASSERT_TRUE(rig.ChooseFromMenu(ID_STEREO_CHANNELS));
    rig.Cycle();
    EXPECT_EQ(rig.dlg->Levels().left, 64);
    // Back in stereo the right channel's 0.205 gives 20, while the left keeps 64.
    EXPECT_EQ(rig.dlg->Levels().right, 20);
}

TEST(MetersLevelsTest, AnUnknownOutputTypeKeepsTheLastLevels) {
    MetersRig rig;
    ASSERT_TRUE(rig.Start());
    // OutputType 5 matches neither menu choice; destroying the dialog and starting again makes it
    // read the new settings.
    rig.WriteMeterSettings("SkinName=Test.ini\nOutputType=5\n");
    rig.dlg.reset();
    ASSERT_TRUE(rig.Start());
    rig.SetPeaks(0.90f, 0.90f);
    rig.Cycle();
    // The levels stay at their starting 0 even though both peaks are 0.90.
    EXPECT_EQ(rig.dlg->Levels().left, 0);
    EXPECT_EQ(rig.dlg->Levels().right, 0);
}

TEST(MetersLevelsTest, AMonoDeviceLeavesTheRightMeterAtZero) {
    MetersRig rig;
    // A single channel peak stands for a mono device.
    rig.channelPeaks = {0.0f};
    ASSERT_TRUE(rig.Start());
    rig.SetMono(0.80f);
    for (int i = 0; i < 3; ++i) rig.Cycle();
    // The mono peak drives the left meter, while the right stays at 0 and paints nothing.
    EXPECT_EQ(rig.dlg->Levels().left, 80);
    EXPECT_EQ(rig.dlg->Levels().right, 0);
    EXPECT_EQ(PaintedColumns(rig.Right()->Last()->surface).Width(), 0);
}

TEST(MetersLevelsTest, AThirtyFrameStripShowsTheLastFrameFrom87Up) {
    MetersRig rig;
    ASSERT_TRUE(rig.Start());
    // With a step of 3 the frame is level / 3, capped at 29: 0.035 is level 3 and frame 1, 0.86 is
    // frame 28, 0.87 is 87 / 3 = 29, and 0.93 would give 31 but shows 29.
    const std::pair<float, int> cases[] = {{0.0f, 0},   {0.025f, 0}, {0.035f, 1},  {0.86f, 28},
                                           {0.87f, 29}, {0.93f, 29}, {0.995f, 29}, {1.0f, 29}};
    for (const auto& [peak, frame] : cases) {
        rig.SetPeaks(peak, 0.0f);
        rig.Cycle();
        EXPECT_EQ(ShownFrame(rig.Left()->Last()->surface), frame) << peak;
    }
}

TEST(MetersLevelsTest, AFrameAlreadyOnScreenIsNotPushedAgain) {
    MetersRig rig;
    ASSERT_TRUE(rig.Start());
    // The first cycle puts silence on screen, and pushes are counted from there.
    rig.Cycle();
    const std::size_t left = rig.Left()->pushes.size();
    const std::size_t right = rig.Right()->pushes.size();
    // The frames on both sides stay the same, so nothing is pushed.
    for (int i = 0; i < 20; ++i) rig.Cycle();  // a second of silence
    EXPECT_EQ(rig.Left()->pushes.size(), left);
    EXPECT_EQ(rig.Right()->pushes.size(), right);
    // Levels 40 and 41 share a frame; 45 does not.
    rig.SetPeaks(0.40f, 0.0f);
    rig.Cycle();
    // Level 40 is frame 13, a change from frame 0, so one push.
    EXPECT_EQ(rig.Left()->pushes.size(), left + 1);
    rig.SetPeaks(0.41f, 0.0f);
    rig.Cycle();
    // Level 41 is still frame 13, so there is no push.
    EXPECT_EQ(rig.Left()->pushes.size(), left + 1);
    rig.SetPeaks(0.45f, 0.0f);
    rig.Cycle();
    // Level 45 is frame 15, a new push; the silent right side never pushes.
    EXPECT_EQ(rig.Left()->pushes.size(), left + 2);
    EXPECT_EQ(rig.Right()->pushes.size(), right);
}

TEST(MetersLevelsTest, AMirroredBarGrowsFromRightToLeft) {
    MetersRig rig;
    ASSERT_TRUE(rig.Start());
    rig.SetPeaks(0.0f, 0.37f);
    rig.Cycle();
    const QImage& surface = rig.Right()->Last()->surface;
    const BarSpan span = PaintedColumns(surface);
    // Level 37 paints 30 pixels, which fill the last 30 columns of the bar.
    EXPECT_EQ(span.first, kBarWidth - 30);
    EXPECT_EQ(span.last, kBarWidth - 1);
    // The picture is the bar mirrored: its rightmost column is the bar's first.
    EXPECT_EQ(qRed(surface.pixel(kBarWidth - 1, 5)), 0);
    EXPECT_EQ(qRed(surface.pixel(kBarWidth - 30, 5)), 29);

    // The same bar unmirrored grows from the left.
    rig.WriteSkin("Test.ini", MetersRig::TestSkin("frames", "meter", ""));
    rig.dlg.reset();
    ASSERT_TRUE(rig.Start());
    rig.SetPeaks(0.0f, 0.37f);
    rig.Cycle();
    const BarSpan plain = PaintedColumns(rig.Right()->Last()->surface);
    // Unmirrored, the same 30 columns run from 0 to 29.
    EXPECT_EQ(plain.first, 0);
    EXPECT_EQ(plain.last, 29);
}

TEST(MetersLevelsTest, FramesWithACapitalFIsNoModeAndTheLayerKeepsItsOwn) {
    MetersRig rig;
    rig.WriteSkin("Test.ini", MetersRig::TestSkin("Frames", "meter"));
    ASSERT_TRUE(rig.Start());
    // After start-up a layer has one frame in Meter mode: the whole strip is
    // one bar that shows fully from level 100.
    EXPECT_EQ(rig.dlg->LeftMeter().Mode(), AnimMode::Meter);
    EXPECT_EQ(rig.dlg->LeftMeter().FrameCount(), 1);
    rig.SetPeaks(1.0f, 0.0f);
    rig.Cycle();
    // At level 100 the layer's single frame covers the full strip height.
    EXPECT_EQ(rig.Left()->Last()->height, kFrameHeight * kStripFrames);
    EXPECT_EQ(PaintedColumns(rig.Left()->Last()->surface).Width(), 20);
}

TEST(MetersLevelsTest, AnUnknownModeWordAfterASkinChangeKeepsThePreviousSkinsMode) {
    MetersRig rig;
    ASSERT_TRUE(rig.Start());
    rig.WriteSkin("Other.ini", MetersRig::TestSkin("Frames", "meter"));
    // The chooser stub points the app's skin at Other.ini and returns IDOK, as if the user had
    // picked it.
    rig.chooser = [&](CBrevMetersApp& app) {
        app.m_meterSkin.SetFilePath(MeterSkinFilePath(rig.install.path(), "Other.ini").c_str());
        return IDOK;
    };
    ASSERT_TRUE(rig.ChooseFromMenu(ID_CHANGE_SKIN));
    // The word Frames in Other.ini sets no mode, so the left layer keeps the Frames mode and the
    // frame count it had from Test.ini.
    EXPECT_EQ(rig.dlg->LeftMeter().Mode(), AnimMode::Frames);
    EXPECT_EQ(rig.dlg->LeftMeter().FrameCount(), kStripFrames);
    rig.SetPeaks(0.87f, 0.0f);
    rig.Cycle();
    // Level 87 still reaches the last frame, 29, as it did with the previous skin.
    EXPECT_EQ(ShownFrame(rig.Left()->Last()->surface), 29);
}

TEST(MetersLevelsTest, FrameCountsTheArithmeticCannotTakeShowTheWholePicture) {
    MetersRig rig;
    rig.WriteSkin("Test.ini",
                  "[Channels_Back]\nImage=Test\\back.png\n"
                  "[Left_Channel]\nanimation=frames\nframes=0\nImage=Test\\strip.png\n"
                  "[Right_Channel]\nanimation=meter\nImage=Test\\bar.png\n");
    ASSERT_TRUE(rig.Start());
    rig.SetPeaks(0.5f, 0.5f);
    rig.Cycle();
    // With no usable frame count the left layer spans the whole strip and shows frame 0 at level
    // 50.
    EXPECT_EQ(ShownFrame(rig.Left()->Last()->surface), 0);
    EXPECT_EQ(rig.dlg->LeftMeter().m_nLayerHeight, kFrameHeight * kStripFrames);
    // The right bar paints its full width even at level 50.
    EXPECT_EQ(PaintedColumns(rig.Right()->Last()->surface).Width(), kBarWidth);
}

TEST(MetersLevelsTest, SilenceWithNothingPlayingRestsTheCycleUntilSomethingPlays) {
    MetersRig rig;
    // Nothing is playing when the meters start.
    rig.playing = FALSE;
    ASSERT_TRUE(rig.Start());
    const HWND wnd = rig.dlg->GetSafeHwnd();
    // Resting, the cycle still has the level measurement kept ready, so a
    // sound that starts is on the meters as fast as for a running cycle.
    EXPECT_TRUE(rig.endpoint->peaksKeptReady);
    // The first cycle drew silence and found nothing playing: no timer.
    EXPECT_EQ(ShownFrame(rig.Left()->Last()->surface), 0);
    EXPECT_EQ(PaintedColumns(rig.Right()->Last()->surface).Width(), 0);
    EXPECT_TRUE(rig.dlg->IsResting());
    // No cycle timer is registered while resting.
    EXPECT_EQ(rig.clock.IntervalOf({wnd, TIMER_METER_CYCLE}), 0u);
    const int reads = rig.endpoint->channelPeakReads;
    rig.clock.Advance(5000);
    // Five seconds without a timer read no peaks.
    EXPECT_EQ(rig.endpoint->channelPeakReads, reads);

    // A stream starts: the cycle runs at once and every 50 ms, while the
    // peaks are still 0 too.
    rig.SetPlaying(TRUE);
    EXPECT_FALSE(rig.dlg->IsResting());
    EXPECT_EQ(rig.clock.IntervalOf({wnd, TIMER_METER_CYCLE}), 50u);
    rig.clock.Advance(500);
    // 11 reads in 500 ms: one at once when playing starts, then ten timer ticks.
    EXPECT_EQ(rig.endpoint->channelPeakReads, reads + 11);
    rig.SetPeaks(0.50f, 0.30f);
    rig.Cycle();
    EXPECT_EQ(ShownFrame(rig.Left()->Last()->surface), 16);
    EXPECT_EQ(PaintedColumns(rig.Right()->Last()->surface).Width(), BarPixels(30));

    // It stops, but its last peaks still stand: the meters fall first.
    rig.SetPlaying(FALSE);
    // Playing has stopped, but the peaks are still 0.50 and 0.30, so the cycle keeps running until
    // the drawn levels fall to 0.
    rig.Cycle();
    EXPECT_FALSE(rig.dlg->IsResting());
    rig.SetPeaks(0.0f, 0.0f);
    // The cycle rests and drops its timer only after silence has been drawn.
    rig.Cycle();
    EXPECT_EQ(ShownFrame(rig.Left()->Last()->surface), 0);
    EXPECT_EQ(PaintedColumns(rig.Right()->Last()->surface).Width(), 0);
    EXPECT_TRUE(rig.dlg->IsResting());
    EXPECT_EQ(rig.clock.IntervalOf({wnd, TIMER_METER_CYCLE}), 0u);
}

TEST(MetersLevelsTest, WhenTheSoundServerGoesAwayMidToneBothMetersFallAndTheCycleRests) {
    MetersRig rig;
    ASSERT_TRUE(rig.Start());
    rig.SetPeaks(0.50f, 0.30f);
    rig.Cycle();
    ASSERT_EQ(ShownFrame(rig.Left()->Last()->surface), 16);
    // The device is gone: no channels, nothing playing.
    rig.endpoint->channelPeaks = {};
    rig.endpoint->peak = 0.0f;
    rig.SetPlaying(FALSE);
    // One cycle without channel peaks brings both meters to 0 and rests at once.
    rig.Cycle();
    EXPECT_EQ(ShownFrame(rig.Left()->Last()->surface), 0);
    EXPECT_EQ(PaintedColumns(rig.Right()->Last()->surface).Width(), 0);
    EXPECT_TRUE(rig.dlg->IsResting());
    EXPECT_EQ(rig.clock.IntervalOf({rig.dlg->GetSafeHwnd(), TIMER_METER_CYCLE}), 0u);
}

TEST(MetersLevelsTest, PeakOutputRestsOnlyWhenTheLouderChannelIsSilentToo) {
    MetersRig rig;
    // OutputType 1 starts in peak output, which is why the left meter later shows the right
    // channel's 40.
    rig.WriteMeterSettings("SkinName=Test.ini\nOutputType=1\n");
    ASSERT_TRUE(rig.Start());
    rig.SetPeaks(0.0f, 0.40f);
    rig.Cycle();
    // Stopped with a last peak on the right only.
    rig.SetPlaying(FALSE);
    rig.Cycle();
    // Playing has stopped, but the louder channel still shows 40, so the cycle keeps running.
    EXPECT_FALSE(rig.dlg->IsResting());
    EXPECT_EQ(rig.dlg->Levels().left, 40);
    rig.SetPeaks(0.0f, 0.0f);
    rig.Cycle();
    // With both channels silent, it rests.
    EXPECT_TRUE(rig.dlg->IsResting());
}

TEST(MetersLevelsTest, APlayingNoticeAfterTheCycleStoppedStartsNothing) {
    MetersRig rig;
    rig.playing = FALSE;
    ASSERT_TRUE(rig.Start());
    ASSERT_TRUE(rig.dlg->IsResting());
    // Closing stops the cycle; a notice already on its way comes after.
    rig.endpoint->SetPlaying(TRUE);
    rig.dlg->OnCancel();
    // Delivering the queued notice must neither restart sampling nor set the timer again.
    PumpPostedMessages();
    EXPECT_FALSE(rig.dlg->IsSampling());
    EXPECT_EQ(rig.clock.IntervalOf({rig.dlg->GetSafeHwnd(), TIMER_METER_CYCLE}), 0u);
}

}  // namespace
}  // namespace brev::meters::test
