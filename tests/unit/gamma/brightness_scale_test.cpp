// The brightness scale against a device's own levels, and which backlight
// device drives the panel.

#include <gtest/gtest.h>

#include <vector>

#include "platform/brightness/backlight_choice.h"
#include "platform/brightness/brightness_scale.h"

namespace brev {
namespace {

struct ScaleCase {
    int value;
    int maximum;
    int level;      // LevelForBrightness(value, maximum)
    int valueBack;  // BrightnessForLevel(level, maximum)
};

// Worked out by hand: level = value × maximum / 255 to the nearest, at least
// 1; back = level × 255 / maximum to the nearest.
const ScaleCase kScaleCases[] = {
    {0, 7, 1, 36},        {1, 7, 1, 36},        {127, 7, 3, 109},     {128, 7, 4, 146},
    {254, 7, 7, 255},     {255, 7, 7, 255},     {0, 255, 1, 1},       {1, 255, 1, 1},
    {127, 255, 127, 127}, {128, 255, 128, 128}, {254, 255, 254, 254}, {255, 255, 255, 255},
    {0, 937, 1, 0},       {1, 937, 4, 1},       {127, 937, 467, 127}, {128, 937, 470, 128},
    {254, 937, 933, 254}, {255, 937, 937, 255}, {0, 120000, 1, 0},    {1, 120000, 471, 1},
    {127, 120000, 59765, 127}, {128, 120000, 60235, 128}, {254, 120000, 119529, 254}, {255, 120000, 120000, 255},
};

TEST(BrightnessScaleTest, ValuesAndLevelsBothWays) {
    for (const ScaleCase& c : kScaleCases) {
        SCOPED_TRACE(testing::Message() << "value " << c.value << " of maximum " << c.maximum);
        EXPECT_EQ(LevelForBrightness(c.value, c.maximum), c.level);
        EXPECT_EQ(BrightnessForLevel(c.level, c.maximum), c.valueBack);
    }
}

TEST(BrightnessScaleTest, NeverBelowOneLevelAndNothingOutsideTheScale) {
    for (const int maximum : {1, 2, 7, 100, 255, 937, 120000}) {
        SCOPED_TRACE(maximum);
        EXPECT_EQ(LevelForBrightness(0, maximum), 1);
        EXPECT_EQ(LevelForBrightness(-40, maximum), 1);
        EXPECT_EQ(LevelForBrightness(255, maximum), maximum);
        EXPECT_EQ(LevelForBrightness(100000, maximum), maximum);
        EXPECT_EQ(BrightnessForLevel(maximum, maximum), 255);
        EXPECT_EQ(BrightnessForLevel(maximum + 5, maximum), 255);
        EXPECT_EQ(BrightnessForLevel(-1, maximum), 0);
        // A device with fewer levels than the scale has values gets each of
        // its levels back from the value that level reads as.
        if (maximum <= 255) {
            for (int level = 1; level <= maximum; ++level)
                ASSERT_EQ(LevelForBrightness(BrightnessForLevel(level, maximum), maximum), level) << level;
        }
    }
    // A device without levels takes none.
    EXPECT_EQ(LevelForBrightness(128, 0), 0);
    EXPECT_EQ(BrightnessForLevel(5, 0), 0);
    EXPECT_EQ(LevelForBrightness(128, -3), 0);
}

TEST(BacklightChoiceTest, FirmwareBeforePlatformBeforeRawThenByName) {
    const BacklightDevice intel{"intel_backlight", "raw", 937};
    const BacklightDevice acpi{"acpi_video0", "firmware", 15};
    const BacklightDevice acpi1{"acpi_video1", "firmware", 15};
    const BacklightDevice laptop{"thinkpad_screen", "platform", 100};
    const BacklightDevice amd{"amdgpu_bl0", "raw", 255};
    const BacklightDevice odd{"mystery", "", 10};
    const BacklightDevice dead{"acpi_video9", "firmware", 0};
    struct Case {
        std::vector<BacklightDevice> devices;
        std::optional<BacklightDevice> chosen;
    };
    const Case cases[] = {
        {{}, std::nullopt},
        {{intel}, intel},
        {{intel, acpi}, acpi},
        {{acpi1, acpi, intel}, acpi},
        {{intel, laptop}, laptop},
        {{laptop, acpi, intel}, acpi},
        {{intel, amd}, amd},
        {{odd, intel}, intel},
        {{odd}, odd},
        // A device without levels is no choice at all.
        {{dead, intel}, intel},
        {{dead}, std::nullopt},
    };
    for (const Case& c : cases) {
        std::string names;
        for (const BacklightDevice& d : c.devices) names += d.name + " ";
        EXPECT_EQ(ChooseBacklight(c.devices), c.chosen) << names;
    }
}

}  // namespace
}  // namespace brev
