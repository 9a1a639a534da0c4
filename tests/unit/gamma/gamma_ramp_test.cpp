// The brightness ramp and the gamma object on a fake display: the entries a
// screen ends up with, a display that is missing or refuses, and when the
// connection is opened and closed.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/gamma/gamma_ramp.h"
#include "platform/gamma/fake_gamma.h"

namespace brev {
namespace {

struct RampCase {
    WORD brightness;
    WORD middle;  // entry 128
    WORD top;     // entry 255
    int firstClipped;  // first entry at 65535; -1 when none is
};

class BrightnessTable : public ::testing::TestWithParam<RampCase> {};

TEST_P(BrightnessTable, ScreenShowsTheRampOfTheBrightness) {
    const RampCase c = GetParam();
    FakeGamma display;
    CGammaRamp gamma(display);
    ASSERT_TRUE(gamma.SetBrightness(c.brightness));
    const GammaRamp shown = display.Shown(0);
    EXPECT_EQ(shown.red[0], 0);
    EXPECT_EQ(shown.red[128], c.middle);
    EXPECT_EQ(shown.red[255], c.top);
    EXPECT_EQ(shown.green, shown.red);
    EXPECT_EQ(shown.blue, shown.red);
    const auto clipped = std::find(shown.red.begin(), shown.red.end(), WORD{65535});
    const int firstClipped = clipped == shown.red.end() ? -1 : static_cast<int>(clipped - shown.red.begin());
    EXPECT_EQ(firstClipped, c.firstClipped);
    // Below the clip every entry is i × (b + 128), above it 65535.
    for (int i = 0; i < 256; ++i) {
        const long v = static_cast<long>(i) * (c.brightness + 128);
        ASSERT_EQ(shown.red[static_cast<std::size_t>(i)], std::min(v, 65535L)) << "entry " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Ramps, BrightnessTable,
                         ::testing::Values(RampCase{0, 16384, 32640, -1}, RampCase{5, 17024, 33915, -1},
                                           RampCase{128, 32768, 65280, -1}, RampCase{255, 49024, 65535, 172},
                                           RampCase{260, 49664, 65535, 169}),
                         [](const ::testing::TestParamInfo<RampCase>& param) {
                             return "Brightness" + std::to_string(param.param.brightness);
                         });

TEST(BrightnessRamp, UnchangedScreenIsTheIdentity) {
    const GammaRamp ramp = BrightnessRamp(128);
    for (std::size_t i = 0; i < 256; ++i) ASSERT_EQ(ramp.red[i], i * 256);
    EXPECT_EQ(ramp.red[255], 65280);
}

TEST(GammaRamp, SameBrightnessGivesTheSameRampEveryTime) {
    FakeGamma display;
    CGammaRamp gamma(display);
    ASSERT_TRUE(gamma.SetBrightness(200));
    const GammaRamp once = display.Shown(0);
    ASSERT_TRUE(gamma.SetBrightness(200));
    EXPECT_EQ(display.Shown(0), once);
    // Down and back: the ramp depends on the value alone, never on the last one.
    ASSERT_TRUE(gamma.SetBrightness(40));
    EXPECT_EQ(display.Shown(0), BrightnessRamp(40));
    ASSERT_TRUE(gamma.SetBrightness(200));
    EXPECT_EQ(display.Shown(0), once);
}

TEST(GammaRamp, EveryActiveScreenTakesTheRampAtItsOwnSize) {
    FakeGamma display({256, 1024, 4096});
    CGammaRamp gamma(display);
    ASSERT_TRUE(gamma.SetBrightness(60));
    const GammaRamp want = BrightnessRamp(60);
    for (std::size_t s = 0; s < 3; ++s) {
        const FakeGamma::Screen& screen = display.Screens()[s];
        ASSERT_EQ(screen.red.size(), screen.entries);
        EXPECT_EQ(screen.red.front(), 0) << screen.entries;
        EXPECT_EQ(screen.red.back(), want.red[255]) << screen.entries;
        EXPECT_TRUE(std::is_sorted(screen.red.begin(), screen.red.end())) << screen.entries;
        EXPECT_EQ(screen.green, screen.red);
        EXPECT_EQ(screen.blue, screen.red);
    }
    // 1023 / 255 = 341 / 85: every 341st entry of the 1024 table lands on
    // every 85th of the ramp.
    const std::vector<WORD>& large = display.Screens()[1].red;
    EXPECT_EQ(large[341], want.red[85]);
    EXPECT_EQ(large[682], want.red[170]);
    // Read back from the first screen: the ramp as it was given.
    GammaRamp read;
    ASSERT_TRUE(gamma.GetRamp(read));
    EXPECT_EQ(read, want);
}

TEST(GammaRamp, ClippedRampKeepsItsTopAndOrderOnLargeScreens) {
    FakeGamma display({1024});
    CGammaRamp gamma(display);
    ASSERT_TRUE(gamma.SetBrightness(255));
    const std::vector<WORD>& table = display.Screens()[0].red;
    EXPECT_EQ(table.front(), 0);
    EXPECT_EQ(table.back(), 65535);
    EXPECT_TRUE(std::is_sorted(table.begin(), table.end()));
    // Entry 172 of the ramp is the first at the top; its place in the 1024
    // table (172 × 1023 / 255 = 690.0…) and everything after is at the top too.
    EXPECT_EQ(table[691], 65535);
    EXPECT_LT(table[680], 65535);
}

TEST(GammaRamp, WithoutDisplayEverythingFailsAndNothingChanges) {
    FakeGamma display;
    display.SetAvailable(false);
    CGammaRamp gamma(display);
    GammaRamp read = BrightnessRamp(7);
    EXPECT_FALSE(gamma.LoadGammaFunctions());
    EXPECT_FALSE(gamma.IsGammaAvailable());
    EXPECT_FALSE(gamma.GetRamp(read));
    EXPECT_FALSE(gamma.SetRamp(BrightnessRamp(30)));
    EXPECT_FALSE(gamma.SetBrightness(30));
    EXPECT_EQ(read, BrightnessRamp(7));
    EXPECT_EQ(display.SetCount(), 0);
    EXPECT_EQ(display.Shown(0), BrightnessRamp(128));
    EXPECT_EQ(display.LiveDevices(), 0);
}

TEST(GammaRamp, RefusedRampLeavesTheScreenAsItWas) {
    FakeGamma display;
    CGammaRamp gamma(display);
    ASSERT_TRUE(gamma.SetBrightness(90));
    display.SetRefusing(true);
    EXPECT_FALSE(gamma.SetBrightness(10));
    EXPECT_EQ(display.Shown(0), BrightnessRamp(90));
}

TEST(GammaRamp, ScreensThatAreOffAreLeftAlone) {
    FakeGamma display({256, 256});
    display.SetActive(0, false);
    CGammaRamp gamma(display);
    ASSERT_TRUE(gamma.SetBrightness(0));
    EXPECT_EQ(display.Shown(0), BrightnessRamp(128));
    EXPECT_EQ(display.Shown(1), BrightnessRamp(0));
    display.SetActive(1, false);
    EXPECT_FALSE(gamma.SetBrightness(50));
    GammaRamp read;
    EXPECT_FALSE(gamma.GetRamp(read));
}

TEST(GammaRamp, ConnectionIsOpenedAtFirstUseAndKeptUntilTheEnd) {
    FakeGamma display;
    {
        CGammaRamp gamma(display);
        EXPECT_EQ(display.OpenCount(), 0);
        ASSERT_TRUE(gamma.SetBrightness(100));
        ASSERT_TRUE(gamma.SetBrightness(110));
        ASSERT_TRUE(gamma.IsGammaAvailable());
        EXPECT_EQ(display.OpenCount(), 1);
        EXPECT_EQ(display.LiveDevices(), 1);
        // A new load closes the old connection first.
        ASSERT_TRUE(gamma.LoadGammaFunctions());
        EXPECT_EQ(display.OpenCount(), 2);
        EXPECT_EQ(display.LiveDevices(), 1);
    }
    EXPECT_EQ(display.LiveDevices(), 0);
}

TEST(GammaRamp, DisplayThatAppearsLaterIsFoundAtTheNextCall) {
    FakeGamma display;
    display.SetAvailable(false);
    CGammaRamp gamma(display);
    EXPECT_FALSE(gamma.SetBrightness(20));
    display.SetAvailable(true);
    EXPECT_TRUE(gamma.SetBrightness(20));
    EXPECT_EQ(display.Shown(0), BrightnessRamp(20));
}

}  // namespace
}  // namespace brev
