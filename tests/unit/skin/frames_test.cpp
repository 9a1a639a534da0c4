// Frame sizes, the level → frame arithmetic and image loading.

#include <gtest/gtest.h>

#include "tests/unit/skin/skin_rig.h"

namespace brev::test {
namespace {

// Opaque pixels of the first row, from the left edge.
int OpaqueRunOf(const QImage& surface) {
    // Counts opaque pixels along row 0 from the left, stopping at the first not fully opaque one;
    // a meter drawn at level 40 on a 100-pixel strip gives 40, and a null surface gives 0.
    int n = 0;
    while (n < surface.width() && qAlpha(surface.pixel(n, 0)) == 255) ++n;
    return n;
}

// Values are rounded up to one significant digit: 11 and 15 become 20, 24 becomes 30, 101 becomes
// 200, while 0 and exact values such as 10 or 1000 stay.
TEST(MeterStepWidthTest, RaisedToOneSignificantDigit) {
    const std::vector<std::pair<int, int>> cases = {
        {0, 0},    {1, 1},     {9, 9},     {10, 10},   {11, 20},     {15, 20},     {20, 20},
        {24, 30},  {99, 100},  {100, 100}, {101, 200}, {150, 200},   {999, 1000},  {1000, 1000},
        {1001, 2000},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(MeterStepWidth(in), out) << in;
}

// One table row: the frame count and mode set before loading, the solid image's size, the frame
// size expected after the load, and pairs of level and expected pixel offset.
struct FrameCase {
    AnimMode mode;
    int frames;
    int width;
    int height;
    int frameSize;
    std::vector<std::pair<int, int>> levelToOffset;
};

class FrameTableTest : public ::testing::TestWithParam<FrameCase> {};

// A fresh rig and popup per row; SetFrames comes before the load because the frame size is fixed
// when the image loads.
TEST_P(FrameTableTest, FrameSizeAndOffsets) {
    const FrameCase& c = GetParam();
    SkinRig rig;
    TestPopup popup(rig.context);
    popup.SetFrames(c.frames, c.mode);
    popup.LoadSkinImage(rig.WriteImage("f.png", Solid(c.width, c.height, 0xFF404040)));
    EXPECT_EQ(popup.FrameSize(), c.frameSize);
    for (const auto& [level, offset] : c.levelToOffset) EXPECT_EQ(popup.FrameOffset(level), offset) << "level " << level;
}

// The expected offsets follow this arithmetic: in Frames mode a frame is height / frames rows and
// the level advances one frame every 100 / (frames - 1) levels, rounded down and capped at the
// last frame, so 8 frames step by 14 and 98 / 14 = 7 gives 70. In Meter mode the width grows by
// MeterStepWidth(width / frames) every 100 / frames levels, so 150 / 10 = 15 becomes 20 and level
// 80 gives 8 × 20 = 160. Counts outside 2..101 for Frames or 1..100 for Meter give one frame of
// the whole image.
INSTANTIATE_TEST_SUITE_P(
    Tables, FrameTableTest,
    ::testing::Values(
        // 11 frames of 40 rows: step 10.
        FrameCase{AnimMode::Frames, 11, 30, 440, 40, {{0, 0}, {9, 0}, {10, 40}, {37, 120}, {55, 200}, {100, 400}}},
        // 8 frames: step 14, so 97 is frame 6 and 98 already the last.
        FrameCase{AnimMode::Frames, 8, 10, 80, 10, {{96, 60}, {97, 60}, {98, 70}, {100, 70}}},
        // 30 frames: step 3; from 87 on the last frame.
        FrameCase{AnimMode::Frames, 30, 10, 90, 3, {{86, 84}, {87, 87}, {95, 87}, {100, 87}}},
        // Frames that do not divide the height: the remainder is never shown.
        FrameCase{AnimMode::Frames, 3, 10, 32, 10, {{0, 0}, {49, 0}, {50, 10}, {100, 20}}},
        // The extremes of the usable range.
        FrameCase{AnimMode::Frames, 2, 10, 20, 10, {{0, 0}, {99, 0}, {100, 10}}},
        FrameCase{AnimMode::Frames, 101, 10, 202, 2, {{0, 0}, {1, 2}, {100, 200}}},
        // Meter: 10 steps of 20 on 200 pixels.
        FrameCase{AnimMode::Meter, 10, 200, 20, 20, {{0, 0}, {9, 0}, {37, 60}, {100, 200}}},
        // 150 pixels in 10 steps: steps of 20, not 15; 80 asks for 160.
        FrameCase{AnimMode::Meter, 10, 150, 20, 20, {{79, 140}, {80, 160}}},
        FrameCase{AnimMode::Meter, 1, 90, 20, 90, {{99, 0}, {100, 90}}},
        FrameCase{AnimMode::Meter, 100, 100, 20, 1, {{0, 0}, {57, 57}, {100, 100}}},
        // Counts the arithmetic cannot take: the whole image is one frame.
        FrameCase{AnimMode::Frames, 0, 30, 60, 60, {{0, 0}, {50, 0}, {100, 0}}},
        FrameCase{AnimMode::Frames, 1, 30, 60, 60, {{0, 0}, {100, 0}}},
        FrameCase{AnimMode::Frames, 102, 30, 204, 204, {{0, 0}, {100, 0}}},
        FrameCase{AnimMode::Frames, -4, 30, 60, 60, {{70, 0}}},
        FrameCase{AnimMode::Meter, 0, 120, 20, 120, {{0, 120}, {50, 120}, {100, 120}}},
        FrameCase{AnimMode::Meter, 101, 120, 20, 120, {{0, 120}, {100, 120}}},
        FrameCase{AnimMode::Meter, -1, 120, 20, 120, {{33, 120}}},
        // Levels outside 0..100 count as the nearest end.
        FrameCase{AnimMode::Frames, 11, 10, 110, 10, {{-5, 0}, {250, 100}}},
        FrameCase{AnimMode::Meter, 10, 100, 10, 10, {{-1, 0}, {101, 100}}}));

// 100 rows in 5 frames give 20; with 10 frames the size becomes 10 only once the strip is loaded
// again.
TEST(FramesTest, FrameSizeIsFixedAtLoadTime) {
    SkinRig rig;
    TestPopup popup(rig.context);
    const std::string strip = rig.WriteImage("s.png", Solid(40, 100, 0xFF000000));
    popup.SetFrames(5, AnimMode::Frames);
    popup.LoadSkinImage(strip);
    EXPECT_EQ(popup.FrameSize(), 20);
    popup.SetFrames(10, AnimMode::Frames);  // without a reload the size stays
    EXPECT_EQ(popup.FrameSize(), 20);
    popup.LoadSkinImage(strip);
    EXPECT_EQ(popup.FrameSize(), 10);
}

// An empty path raises an MB_OK message box and drops the previous image, leaving 0 × 0 and
// HasImage false.
TEST(LoadImageTest, EmptyPathShowsTheMessageAndLeavesNoImage) {
    SkinRig rig;
    TestPopup popup(rig.context);
    popup.LoadSkinImage(rig.WriteImage("a.png", Solid(8, 6, 0xFF000000)));
    ASSERT_TRUE(popup.HasImage());
    popup.LoadSkinImage("");
    ASSERT_EQ(rig.host.messages.size(), 1u);
    EXPECT_EQ(rig.host.messages[0], "ERROR: File not Found ...\nor invalid path name..");
    EXPECT_EQ(rig.host.types[0], MB_OK);
    EXPECT_FALSE(popup.HasImage());
    EXPECT_EQ(popup.ImageWidth(), 0);
    EXPECT_EQ(popup.ImageHeight(), 0);
}

// A missing file, a file that does not decode and a directory raise no message: the popup keeps
// the path and counts as having an image, but one of 0 × 0, so every offset is 0 and rendering
// leaves a null surface.
TEST(LoadImageTest, MissingOrUndecodableFilesAreSilentlyEmpty) {
    SkinRig rig;
    WriteFile(rig.dir.file("broken.png"), "this is not a picture");
    // The rig's directory itself stands for a path that is not a file.
    const std::vector<std::string> paths = {rig.dir.file("missing.png"), rig.dir.file("broken.png"), rig.dir.path()};
    for (const auto& path : paths) {
        TestPopup popup(rig.context);
        ASSERT_TRUE(popup.Create());
        popup.SetFrames(10, AnimMode::Meter);
        popup.LoadSkinImage(path);
        EXPECT_TRUE(popup.HasImage()) << path;
        EXPECT_EQ(popup.ImagePath(), path);
        EXPECT_EQ(popup.ImageWidth(), 0);
        EXPECT_EQ(popup.ImageHeight(), 0);
        EXPECT_EQ(popup.FrameOffset(100), 0);
        popup.RenderImage();
        popup.RenderFrame(popup.FrameOffset(50));
        EXPECT_TRUE(popup.Surface().isNull());
    }
    EXPECT_TRUE(rig.host.messages.empty());
}

// SetFlip precedes each load; none of these names, the unknown "rotate" included, changes the 30 ×
// 12 size the popup reports.
TEST(LoadImageTest, SizeIsMeasuredAfterTheFlip) {
    SkinRig rig;
    TestPopup popup(rig.context);
    for (const char* flip : {"", "FlipHorizontal", "FlipVertical", "FlipBoth", "rotate"}) {
        popup.SetFlip(flip);
        popup.LoadSkinImage(rig.WriteImage("r.png", Solid(30, 12, 0xFF000000)));
        EXPECT_EQ(popup.ImageWidth(), 30) << flip;
        EXPECT_EQ(popup.ImageHeight(), 12) << flip;
    }
}

// Ten steps on a 100-pixel meter make the step width 10, so each level listed is a multiple of 10
// and the opaque run equals the level. The surface drawn for an offset is reused when that offset
// returns, until a load replaces the picture.
TEST(RenderTest, AFrameShownBeforeIsTheSameSurfaceAgainUntilTheImageIsLoaded) {
    SkinRig rig;
    TestPopup popup(rig.context);
    ASSERT_TRUE(popup.Create());
    popup.SetFrames(10, AnimMode::Meter);
    popup.LoadSkinImage(rig.WriteImage("strip.png", Solid(100, 10, 0xFF30A030)));
    popup.RenderFrame(popup.FrameOffset(40));
    const qint64 frame40 = popup.Surface().cacheKey();
    popup.RenderFrame(popup.FrameOffset(70));
    const qint64 frame70 = popup.Surface().cacheKey();
    // A meter going up and down: each level shows its own picture, and the
    // surface of a level met again is the one drawn for it the first time.
    for (int level : {40, 70, 10, 40, 100, 70}) {
        popup.RenderFrame(popup.FrameOffset(level));
        EXPECT_EQ(OpaqueRunOf(popup.Surface()), level) << level;
        // Every render pushes the current surface to the layer.
        EXPECT_EQ(rig.Layer().Last()->surface.cacheKey(), popup.Surface().cacheKey()) << level;
        if (level == 40) {
            EXPECT_EQ(popup.Surface().cacheKey(), frame40);
        }
        if (level == 70) {
            EXPECT_EQ(popup.Surface().cacheKey(), frame70);
        }
    }
    // Another picture under the same name and size: drawn from it, not kept.
    popup.LoadSkinImage(rig.WriteImage("strip.png", Solid(100, 10, 0xFFA03030)));
    popup.RenderFrame(popup.FrameOffset(40));
    EXPECT_NE(popup.Surface().cacheKey(), frame40);
    EXPECT_EQ(OpaqueRunOf(popup.Surface()), 40);
    EXPECT_EQ(popup.Surface().pixel(5, 5), 0xFFA03030u);
}

// Level 45 falls in the frame of 40, so the offset is unchanged and the surface is kept, though it
// is still pushed.
TEST(RenderTest, DrawingWhatTheSurfaceAlreadyShowsMakesNoNewSurface) {
    SkinRig rig;
    TestPopup popup(rig.context);
    ASSERT_TRUE(popup.Create());
    const std::string strip = rig.WriteImage("strip.png", Solid(100, 10, 0xFF30A030));
    popup.SetFrames(10, AnimMode::Meter);
    popup.LoadSkinImage(strip);
    popup.RenderFrame(popup.FrameOffset(40));
    const qint64 frame40 = popup.Surface().cacheKey();
    const std::size_t pushes = rig.Layer().pushes.size();
    popup.RenderFrame(popup.FrameOffset(45));  // the same frame: levels 40 to 49
    EXPECT_EQ(popup.Surface().cacheKey(), frame40);
    EXPECT_EQ(rig.Layer().pushes.size(), pushes + 1) << "still pushed, as every render is";
    popup.RenderFrame(popup.FrameOffset(50));
    EXPECT_NE(popup.Surface().cacheKey(), frame40);
    EXPECT_EQ(OpaqueRunOf(popup.Surface()), 50);
    popup.LoadSkinImage(strip);  // a reload decodes afresh: drawn again
    const qint64 before = popup.Surface().cacheKey();
    popup.RenderFrame(popup.FrameOffset(50));
    EXPECT_NE(popup.Surface().cacheKey(), before);

    // The text layer: the same text again draws nothing; another does.
    popup.SetFrames(1, AnimMode::Meter);
    popup.LoadSkinImage(rig.WriteImage("back.png", Solid(120, 40, 0xFF202020)));
    popup.SetTextFont("DejaVu Sans", 12, kFontStyleRegular);
    popup.SetTextArgb(0xFFFFFFFF);
    popup.SetText("Vol 40", 2, 2, true);
    const qint64 text40 = popup.Surface().cacheKey();
    popup.SetText("Vol 40", 2, 2, true);
    EXPECT_EQ(popup.Surface().cacheKey(), text40);
    popup.SetText("Vol 41", 2, 2, true);
    EXPECT_NE(popup.Surface().cacheKey(), text40);
    const qint64 text41 = popup.Surface().cacheKey();
    popup.SetTextArgb(0xFFFF0000);
    popup.SetText("Vol 41", 2, 2, true);
    EXPECT_NE(popup.Surface().cacheKey(), text41) << "a new colour is a new picture";
}

}  // namespace
}  // namespace brev::test
