// The four volume popups together, driven the way the agent drives them:
// created in the agent's order, notified on each volume step, the peak
// meter following the volume-display flag on a 50 ms tick.

#include <algorithm>
#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

#include "agent/osd/volume/sound_meter.h"
#include "agent/osd/volume/sound_monitor.h"
#include "agent/osd/volume/volume_peak.h"
#include "tests/unit/osdvolume/volume_rig.h"

namespace brev::test {
namespace {

constexpr char kFullSkin[] =
    "[Volume_Back]\nImage=Dial\\back.png\n"
    "[Volume_Text]\nTextFormat=Vol\n"
    "[Volume_Meter]\nImage=Dial\\meter.png\nAnimation=meter\nFrames=10\npos_x=10\npos_y=50\n"
    "[Volume_Peak_Meter]\nImage=Dial\\peak.png\nAnimation=meter\nFrames=10\npos_x=10\npos_y=60\n"
    "[Glass]\nImage=Dial\\glass.png\npos_x=5\npos_y=45\n";

class VolumeDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        rig.Picture("Dial/back.png", Solid(120, 80, qRgba(20, 20, 40, 255)));
        rig.Picture("Dial/meter.png", Solid(100, 8, qRgba(0, 220, 0, 255)));
        rig.Picture("Dial/peak.png", Solid(100, 4, qRgba(220, 0, 0, 255)));
        rig.Picture("Dial/glass.png", Solid(110, 20, qRgba(255, 255, 255, 40)));
        rig.WriteSettings("[Settings]\nPosition=BottomRight\n");
    }

    // What the agent does on a volume change with NotifyVolume 1.
    void VolumeStep(int volume) {
        rig.state.volume = volume;
        rig.host.volumeDisplayed = TRUE;
        monitor.SendMessage(WM_OSD_VOLUME);
        meter.SendMessage(WM_OSD_NOTIFY);
    }

    // One 50 ms tick of the agent's peak timer.
    void PeakTick(int peak) {
        rig.clock.Advance(50);
        rig.state.peak = peak;
        peak_.FollowVolumeDisplay();
    }

    VolumeRig rig;
    CSoundMonitor monitor{rig.context, rig.osd, rig.state};
    CSoundMeter meter{rig.context, rig.osd, rig.state};
    CVolumePeak peak_{rig.context, rig.osd, rig.state};
};

TEST_F(VolumeDisplayTest, OverlaysSitOnTheBackgroundAtTheirOffsets) {
    rig.WriteSkin(kFullSkin);
    ASSERT_TRUE(monitor.Create());
    ASSERT_TRUE(meter.Create());
    ASSERT_TRUE(peak_.Create());
    // Background at the bottom right above the 40 pixel panel: (904, 648).
    ASSERT_EQ(rig.layers.created.size(), 4u);  // back, meter, glass, peak
    EXPECT_EQ(rig.layers.created[0]->position, (POINT{904, 648}));
    EXPECT_EQ(rig.layers.created[1]->position, (POINT{914, 698}));
    EXPECT_EQ(rig.layers.created[2]->position, (POINT{909, 693}));
    EXPECT_EQ(rig.layers.created[3]->position, (POINT{914, 708}));

    // After a volume notice the anchor is the meter's; a reload in the
    // agent's order (background first) puts the overlays back on the background.
    VolumeStep(30);
    EXPECT_EQ(rig.host.anchor, meter.GetWindowRect());
    monitor.SendMessage(WM_OSD_RELOAD);
    meter.SendMessage(WM_OSD_RELOAD);
    peak_.SendMessage(WM_OSD_RELOAD);
    EXPECT_EQ(rig.layers.created[1]->position, (POINT{914, 698}));
    EXPECT_EQ(rig.layers.created[2]->position, (POINT{909, 693}));
    EXPECT_EQ(rig.layers.created[3]->position, (POINT{914, 708}));
}

