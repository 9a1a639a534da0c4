// What the surfaces hold after loading and rendering: flips, frames cut from
// a strip, meter widths, the text layer, and the constant alpha a layer
// applies. Runs on the offscreen platform.

#include <QCoreApplication>
#include <QFontDatabase>
#include <QPainter>

#include <thread>

#include <gtest/gtest.h>

#include "platform/layer/qt_layer.h"
#include "tests/unit/skin/skin_rig.h"

namespace brev::test {
namespace {

// Checks the pixels a TestPopup leaves on its surface after loading and rendering a skin image:
// flip words, one frame cut from a vertical strip, a meter's visible width, text drawn over the
// image, and the constant alpha a layer applies to a pushed surface. Small images with known
// colours let each expectation compare exact ARGB values. Text is judged by counting dark pixels
// in rectangles. The Qt layer tests push premultiplied surfaces and read them back through
// Snapshot, including a push from a worker thread that only lands once this thread processes its
// events.
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kGreen = 0xFF00FF00;
constexpr QRgb kBlue = 0xFF0000FF;
constexpr QRgb kWhite = 0xFFFFFFFF;

QRgb At(const QImage& image, int x, int y) {
    // Converting to ARGB32 gives a non-premultiplied value whatever format the surface has, so it
    // compares directly with the qRgba and QRgb constants.
    return image.convertToFormat(QImage::Format_ARGB32).pixel(x, y);
}

// Red, green on top; blue, white below.
QImage Quad() {
    QImage image(2, 2, QImage::Format_ARGB32);
    image.setPixel(0, 0, kRed);
    image.setPixel(1, 0, kGreen);
    image.setPixel(0, 1, kBlue);
    image.setPixel(1, 1, kWhite);
    return image;
}

TEST(PixelTest, FlipWords) {
    struct Case {
        const char* word;
        QRgb topLeft, topRight, bottomLeft, bottomRight;
    };
    // Flip words match exactly and by case: the lower-case spelling, an unknown word and the empty
    // word all leave the image as loaded.
    const std::vector<Case> cases = {
        {"", kRed, kGreen, kBlue, kWhite},
        {"FlipHorizontal", kGreen, kRed, kWhite, kBlue},
        {"FlipVertical", kBlue, kWhite, kRed, kGreen},
        {"FlipBoth", kWhite, kBlue, kGreen, kRed},
        {"fliphorizontal", kRed, kGreen, kBlue, kWhite},
        {"FlipX", kRed, kGreen, kBlue, kWhite},
    };
    SkinRig rig;
    const std::string path = rig.WriteImage("quad.png", Quad());
    for (const auto& c : cases) {
        // Each case uses a fresh popup, so no flip from an earlier case carries over.
        TestPopup popup(rig.context);
        popup.SetFlip(c.word);
        popup.LoadSkinImage(path);
        popup.RenderImage();
        const QImage& s = popup.Surface();
        ASSERT_EQ(s.size(), QSize(2, 2));
        EXPECT_EQ(At(s, 0, 0), c.topLeft) << c.word;
        EXPECT_EQ(At(s, 1, 0), c.topRight) << c.word;
        EXPECT_EQ(At(s, 0, 1), c.bottomLeft) << c.word;
        EXPECT_EQ(At(s, 1, 1), c.bottomRight) << c.word;
    }
    // Both flips are the half turn.
    TestPopup both(rig.context);
    both.SetFlip("FlipBoth");
    both.LoadSkinImage(path);
    both.RenderImage();
    QTransform halfTurn;
    halfTurn.rotate(180);
    EXPECT_EQ(both.Surface().convertToFormat(QImage::Format_ARGB32),
              Quad().transformed(halfTurn).convertToFormat(QImage::Format_ARGB32));
}

TEST(PixelTest, FrameCutFromAStrip) {
    SkinRig rig;
    TestPopup popup(rig.context);
    popup.SetFrames(11, AnimMode::Frames);
    popup.LoadSkinImage(rig.WriteImage("strip.png", Strip(12, 40, 11)));
    // With 11 frames of 40 rows, level 55 selects frame 5, whose grey is 60. That frame is drawn
    // into rows 0 to 39 of a surface as tall as the whole strip, and the rest stays transparent.
    popup.RenderFrame(popup.FrameOffset(55));
    const QImage& s = popup.Surface();
    // The surface is the whole strip; only the top frame's rows are painted.
    ASSERT_EQ(s.size(), QSize(12, 440));
    const int grey = 10 * (5 + 1);  // frame 5: source rows 200 to 239
    for (int y : {0, 20, 39}) EXPECT_EQ(At(s, 6, y), qRgba(grey, grey, grey, 255)) << y;
    for (int y : {40, 200, 439}) EXPECT_EQ(qAlpha(At(s, 6, y)), 0) << y;
}

TEST(PixelTest, VerticalFlipReversesTheFrameOrder) {
    SkinRig rig;
    TestPopup popup(rig.context);
    popup.SetFrames(4, AnimMode::Frames);
    popup.SetFlip("FlipVertical");
    popup.LoadSkinImage(rig.WriteImage("strip.png", Strip(5, 10, 4)));
    // Flipping the whole strip vertically also reverses its frames, so level 0 now shows grey 40,
    // the last frame's colour, and level 100 shows grey 10. Row 5 lies inside the first 10-row
    // frame.
    popup.RenderFrame(popup.FrameOffset(0));
    EXPECT_EQ(At(popup.Surface(), 2, 5), qRgba(40, 40, 40, 255));  // the former last frame
    popup.RenderFrame(popup.FrameOffset(100));
    EXPECT_EQ(At(popup.Surface(), 2, 5), qRgba(10, 10, 10, 255));
}

TEST(PixelTest, MeterShowsItsLeftPart) {
    SkinRig rig;
    TestPopup popup(rig.context);
    popup.SetFrames(10, AnimMode::Meter);
    popup.LoadSkinImage(rig.WriteImage("bar.png", Solid(150, 8, kGreen)));
    // The shown width is not proportional to the level. Here 9 shows no columns, 37 shows 60 of
    // the 150, and 80 already shows all of them.
    const std::vector<std::pair<int, int>> cases = {{0, 0}, {9, 0}, {37, 60}, {80, 150}, {100, 150}};
    for (const auto& [level, shown] : cases) {
        popup.RenderFrame(popup.FrameOffset(level));
        const QImage& s = popup.Surface();
        ASSERT_EQ(s.size(), QSize(150, 8));
        int opaque = 0;
        // Counts the fully opaque columns along one middle row. The check below then confirms that
        // the last of them is still the image's green, so the left part is cut, not scaled.
        for (int x = 0; x < 150; ++x) opaque += qAlpha(At(s, x, 4)) == 255 ? 1 : 0;
        EXPECT_EQ(opaque, shown) << "level " << level;
        if (shown > 0) {
            EXPECT_EQ(At(s, shown - 1, 4), kGreen);
        }
    }
}

TEST(PixelTest, BadFrameCountShowsTheWholeImage) {
    SkinRig rig;
    // A frame count of 0 or 1, 500 frames, or a meter count of 0 or 101 is not used. The full 6 ×
    // 15 strip is drawn, with its top row grey 10 and its bottom row grey 30.
    for (const auto& [count, mode] : std::vector<std::pair<int, AnimMode>>{
             {0, AnimMode::Frames}, {1, AnimMode::Frames}, {500, AnimMode::Frames},
             {0, AnimMode::Meter}, {101, AnimMode::Meter}}) {
        TestPopup popup(rig.context);
        popup.SetFrames(count, mode);
        popup.LoadSkinImage(rig.WriteImage("w.png", Strip(6, 5, 3)));
        popup.RenderFrame(popup.FrameOffset(60));
        const QImage& s = popup.Surface();
        ASSERT_EQ(s.size(), QSize(6, 15)) << count;
        EXPECT_EQ(At(s, 5, 0), qRgba(10, 10, 10, 255)) << count;
        EXPECT_EQ(At(s, 5, 14), qRgba(30, 30, 30, 255)) << count;
    }
}

// Pixels clearly darker than the white background.
int InkIn(const QImage& s, QRect area) {
    int ink = 0;
    // Clipping to the surface keeps rectangles that reach past the edge from reading outside the
    // image. QRect's right and bottom are inclusive, hence the <= loops.
    area = area.intersected(s.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) ink += qGray(At(s, x, y)) < 160 ? 1 : 0;
    return ink;
}

class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The ink thresholds rely on a known family being present. Without it the test is skipped,
        // not failed.
        if (!QFontDatabase::hasFamily("DejaVu Sans")) GTEST_SKIP() << "DejaVu Sans is not installed";
        popup.LoadSkinImage(rig.WriteImage("white.png", Solid(100, 30, kWhite)));
        popup.SetTextFont("DejaVu Sans", 12, kFontStyleRegular);
        popup.SetTextArgb(0xFF000000);
    }
    SkinRig rig;
    TestPopup popup{rig.context};
};

