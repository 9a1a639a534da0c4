// Popups on screens of more device pixels than logical ones: which picture
// is drawn at which ratio, surfaces at the screen's resolution, frame strips
// cut at the right rows at 2x and at fractional ratios, the text drawn at
// the screen's resolution, and the ratio followed at the next show.

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include <QFile>
#include <QFontDatabase>

#include <gtest/gtest.h>

#include "common/skin/skin_picture.h"
#include "tests/unit/skin/skin_rig.h"

namespace brev::test {
namespace {

QRgb Unpremultiplied(const QImage& image, int x, int y) {
    return image.convertToFormat(QImage::Format_ARGB32).pixel(x, y);
}

// Every pixel a different colour, so a wrong row or column shows.
QImage Pattern(int width, int height, int seed) {
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgba((x * 7 + seed) % 256, (y * 5 + seed) % 256, seed % 256, 255));
    return image;
}

// `frames` frames of `frameHeight` rows, frame i a solid colour of its own.
QImage ColouredStrip(int width, int frameHeight, int frames) {
    static constexpr QRgb kColours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF};
    QImage image(width, frameHeight * frames, QImage::Format_ARGB32);
    for (int i = 0; i < frames; ++i) {
        for (int y = 0; y < frameHeight; ++y)
            for (int x = 0; x < width; ++x) image.setPixel(x, i * frameHeight + y, kColours[i % 5]);
    }
    return image;
}

// Within 2 on every channel: what smooth scaling leaves of a solid colour.
bool Near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= 2 && std::abs(qGreen(a) - qGreen(b)) <= 2 &&
           std::abs(qBlue(a) - qBlue(b)) <= 2 && std::abs(qAlpha(a) - qAlpha(b)) <= 2;
}

// The same pixels, whatever the device pixel ratio either carries.
::testing::AssertionResult SameArgb(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return ::testing::AssertionFailure() << "sizes differ";
    const QImage pa = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage pb = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < pa.height(); ++y)
        for (int x = 0; x < pa.width(); ++x)
            if (pa.pixel(x, y) != pb.pixel(x, y)) {
                return ::testing::AssertionFailure() << "first difference at " << x << "," << y << ": " << std::hex
                                                     << pa.pixel(x, y) << " " << pb.pixel(x, y);
            }
    return ::testing::AssertionSuccess();
}

TEST(PictureChoiceTest, Table) {
    struct Case {
        double ratio;
        bool hasTwice;
        PictureChoice choice;
    };
    const std::vector<Case> cases = {
        {1.0, false, {false, false}}, {1.0, true, {false, false}},   // 1x as it is
        {1.25, false, {false, true}}, {1.25, true, {true, true}},    // @2x brought down
        {1.5, false, {false, true}},  {1.5, true, {true, true}},
        {2.0, false, {false, true}},  {2.0, true, {true, false}},    // @2x pixel for pixel
        {3.0, false, {false, true}},  {3.0, true, {true, true}},     // @2x brought up
        {0.5, true, {false, false}},  {std::nan(""), true, {false, false}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChoosePicture(c.ratio, c.hasTwice), c.choice) << c.ratio << " " << c.hasTwice;
    }
}

TEST(PictureChoiceTest, TwiceSizePath) {
    EXPECT_EQ(TwiceSizePath("/skins/Nocturne/back.png"), "/skins/Nocturne/back@2x.png");
    EXPECT_EQ(TwiceSizePath("/skins/a.b/meter.bmp"), "/skins/a.b/meter@2x.bmp");
    EXPECT_EQ(TwiceSizePath("/skins/a.b/meter"), "/skins/a.b/meter@2x");
    EXPECT_EQ(TwiceSizePath("/skins/.hidden"), "/skins/.hidden@2x");
    EXPECT_EQ(TwiceSizePath(""), "");
}