TEST_F(VolumeDisplayTest, RepeatedStepsHoldTheDisplayAndThePeakLeavesWithTheBackground) {
    rig.WriteSkin(kFullSkin);
    ASSERT_TRUE(monitor.Create());
    ASSERT_TRUE(meter.Create());
    ASSERT_TRUE(peak_.Create());
    FakeLayerRecord& peakLayer = *rig.layers.created[3];

    VolumeStep(10);
    for (int i = 0; i < 8; ++i) PeakTick(50);  // past the fade-in and the first stay tick
    ASSERT_EQ(monitor.Alpha(), 240);
    ASSERT_EQ(meter.Alpha(), 240);

    // A step every 100 ms for three seconds, longer than one stay.
    for (int i = 1; i <= 30; ++i) {
        const int volume = 10 + 3 * i;
        VolumeStep(volume);
        PeakTick(volume / 2);
        PeakTick(volume / 2);
        SCOPED_TRACE(volume);
        EXPECT_EQ(monitor.Alpha(), 240);
        EXPECT_EQ(meter.Alpha(), 240);
        EXPECT_EQ(meter.Glass().Alpha(), 240);
        EXPECT_EQ(OpaqueRun(meter.Surface()), volume / 10 * 10);
        EXPECT_EQ(OpaqueRun(peak_.Surface()), volume / 2 / 10 * 10);
        EXPECT_TRUE(peakLayer.visible);
        EXPECT_TRUE(rig.host.volumeDisplayed);
    }

    // Steps stop: the flag holds through the stay, falls when the background
    // fades, and the next tick hides the peak meter.
    int ticks = 0;
    while (rig.host.volumeDisplayed && ticks < 100) {
        PeakTick(40);
        ++ticks;
        if (rig.host.volumeDisplayed) {
            EXPECT_TRUE(peakLayer.visible);
        }
    }
    EXPECT_FALSE(rig.host.volumeDisplayed);
    // Seen at a 50 ms tick; the last step was two ticks before the loop.
    // A step restarts the count of 18 stay ticks of 100 ms, whose first tick
    // keeps the stay timer's old phase: 17 to 18 ticks after the step.
    const int sinceLastStep = 100 + ticks * 50;
    EXPECT_GE(sinceLastStep, 1700) << "the flag fell before the stay was over";
    EXPECT_LE(sinceLastStep, 1850) << "the flag outlived the background's stay";
    EXPECT_FALSE(peakLayer.visible);
    rig.RunTimers();
    EXPECT_EQ(monitor.Alpha(), 0);
    EXPECT_EQ(meter.Alpha(), 0);
    EXPECT_TRUE(monitor.IsIdle());
    EXPECT_TRUE(meter.IsIdle());
    EXPECT_TRUE(peak_.IsIdle());
}

TEST_F(VolumeDisplayTest, TheBackgroundAndTheMeterShownApartStepOnTheSameTicksEachWithItsWholeFade) {
    rig.WriteSkin(kFullSkin);
    ASSERT_TRUE(monitor.Create());
    ASSERT_TRUE(meter.Create());
    const FakeLayerRecord& back = *rig.layers.created[0];
    const FakeLayerRecord& bar = *rig.layers.created[1];
    rig.clock.Advance(100);
    rig.state.volume = 40;
    rig.host.volumeDisplayed = TRUE;
    monitor.SendMessage(WM_OSD_VOLUME);
    // The meter's notice comes 3 ms later, as when the background's first
    // picture takes that long to go out.
    rig.clock.Advance(3);
    meter.SendMessage(WM_OSD_NOTIFY);
    const std::size_t backFrom = back.pushes.size() - 1;
    const std::size_t barFrom = bar.pushes.size() - 1;

    // When each layer takes a new alpha from here on, 1 ms at a time.
    std::vector<std::uint64_t> backTimes, barTimes;
    for (std::size_t b = back.pushes.size(), m = bar.pushes.size(); rig.clock.NowMs() < 5000;) {
        rig.clock.Advance(1);
        if (back.pushes.size() != b) backTimes.push_back(rig.clock.NowMs());
        if (bar.pushes.size() != m) barTimes.push_back(rig.clock.NowMs());
        b = back.pushes.size();
        m = bar.pushes.size();
    }
    EXPECT_EQ(barTimes, backTimes) << "one wake-up serves both layers";
    ASSERT_FALSE(backTimes.empty());
    EXPECT_EQ(backTimes.front(), 110u) << "the background's own 10 ms tick; the meter's came 3 ms early";

    // Each still goes through the whole fade of the defaults: 0 to 230 by
    // 10, the stay at 240, 240 down to 10 by 10, and 0.
    std::vector<int> fade;
    for (int a = 0; a <= 230; a += 10) fade.push_back(a);
    for (int i = 0; i < 18; ++i) fade.push_back(240);
    for (int a = 240; a >= 10; a -= 10) fade.push_back(a);
    fade.push_back(0);
    const std::vector<int> backAlphas = back.Alphas();
    const std::vector<int> barAlphas = bar.Alphas();
    EXPECT_EQ(std::vector<int>(backAlphas.begin() + static_cast<std::ptrdiff_t>(backFrom), backAlphas.end()), fade);
    EXPECT_EQ(std::vector<int>(barAlphas.begin() + static_cast<std::ptrdiff_t>(barFrom), barAlphas.end()), fade);
}

TEST_F(VolumeDisplayTest, BackgroundAloneFadesInAndOutWithoutText) {
    rig.WriteSkin("[Volume_Back]\nImage=Dial\\back.png\n");
    ASSERT_TRUE(monitor.Create());
    const QImage plain = monitor.Surface().copy();
    FakeLayerRecord& layer = NewestLayer(rig);
    layer.pushes.clear();
    VolumeStep(64);
    EXPECT_EQ(monitor.Surface(), plain);
    rig.RunTimers();
    const std::vector<int> alphas = layer.Alphas();
    ASSERT_FALSE(alphas.empty());
    EXPECT_EQ(*std::max_element(alphas.begin(), alphas.end()), 240);
    EXPECT_EQ(alphas.back(), 0);
    EXPECT_EQ(rig.layers.created.size(), 1u);
}

}  // namespace
}  // namespace brev::test