TEST_F(TextTest, TextIsDrawnInsideItsBox) {
    // Text placed at 5,5 must leave ink inside the box from that point and none in the top five
    // rows or the left five columns.
    popup.SetText("Vol 42", 5, 5, true);
    const QImage& s = popup.Surface();
    ASSERT_EQ(s.size(), QSize(100, 30));
    EXPECT_GT(InkIn(s, QRect(5, 5, 95, 25)), 20);
    EXPECT_EQ(InkIn(s, QRect(0, 0, 100, 5)), 0);
    EXPECT_EQ(InkIn(s, QRect(0, 0, 5, 30)), 0);
}

TEST_F(TextTest, LongTextWrapsAtTheBoxAndIsCutAtTheSurfaceEdge) {
    // One word far wider than the image: broken inside the word at x = 105,
    // so the surface's last columns carry ink and a second line starts.
    popup.SetText("WWWWWWWWWWWWWWWWWWWWWWWWWWWW", 5, 1, true);
    const QImage& s = popup.Surface();
    ASSERT_EQ(s.size(), QSize(100, 30));
    EXPECT_GT(InkIn(s, QRect(90, 1, 10, 14)), 0);
    EXPECT_GT(InkIn(s, QRect(5, 17, 95, 13)), 0);
    EXPECT_EQ(InkIn(s, QRect(0, 0, 5, 30)), 0);
}