// The picture loaded at each ratio, with and without @2x: its file, its
// scale, and the logical size the skin file measures in.
TEST(SkinPictureTest, LoadedFileAtEachRatio) {
    SkinRig rig;
    const QImage one = Pattern(10, 6, 1);
    const QImage two = Pattern(20, 12, 99);
    const std::string with = rig.WriteImage("with.png", one);
    rig.WriteImage("with@2x.png", two);
    const std::string without = rig.WriteImage("without.png", one);
    for (const double ratio : {1.0, 1.25, 1.5, 2.0, 3.0}) {
        for (const bool hasTwice : {false, true}) {
            const SkinPicture p = LoadSkinPicture(hasTwice ? with : without, ratio);
            const PictureChoice choice = ChoosePicture(ratio, hasTwice);
            EXPECT_EQ(p.logical, QSize(10, 6)) << ratio;
            EXPECT_EQ(p.scale, choice.twice ? 2 : 1) << ratio;
            EXPECT_TRUE(SameArgb(p.image, choice.twice ? two : one)) << ratio << " " << hasTwice;
            EXPECT_DOUBLE_EQ(p.ratio, ratio);
        }
    }
}

TEST(SkinPictureTest, BrokenTwiceFallsBackAndMissingOneIsEmpty) {
    SkinRig rig;
    const QImage one = Pattern(8, 4, 3);
    const std::string path = rig.WriteImage("p.png", one);
    QFile broken(QString::fromStdString(rig.dir.file("p@2x.png")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    const SkinPicture p = LoadSkinPicture(path, 2.0);
    EXPECT_EQ(p.scale, 1);
    EXPECT_TRUE(SameArgb(p.image, one));

    // A @2x beside a missing 1x does not stand in for it: the skin names the 1x.
    rig.WriteImage("gone@2x.png", Pattern(16, 8, 3));
    const SkinPicture gone = LoadSkinPicture(rig.dir.file("gone.png"), 2.0);
    EXPECT_TRUE(gone.isNull());
    EXPECT_EQ(gone.logical, QSize(0, 0));
}

class HiDpiPopupTest : public ::testing::Test {
protected:
    // A popup whose layer stands on a screen of `ratio`.
    TestPopup& PopupAt(double ratio) {
        rig.layers.ratio = ratio;
        popups.push_back(std::make_unique<TestPopup>(rig.context));
        EXPECT_TRUE(popups.back()->Create());
        return *popups.back();
    }
    // A strip of 4 frames of 10 rows beside its @2x twin, loaded at `ratio`.
    TestPopup& StripAt(double ratio) {
        const std::string path = rig.WriteImage("strip.png", Pattern(12, 40, 5));
        rig.WriteImage("strip@2x.png", stripTwice);
        TestPopup& popup = PopupAt(ratio);
        popup.SetFrames(4, AnimMode::Frames);
        popup.LoadSkinImage(path);
        return popup;
    }
    // A picture of 30 × 20 beside its @2x twin, loaded and drawn at `ratio`.
    TestPopup& BackAt(double ratio) {
        const std::string path = rig.WriteImage("back.png", backOnce);
        rig.WriteImage("back@2x.png", backTwice);
        TestPopup& popup = PopupAt(ratio);
        popup.LoadSkinImage(path);
        popup.SetAlpha(255);
        popup.RenderImage();
        return popup;
    }
    SkinRig rig;
    std::vector<std::unique_ptr<TestPopup>> popups;
    const QImage stripTwice = Pattern(24, 80, 200);
    const QImage backOnce = Pattern(30, 20, 1);
    const QImage backTwice = Pattern(60, 40, 77);
};

TEST_F(HiDpiPopupTest, WholePictureAtTwoIsTheTwiceFilePixelForPixel) {
    TestPopup& popup = BackAt(2.0);
    const QImage& two = backTwice;
    EXPECT_EQ(popup.ImageWidth(), 30);
    EXPECT_EQ(popup.ImageHeight(), 20);
    const auto* push = rig.Layer().Last();
    ASSERT_NE(push, nullptr);
    // The window keeps its logical size; its surface has twice the pixels.
    EXPECT_EQ(push->width, 30);
    EXPECT_EQ(push->height, 20);
    EXPECT_EQ(push->surface.size(), QSize(60, 40));
    EXPECT_DOUBLE_EQ(push->surface.devicePixelRatio(), 2.0);
    EXPECT_TRUE(SameArgb(push->surface, two));
    const RECT r = popup.GetWindowRect();
    EXPECT_EQ(r.right - r.left, 30);
    EXPECT_EQ(r.bottom - r.top, 20);
}

TEST_F(HiDpiPopupTest, WithoutTwiceThePictureIsScaledSmoothly) {
    // Black and white columns: a smooth scale makes greys between them, a
    // pixel doubling none.
    QImage bars(8, 4, QImage::Format_ARGB32);
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 4; ++y) bars.setPixel(x, y, x % 2 ? 0xFFFFFFFF : 0xFF000000);
    TestPopup& popup = PopupAt(2.0);
    popup.LoadSkinImage(rig.WriteImage("bars.png", bars));
    popup.RenderImage();
    const QImage& s = popup.Surface();
    ASSERT_EQ(s.size(), QSize(16, 8));
    EXPECT_DOUBLE_EQ(s.devicePixelRatio(), 2.0);
    int greys = 0;
    for (int x = 0; x < 16; ++x) {
        const int g = qGray(Unpremultiplied(s, x, 3));
        greys += g > 20 && g < 235 ? 1 : 0;
    }
    EXPECT_GT(greys, 4);
}

TEST_F(HiDpiPopupTest, RatioOneIsAsBefore) {
    TestPopup& popup = BackAt(1.0);
    EXPECT_EQ(popup.Surface().size(), QSize(30, 20));
    EXPECT_DOUBLE_EQ(popup.Surface().devicePixelRatio(), 1.0);
    EXPECT_TRUE(SameArgb(popup.Surface(), backOnce));
}

// A strip of 4 frames of 10 rows at 2x: each frame is its 20 rows of the
// @2x file, from row 20 × index, at the top of a surface the strip's size.
TEST_F(HiDpiPopupTest, FrameStripAtTwoIsCutAtTwiceTheOffsets) {
    TestPopup& popup = StripAt(2.0);
    const QImage& two = stripTwice;
    EXPECT_EQ(popup.FrameSize(), 10);
    for (const int level : {0, 33, 66, 100}) {
        const int offset = popup.FrameOffset(level);
        popup.RenderFrame(offset);
        // The surface is the strip's size with the frame at its top.
        const QImage& s = popup.Surface();
        ASSERT_EQ(s.size(), QSize(24, 80)) << level;
        EXPECT_TRUE(SameArgb(s.copy(0, 0, 24, 20), two.copy(0, offset * 2, 24, 20)))
            << "level " << level << " offset " << offset;
        EXPECT_EQ(qAlpha(s.pixel(5, 20)), 0);
    }
}

// A meter at 2x shows twice its logical width of the @2x file, the rest clear.
TEST_F(HiDpiPopupTest, MeterAtTwoShowsTwiceItsWidth) {
    const std::string path = rig.WriteImage("meter.png", Pattern(100, 8, 5));
    const QImage two = Pattern(200, 16, 150);
    rig.WriteImage("meter@2x.png", two);
    for (const bool flipped : {false, true}) {
        SkinVariant variant = SkinVariant::Meters();
        rig.layers.ratio = 2.0;
        TestPopup popup(rig.context, variant);
        ASSERT_TRUE(popup.Create());
        if (flipped) popup.SetFlip(kFlipHorizontal);
        popup.SetFrames(10, AnimMode::Meter);
        popup.LoadSkinImage(path);
        const int offset = popup.FrameOffset(30);
        ASSERT_EQ(offset, 30);
        popup.RenderFrame(offset);
        const QImage& s = popup.Surface();
        ASSERT_EQ(s.size(), QSize(200, 16));
        const QImage source = flipped ? two.mirrored(true, false) : two;
        const int shownFrom = flipped ? 200 - 60 : 0;
        EXPECT_TRUE(SameArgb(s.copy(shownFrom, 0, 60, 16), source.copy(shownFrom, 0, 60, 16))) << flipped;
        const int clearFrom = flipped ? 0 : 60;
        for (int x = clearFrom; x < clearFrom + 140; ++x) EXPECT_EQ(qAlpha(s.pixel(x, 8)), 0) << x << " " << flipped;
    }
}

// At 1.5 a frame of 31 rows is 47 device rows of its own colour only (in a
// surface of the strip's 93 rows, 140 device rows): the frame is cut before
// it is scaled, so no row of its neighbours bleeds in.
TEST_F(HiDpiPopupTest, FramesAtAFractionalRatioTakeNothingOfTheirNeighbours) {
    for (const bool hasTwice : {false, true}) {
        SkinRig local;
        local.layers.ratio = 1.5;
        const std::string path = local.WriteImage("strip.png", ColouredStrip(20, 31, 3));
        if (hasTwice) local.WriteImage("strip@2x.png", ColouredStrip(40, 62, 3));
        TestPopup popup(local.context);
        ASSERT_TRUE(popup.Create());
        popup.SetFrames(3, AnimMode::Frames);
        popup.LoadSkinImage(path);
        const QImage expected = ColouredStrip(20, 31, 3);
        for (const int level : {0, 50, 100}) {
            const int offset = popup.FrameOffset(level);
            popup.RenderFrame(offset);
            // The surface is the strip's size with the frame at its top.
            const QImage& s = popup.Surface();
            ASSERT_EQ(s.size(), QSize(30, 140)) << level;
            EXPECT_EQ(local.Layer().Last()->height, 93);
            const QRgb colour = expected.pixel(0, offset);
            int others = 0;
            for (int y = 0; y < 47; ++y)
                for (int x = 0; x < s.width(); ++x) others += Near(Unpremultiplied(s, x, y), colour) ? 0 : 1;
            EXPECT_EQ(others, 0) << "level " << level << " with @2x " << hasTwice;
        }
    }
}

TEST_F(HiDpiPopupTest, RatioFollowedAtTheNextShow) {
    TestPopup& popup = BackAt(1.0);
    const QImage& two = backTwice;
    EXPECT_EQ(popup.Surface().size(), QSize(30, 20));

    // Now on a screen of ratio 2: the next show draws the @2x picture.
    rig.Layer().ratio = 2.0;
    popup.Show();
    EXPECT_DOUBLE_EQ(popup.SurfaceRatio(), 2.0);
    const auto* push = rig.Layer().Last();
    ASSERT_NE(push, nullptr);
    EXPECT_TRUE(SameArgb(push->surface, two));
    EXPECT_EQ(push->width, 30);

    // And back.
    rig.Layer().ratio = 1.0;
    popup.Show();
    EXPECT_EQ(rig.Layer().Last()->surface.size(), QSize(30, 20));
}

TEST_F(HiDpiPopupTest, AFrameFollowsTheRatioAtTheNextShow) {
    TestPopup& popup = StripAt(1.0);
    popup.RenderFrame(popup.FrameOffset(66));
    EXPECT_EQ(popup.Surface().size(), QSize(12, 40));
    rig.Layer().ratio = 2.0;
    popup.Show();
    EXPECT_TRUE(SameArgb(rig.Layer().Last()->surface.copy(0, 0, 24, 20), stripTwice.copy(0, 40, 24, 20)));
}

// Text at 2x is drawn at the screen's resolution: its surface is not the
// 1x rendering with every pixel doubled.
TEST_F(HiDpiPopupTest, TextIsDrawnAtTheScreensResolution) {
    if (!QFontDatabase::hasFamily("DejaVu Sans")) GTEST_SKIP() << "DejaVu Sans is not installed";
    const std::string path = rig.WriteImage("white.png", Solid(100, 30, 0xFFFFFFFF));
    auto render = [&](double ratio) {
        TestPopup& popup = PopupAt(ratio);
        popup.LoadSkinImage(path);
        popup.SetTextFont("DejaVu Sans", 14, kFontStyleRegular);
        popup.SetTextArgb(0xFF000000);
        popup.SetText("Volume 42%", 4, 4, true);
        return popup.Surface();
    };
    const QImage one = render(1.0);
    const QImage two = render(2.0);
    ASSERT_EQ(two.size(), QSize(200, 60));
    const QImage doubled = one.scaled(200, 60, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    EXPECT_FALSE(SameArgb(two, doubled));
    // The text stands at the same logical place: ink in the same boxes.
    auto inkRows = [](const QImage& s, int scale) {
        int first = -1;
        for (int y = 0; y < s.height() && first < 0; ++y)
            for (int x = 0; x < s.width(); ++x)
                if (qGray(Unpremultiplied(s, x, y)) < 128) {
                    first = y / scale;
                    break;
                }
        return first;
    };
    EXPECT_NEAR(inkRows(two, 2), inkRows(one, 1), 1);
    // Within 2x2 blocks the 2x text has edges a doubling cannot have.
    int mixedBlocks = 0;
    for (int y = 0; y < 60; y += 2)
        for (int x = 0; x < 200; x += 2) {
            const QRgb a = two.pixel(x, y);
            mixedBlocks += a != two.pixel(x + 1, y) || a != two.pixel(x, y + 1) || a != two.pixel(x + 1, y + 1) ? 1 : 0;
        }
    EXPECT_GT(mixedBlocks, 20);
}

}  // namespace
}  // namespace brev::test
