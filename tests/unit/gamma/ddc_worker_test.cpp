// The DDC/CI worker on fake monitors at libddcutil's place: what reaches the
// monitors, in which units, and how a burst of values collapses while a slow
// write is under way. The fake holds a write until the test lets it go, so
// no test depends on how fast anything runs.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/brightness/brightness_scale.h"
#include "platform/brightness/ddc_brightness.h"
#include "platform/brightness/fake_ddc_displays.h"

namespace brev {
namespace {

struct DdcRig {
    std::shared_ptr<FakeDdcDisplays::State> monitors = std::make_shared<FakeDdcDisplays::State>();
    std::unique_ptr<DdcBrightness> ddc;

    explicit DdcRig(std::vector<DdcLevel> levels) {
        monitors->monitors = std::move(levels);
        ddc = std::make_unique<DdcBrightness>(std::make_unique<FakeDdcDisplays>(monitors));
    }
};

TEST(DdcWorkerTest, NothingHappensBeforeTheFirstUseThenTheLevelsAreReadBack) {
    DdcRig r({{40, 100}, {20, 50}});
    EXPECT_EQ(r.monitors->detections, 0) << "no detection until the way is used";
    r.ddc->WaitUntilIdle();
    EXPECT_EQ(r.monitors->detections, 0);
    EXPECT_EQ(r.ddc->ReadBack(), std::nullopt) << "not read yet";
    r.ddc->WaitUntilIdle();
    EXPECT_EQ(r.monitors->detections, 1);
    // The first monitor's 40 of 100 on the 0..255 scale.
    EXPECT_EQ(r.ddc->ReadBack(), 102);
    EXPECT_EQ(r.ddc->Describe(), "DDC/CI on Monitor 1, Monitor 2");
    EXPECT_TRUE(r.monitors->WritesTo(0).empty());
}

TEST(DdcWorkerTest, EachMonitorTakesTheValueInItsOwnUnits) {
    DdcRig r({{40, 100}, {20, 50}, {3, 7}});
    EXPECT_TRUE(r.ddc->SetBrightness(128));
    r.ddc->WaitUntilIdle();
    EXPECT_EQ(r.monitors->WritesTo(0), std::vector<int>{50});
    EXPECT_EQ(r.monitors->WritesTo(1), std::vector<int>{25});
    EXPECT_EQ(r.monitors->WritesTo(2), std::vector<int>{4});
    // Never below one unit; a value a monitor already shows is not sent.
    EXPECT_TRUE(r.ddc->SetBrightness(0));
    r.ddc->WaitUntilIdle();
    EXPECT_TRUE(r.ddc->SetBrightness(0));
    r.ddc->WaitUntilIdle();
    EXPECT_EQ(r.monitors->WritesTo(0), (std::vector<int>{50, 1}));
    EXPECT_EQ(r.monitors->WritesTo(2), (std::vector<int>{4, 1}));
    r.ddc->Refresh();
    r.ddc->WaitUntilIdle();
    EXPECT_EQ(r.ddc->ReadBack(), BrightnessForLevel(1, 100));
}

TEST(DdcWorkerTest, TenPressesDuringASlowWriteEndInAtMostTwoWritesTheLastOneTheFinalValue) {
    DdcRig r({{50, 100}, {25, 50}});
    r.ddc->Refresh();
    r.ddc->WaitUntilIdle();
    r.monitors->Hold();
    // The first press starts a write that the monitor holds up, as a real
    // one takes 50 to 200 ms; nine more come meanwhile.
    EXPECT_TRUE(r.ddc->SetBrightness(123));
    r.monitors->WaitForWritesStarted(1);
    for (int value = 118; value >= 78; value -= 5) EXPECT_TRUE(r.ddc->SetBrightness(value));
    r.monitors->Release();
    r.ddc->WaitUntilIdle();
    const int last = 78;
    EXPECT_EQ(r.monitors->WritesTo(0), (std::vector<int>{LevelForBrightness(123, 100), LevelForBrightness(last, 100)}));
    // The second monitor never gets the stale value: the newer one came
    // before its turn.
    EXPECT_EQ(r.monitors->WritesTo(1), std::vector<int>{LevelForBrightness(last, 50)});
    EXPECT_EQ(r.ddc->ReadBack(), BrightnessForLevel(LevelForBrightness(last, 100), 100));
}

TEST(DdcWorkerTest, NoMonitorMeansTheWayDrivesNothing) {
    DdcRig r({});
    EXPECT_TRUE(r.ddc->SetBrightness(100)) << "not known before detection";
    r.ddc->WaitUntilIdle();
    EXPECT_FALSE(r.ddc->SetBrightness(100));
    EXPECT_EQ(r.ddc->ReadBack(), std::nullopt);
    EXPECT_EQ(r.ddc->Describe(), "");
}

TEST(DdcWorkerTest, ARefusedWriteLeavesTheKnownLevelAndTheNextValueIsTriedAgain) {
    DdcRig r({{40, 100}});
    r.monitors->refuseWrites = true;
    r.ddc->SetBrightness(200);
    r.ddc->WaitUntilIdle();
    EXPECT_TRUE(r.monitors->WritesTo(0).empty());
    r.monitors->refuseWrites = false;
    r.ddc->SetBrightness(200);
    r.ddc->WaitUntilIdle();
    EXPECT_EQ(r.monitors->WritesTo(0), std::vector<int>{LevelForBrightness(200, 100)});
}

}  // namespace
}  // namespace brev