TEST_F(TextTest, ColourAndOpacityComeFromTheArgb) {
    popup.SetTextArgb(0xFFFF0000);
    popup.SetTextFont("DejaVu Sans", 20, kFontStyleBold);
    popup.SetText("HH", 0, 0, true);
    const QImage s = popup.Surface().convertToFormat(QImage::Format_ARGB32);
    int red = 0;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) {
            const QRgb p = s.pixel(x, y);
            // Only near-pure red pixels count, so blended edge pixels mixed with the white
            // background are left out.
            if (qRed(p) == 255 && qGreen(p) < 40 && qBlue(p) < 40) ++red;
        }
    EXPECT_GT(red, 20);

    // Fully transparent text leaves the image as it was.
    popup.SetTextArgb(0x00FF0000);
    popup.SetText("HH", 0, 0, true);
    EXPECT_EQ(InkIn(popup.Surface(), QRect(0, 0, 100, 30)), 0);
    EXPECT_EQ(At(popup.Surface(), 5, 10), kWhite);
}

TEST_F(TextTest, UnknownOrEmptyFontDrawsNoTextButTheImage) {
    // Both an unknown family name and an empty one leave only the white image, with no fallback
    // font drawing text.
    for (const char* family : {"No Such Family 7f3a", ""}) {
        popup.SetTextFont(family, 12, 0);
        popup.SetText("Vol 42", 5, 5, true);
        EXPECT_EQ(InkIn(popup.Surface(), QRect(0, 0, 100, 30)), 0) << family;
        EXPECT_EQ(At(popup.Surface(), 50, 15), kWhite) << family;
    }
}

TEST_F(TextTest, DisablingTheTextKeepsTheLastRenderedSurface) {
    popup.SetText("Vol 42", 5, 5, true);
    // copy() takes a deep copy, so the comparison below cannot see later changes to the surface.
    const QImage before = popup.Surface().copy();
    // Passing false draws nothing new: the surface keeps the text from the last render until
    // RenderImage redraws the plain image.
    popup.SetText("other", 0, 0, false);
    EXPECT_EQ(popup.Surface(), before);
    popup.RenderImage();
    EXPECT_EQ(InkIn(popup.Surface(), QRect(0, 0, 100, 30)), 0);
}

TEST_F(TextTest, StyleBitsChangeTheLetters) {
    popup.SetText("Vol", 0, 0, true);
    const QImage regular = popup.Surface().copy();
    // Each style bit on its own must change at least one pixel compared with the regular
    // rendering.
    for (int style : {kFontStyleBold, kFontStyleItalic, kFontStyleUnderline, kFontStyleStrikeout}) {
        popup.SetTextFont("DejaVu Sans", 12, style);
        popup.SetText("Vol", 0, 0, true);
        EXPECT_NE(popup.Surface(), regular) << style;
    }
}

// The layer shows the surface scaled by the constant alpha, premultiplied.
void ExpectScaled(const QImage& shown, int alpha) {
    ASSERT_FALSE(shown.isNull());
    const QRgb raw = shown.convertToFormat(QImage::Format_ARGB32_Premultiplied).pixel(1, 1);
    // A tolerance of 2 absorbs rounding in premultiplication. For example, at alpha 128 red 200
    // becomes about 100, green 50 and blue 25.
    const auto near = [](int got, int want) { return std::abs(got - want) <= 2; };
    EXPECT_TRUE(near(qAlpha(raw), alpha)) << qAlpha(raw) << " vs " << alpha;
    EXPECT_TRUE(near(qRed(raw), 200 * alpha / 255)) << qRed(raw);
    EXPECT_TRUE(near(qGreen(raw), 100 * alpha / 255)) << qGreen(raw);
    EXPECT_TRUE(near(qBlue(raw), 50 * alpha / 255)) << qBlue(raw);
}

TEST(LayerPixelTest, ConstantAlphaIsAppliedToThePushedSurface) {
    SkinRig rig;
    TestPopup popup(rig.context);
    ASSERT_TRUE(popup.Create());
    popup.LoadSkinImage(rig.WriteImage("c.png", Solid(4, 4, qRgba(200, 100, 50, 255))));
    popup.RenderImage();
    for (int alpha : {0, 64, 128, 255}) {
        popup.SetAlpha(alpha);
        // Each SetAlpha pushes the surface with that alpha, and the popup's layer snapshot shows
        // it already scaled.
        EXPECT_EQ(rig.Layer().pushes.back().alpha, alpha);
        ExpectScaled(popup.Layer()->Snapshot(), alpha);
    }
}

TEST(LayerPixelTest, QtLayerShowsTheSurfaceWithTheConstantAlpha) {
    QtLayerFactory factory;
    auto layer = factory.CreateLayer({});
    QImage surface(6, 3, QImage::Format_ARGB32_Premultiplied);
    surface.fill(qRgba(200, 100, 50, 255));
    for (int alpha : {255, 128, 30}) {
        layer->Push(surface, alpha);
        // Flush is called before Snapshot so the pushed surface has reached the window before it
        // is read back.
        layer->Flush();
        const QImage shown = layer->Snapshot();
        ASSERT_EQ(shown.size(), QSize(6, 3)) << alpha;
        ExpectScaled(shown, alpha);
    }
    // Pushing a null image leaves a null snapshot.
    layer->Push(QImage(), 255);
    EXPECT_TRUE(layer->Snapshot().isNull());
}

TEST(LayerPixelTest, PushFromAWorkerThreadReachesTheWindowOnItsOwnThread) {
    QtLayerFactory factory;
    auto layer = factory.CreateLayer({});
    QImage surface(5, 5, QImage::Format_ARGB32_Premultiplied);
    surface.fill(qRgba(200, 100, 50, 255));
    std::thread worker([&] { layer->Push(surface, 128); });
    worker.join();
    // A push from another thread is queued to the layer's own thread, so nothing shows until
    // processEvents runs here.
    EXPECT_TRUE(layer->Snapshot().isNull());  // not yet: queued for this thread
    QCoreApplication::processEvents();
    const QImage shown = layer->Snapshot();
    ASSERT_EQ(shown.size(), QSize(5, 5));
    ExpectScaled(shown, 128);
}

}  // namespace
}  // namespace brev::test
