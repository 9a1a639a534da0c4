// The bitmap slider: its pixel arithmetic in both orientations, the mouse
// (press, drag with capture, release), the keys, the hover flag, and the
// picture it paints.

#include <gtest/gtest.h>

#include "tests/unit/slider/slider_rig.h"

namespace brev::test {
namespace {

// Builds the notice as the parent records it: the parent's own window, the message, the control id
// as wParam and the position as lParam. The MSG equality in the rig header compares exactly these
// four fields.
MSG Notice(const SliderRig& rig, UINT message, LPARAM position) {
    return {rig.parent.GetSafeHwnd(), message, static_cast<WPARAM>(kSliderId), position};
}

// ------------------------------------------------------------ geometry

struct GeometryCase {
    bool vertical;
    // length is the channel's extent along the travel, thumb the thumb's, and start and end the
    // margins at either end. The usable span is length - start - end - thumb, and the centre
    // starts at start + thumb / 2.
    int length, thumb, start, end;  // along the travel
    int minimum, maximum, position;
    int pixel;  // the thumb's centre
};

TEST(BitmapSliderGeometry, PositionsAndPixelsMapBothWaysWithMargins) {
    // With 200, 20, 20, 20 the span is 140 and the centre runs from 30. Position 30 gives 30 + 42
    // = 72. With 32768 of 0..65535 the offset is 140 × 32768 / 65535 ≈ 70.001, truncated to 70, so
    // the pixel is 100.
    const GeometryCase cases[] = {
        // The travel of 140 pixels from 30 to 170.
        {false, 200, 20, 20, 20, 0, 100, 0, 30},
        {false, 200, 20, 20, 20, 0, 100, 100, 170},
        {false, 200, 20, 20, 20, 0, 100, 50, 100},
        {false, 200, 20, 20, 20, 0, 100, 33, 76},  // 0.33 × 140 = 46.2, truncated
        {true, 200, 20, 20, 20, 0, 100, 30, 72},    // vertical: 30 % of the travel below the top margin
        {true, 200, 20, 20, 20, 0, 100, 100, 170},
        // Unequal margins: travel 200 - 5 - 10 - 35 = 150 from 40.
        {false, 200, 10, 35, 5, 0, 100, 0, 40},
        {false, 200, 10, 35, 5, 0, 100, 100, 190},
        {true, 200, 10, 35, 5, 0, 100, 60, 130},
        // Raw mixer units.
        {false, 200, 20, 20, 20, 0, 65535, 32768, 100},
        {false, 200, 20, 20, 20, -50, 50, 0, 100},
    };
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.vertical ? "vertical" : "horizontal") << " position " << c.position
                                        << " of " << c.minimum << ".." << c.maximum);
        SliderRig rig;
        if (c.vertical) {
            // The channel and thumb bitmaps are 40 wide here, with their length down the y axis.
            // The margins go in the second and fourth argument, against the first and third in the
            // horizontal branch.
            rig.LoadBitmaps(40, c.length, 40, c.thumb);
            rig.slider.SetVertical(TRUE);
            rig.slider.SetMargins(0, c.start, 0, c.end);
        } else {
            rig.LoadBitmaps(c.length, 40, c.thumb, 40);
            rig.slider.SetMargins(c.start, 0, c.end, 0);
        }
        rig.slider.SetRange(c.minimum, c.maximum);
        EXPECT_EQ(rig.slider.PositionToPixel(c.position), c.pixel);
        // Back from the pixel: truncation may lose at most one step of the range per pixel.
        const int back = rig.slider.PixelToPosition(c.pixel);
        // For 0..100 over 140 pixels the step is 0 + 1 = 1, so pixel 76 must map back to 32 or 33.
        // For 0..65535 it is 468 + 1 = 469.
        const int step = (c.maximum - c.minimum) / (c.length - c.start - c.end - c.thumb) + 1;
        EXPECT_LE(back, c.position);
        EXPECT_GE(back, c.position - step);
    }
}

// Each case leaves no usable mapping: a range with no width or an inverted one, or a thumb that
// fills the travel (200 - 40 - 160 = 0) or overfills it (100 - 40 - 90 = -30). Both conversions
// must then fall back to fixed answers.
TEST(BitmapSliderGeometry, EmptyRangeAndZeroSpanRestAtTheStartMargin) {
    struct Case {
        const char* what;
        int length, thumb, minimum, maximum;
    };
    const Case cases[] = {
        {"empty range", 200, 20, 0, 0},
        {"empty range off zero", 200, 20, 7, 7},
        {"range upside down", 200, 20, 10, 5},
        {"zero span", 200, 160, 0, 100},
        {"negative span", 100, 90, 0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SliderRig rig;
        rig.LoadBitmaps(c.length, 40, c.thumb, 40);
        rig.slider.SetMargins(20, 0, 20, 0);
        rig.slider.SetRange(c.minimum, c.maximum);
        rig.slider.SetPosition(3);
        // Any position, even 1000 outside the range, gives the centre at the start margin, e.g. 20
        // + 160 / 2 = 100 for the zero span.
        for (int p : {c.minimum, c.maximum, 3, 1000}) EXPECT_EQ(rig.slider.PositionToPixel(p), 20 + c.thumb / 2);
        // Pixels on, off and beyond the control all give the minimum, not 0, as the "off zero"
        // case at 7 shows.
        for (int q : {-100, 0, 50, 100, 1000}) EXPECT_EQ(rig.slider.PixelToPosition(q), c.minimum);
        // Dragging over it leaves a usable position and paints without fault.
        rig.Press(c.length / 2, 20);
        rig.MoveTo(c.length + 50, 20);
        rig.Release(c.length + 50, 20);
        // min and max are used because the inverted case has minimum 10 above maximum 5.
        EXPECT_GE(rig.slider.GetPosition(), std::min(c.minimum, c.maximum));
        EXPECT_LE(rig.slider.GetPosition(), std::max(c.minimum, c.maximum));
        // After the release the normal thumb, not the pressed one, sits at the start margin.
        EXPECT_EQ(rig.At(20 + c.thumb / 2, 20), kThumbColour);
    }
}

TEST(BitmapSliderGeometry, SetPositionClampsIntoTheRange) {
    SliderRig rig;
    rig.Horizontal();
    rig.slider.SetPosition(150);
    EXPECT_EQ(rig.slider.GetPosition(), 100);
    rig.slider.SetPosition(-3);
    EXPECT_EQ(rig.slider.GetPosition(), 0);
    // A new range does not clamp until the position is set again.
    rig.slider.SetPosition(80);
    // The old position 80 survives the narrower range. Only the next SetPosition clamps it, to 50.
    rig.slider.SetRange(0, 50);
    EXPECT_EQ(rig.slider.GetPosition(), 80);
    rig.slider.SetPosition(rig.slider.GetPosition());
    EXPECT_EQ(rig.slider.GetPosition(), 50);
}

// ------------------------------------------------------------ mouse

TEST(BitmapSliderMouse, PressOffTheThumbJumpsToThePointer) {
    SliderRig rig;
    rig.Horizontal();
    // Pixel 100 is 70 of the 140-pixel span past 30, so the position becomes 50. The press also
    // takes capture and focus.
    rig.Press(100, 20);
    EXPECT_EQ(rig.slider.GetPosition(), 50);
    EXPECT_TRUE(rig.slider.IsButtonDown());
    EXPECT_EQ(GetCapture(), rig.slider.GetSafeHwnd());
    EXPECT_EQ(GetFocus(), rig.slider.GetSafeHwnd());
    // While the button is held only CHANGING is sent; CHANGED waits for the release.
    EXPECT_EQ(rig.parent.Take(), std::vector<MSG>{Notice(rig, WM_SLIDER_POSITION_CHANGING, 50)});
    // The user sees the pressed thumb centred on the pointer.
    EXPECT_EQ(rig.At(100, 20), kThumbDownColour);
    // The 20-pixel thumb centred on 100 covers x 90 to 109. So 91 shows the pressed thumb, 88 the
    // active channel to its left and 112 the normal channel to its right.
    EXPECT_EQ(rig.At(91, 20), kThumbDownColour);
    EXPECT_EQ(rig.At(88, 20), kActiveColour);
    EXPECT_EQ(rig.At(112, 20), kNormalColour);
}

TEST(BitmapSliderMouse, PressOnTheThumbHoldsItWhereItWasTaken) {
    SliderRig rig;
    rig.Horizontal();
    // Pressing inside the thumb (x 20 to 39) keeps the position, so no notice is sent.
    rig.Press(34, 20);  // 4 pixels right of the centre at 30
    EXPECT_EQ(rig.slider.GetPosition(), 0);
    EXPECT_TRUE(rig.parent.Take().empty());
    // The 4-pixel offset from the grab is kept, so the centre goes to 48 - 4 = 44. (44 - 30) × 100
    // / 140 = 10.
    rig.MoveTo(48, 20);
    EXPECT_EQ(rig.slider.PositionToPixel(rig.slider.GetPosition()), 44);
    EXPECT_EQ(rig.slider.GetPosition(), 10);
    EXPECT_EQ(rig.parent.Take(), std::vector<MSG>{Notice(rig, WM_SLIDER_POSITION_CHANGING, 10)});
}

TEST(BitmapSliderMouse, DragWithCaptureStopsAtTheEnds) {
    SliderRig rig;
    rig.Horizontal();
    rig.slider.SetPosition(50);
    rig.Press(100, 20);
    // Drains the notices from the press so that later comparisons see only the drag's.
    rig.parent.Take();
    // Far right of the control, and below it: the capture keeps the mouse.
    rig.MoveTo(400, 90);
    EXPECT_EQ(rig.slider.GetPosition(), 100);
    EXPECT_EQ(rig.slider.PositionToPixel(100), 170);
    EXPECT_EQ(rig.parent.Take(), std::vector<MSG>{Notice(rig, WM_SLIDER_POSITION_CHANGING, 100)});
    // Further out the centre is already at the end: nothing new.
    rig.MoveTo(600, 20);
    EXPECT_TRUE(rig.parent.Take().empty());
    rig.MoveTo(-9, -9);
    EXPECT_EQ(rig.slider.GetPosition(), 0);
    // Both notices are collected together: CHANGING 0 from the move to (-9, -9), then CHANGED 0
    // from the release, which also gives up capture.
    rig.Release(-9, -9);
    EXPECT_FALSE(rig.slider.IsButtonDown());
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(rig.parent.Take(), (std::vector<MSG>{Notice(rig, WM_SLIDER_POSITION_CHANGING, 0),
                                                   Notice(rig, WM_SLIDER_POSITION_CHANGED, 0)}));
    // Released: the normal thumb again, at the start of the travel.
    EXPECT_EQ(rig.At(30, 20), kThumbColour);
}

// The same mapping on y. Y 100 gives 50, y 0 is above the top margin and clamps to 0, and y 199
// clamps to 100. The x of 35 is ignored.
TEST(BitmapSliderMouse, VerticalDragFollowsY) {
    SliderRig rig;
    rig.Vertical();
    rig.Press(20, 100);
    EXPECT_EQ(rig.slider.GetPosition(), 50);
    rig.MoveTo(20, 0);
    EXPECT_EQ(rig.slider.GetPosition(), 0);
    rig.MoveTo(35, 199);
    EXPECT_EQ(rig.slider.GetPosition(), 100);
    rig.Release(35, 199);
    EXPECT_EQ(rig.parent.Take(), (std::vector<MSG>{Notice(rig, WM_SLIDER_POSITION_CHANGING, 50),
                                                   Notice(rig, WM_SLIDER_POSITION_CHANGING, 0),
                                                   Notice(rig, WM_SLIDER_POSITION_CHANGING, 100),
                                                   Notice(rig, WM_SLIDER_POSITION_CHANGED, 100)}));
}

TEST(BitmapSliderMouse, MovesWithoutTheButtonChangeNothing) {
    SliderRig rig;
    rig.Horizontal();
    rig.slider.SetPosition(40);
    rig.parent.Take();
    // Resets the count so that only paints caused by the two moves would show.
    rig.parent.paints = 0;
    rig.MoveTo(150, 20);
    rig.MoveTo(20, 20);
    EXPECT_EQ(rig.slider.GetPosition(), 40);
    EXPECT_TRUE(rig.parent.Take().empty());
    EXPECT_EQ(rig.parent.paints, 0);
}

TEST(BitmapSliderMouse, HoverInAndOut) {
    SliderRig rig;
    rig.Horizontal();
    // The flag registered with SetHoverFlag is written through its pointer on enter and leave.
    rig.Mouse(LayerMouseEvent::Enter, 50, 20);
    EXPECT_TRUE(rig.hover);
    rig.Mouse(LayerMouseEvent::Leave, 0, 0);
    EXPECT_FALSE(rig.hover);
    // Parent point (70, 15) lies inside the control, so a plain move sets hover again without an
    // Enter event.
    rig.MoveTo(60, 10);
    EXPECT_TRUE(rig.hover);
    // Off the control onto its parent's own pixels.
    rig.input.OnMouse({LayerMouseEvent::Move, 230, 230, 0, 0, 0, 0});
    EXPECT_FALSE(rig.hover);
}

TEST(BitmapSliderMouse, ChangesRepaintTheParentOncePerBatch) {
    SliderRig rig;
    rig.Horizontal();
    rig.parent.paints = 0;
    rig.Press(100, 20);
    rig.MoveTo(120, 20);
    rig.MoveTo(140, 20);
    // Press and two moves change the position three times, yet the pump yields a single paint of
    // the parent.
    PumpPostedMessages();
    EXPECT_EQ(rig.parent.paints, 1);
    rig.MoveTo(60, 20);
    PumpPostedMessages();
    EXPECT_EQ(rig.parent.paints, 2);
}

// ------------------------------------------------------------ keys

TEST(BitmapSliderKeys, EachKeyMovesThePositionAndPostsChanged) {
    struct Case {
        UINT vk;
        int from, to;
    };
    // Page keys step by 20, End and Home jump to the maximum and minimum, and the arrows step by
    // 1. Every result is clamped to 0..100, as 95 to 100 and 0 to 0 show.
    const Case cases[] = {
        {VK_NEXT, 95, 100}, {VK_NEXT, 10, 30}, {VK_PRIOR, 10, 0},  {VK_PRIOR, 50, 30}, {VK_END, 100, 100},
        {VK_END, 3, 100},   {VK_HOME, 60, 0},  {VK_LEFT, 60, 59},  {VK_UP, 60, 59},    {VK_RIGHT, 60, 61},
        {VK_DOWN, 60, 61},  {VK_DOWN, 100, 100}, {VK_LEFT, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.vk << " from " << c.from);
        SliderRig rig;
        rig.Horizontal();
        rig.slider.SetPosition(c.from);
        rig.parent.Take();
        // The keyboard comes with a click on the control (here on the thumb).
        rig.Press(rig.slider.PositionToPixel(c.from), 20);
        rig.Release(rig.slider.PositionToPixel(c.from), 20);
        rig.parent.Take();
        rig.Key(c.vk);
        EXPECT_EQ(rig.slider.GetPosition(), c.to);
        // A key sends only CHANGED, with no CHANGING before it.
        EXPECT_EQ(rig.parent.Take(), std::vector<MSG>{Notice(rig, WM_SLIDER_POSITION_CHANGED, c.to)});
        // And the user sees the thumb there.
        EXPECT_EQ(rig.At(rig.slider.PositionToPixel(c.to), 20), kThumbColour);
    }
}

TEST(BitmapSliderKeys, OtherKeysAndTabAreLeftToTheDialog) {
    SliderRig rig;
    rig.Horizontal();
    rig.slider.SetPosition(40);
    rig.Press(rig.slider.PositionToPixel(40), 20);
    rig.Release(rig.slider.PositionToPixel(40), 20);
    rig.parent.Take();
    // Neither key is acted on: the position and the notices are unchanged.
    rig.Key('A');
    rig.Key(VK_TAB);
    EXPECT_EQ(rig.slider.GetPosition(), 40);
    EXPECT_TRUE(rig.parent.Take().empty());

    MSG tab{rig.slider.GetSafeHwnd(), WM_KEYDOWN, VK_TAB, 0};
    MSG left{rig.slider.GetSafeHwnd(), WM_KEYDOWN, VK_LEFT, 0};
    // For Tab the control answers 0, leaving Tab to the dialog. For an arrow it asks for all keys.
    EXPECT_EQ(rig.slider.SendMessage(WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(&tab)), 0);
    EXPECT_EQ(rig.slider.SendMessage(WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(&left)), DLGC_WANTALLKEYS);
}

TEST(BitmapSliderKeys, NoKeysBeforeTheControlHasTheFocus) {
    SliderRig rig;
    rig.Horizontal();
    rig.slider.SetPosition(40);
    rig.parent.Take();
    // Without a press the control never took the focus, so the key is ignored.
    rig.Key(VK_RIGHT);
    EXPECT_EQ(rig.slider.GetPosition(), 40);
    EXPECT_TRUE(rig.parent.Take().empty());
}

// ------------------------------------------------------------ picture and bitmaps

TEST(BitmapSliderPicture, HorizontalFillsActiveLeftOfTheThumb) {
    SliderRig rig;
    rig.Horizontal();
    // The centre is 20 + 10 + 25 × 140 / 100 = 65, so the thumb spans 55 to 74.
    rig.slider.SetPosition(25);  // centre 20 + 35 + 10 = 65
    const QImage picture = rig.Picture();
    // Picture is read in control coordinates, since the control sits at (10, 5) of the parent.
    const auto at = [&](int x, int y) { return picture.pixel(10 + x, 5 + y); };
    EXPECT_EQ(at(0, 20), kActiveColour);
    EXPECT_EQ(at(54, 20), kActiveColour);
    EXPECT_EQ(at(65, 20), kThumbColour);
    EXPECT_EQ(at(76, 20), kNormalColour);
    EXPECT_EQ(at(199, 39), kNormalColour);
    // The thumb's magenta corners let the channel through.
    EXPECT_EQ(at(55, 0), kActiveColour);
    EXPECT_EQ(at(74, 39), kNormalColour);
    // Outside the control the parent's own picture stays.
    EXPECT_EQ(picture.pixel(9, 20), kMagenta);
    EXPECT_EQ(picture.pixel(210, 20), kMagenta);
    EXPECT_EQ(picture.pixel(100, 45), kMagenta);
}

TEST(BitmapSliderPicture, VerticalFillsActiveAboveTheThumb) {
    SliderRig rig;
    rig.Vertical();
    // 20 + 10 + 30 × 140 / 100 = 72, so the thumb covers y 62 to 81.
    rig.slider.SetPosition(30);  // centre 72
    EXPECT_EQ(rig.At(20, 0), kActiveColour);
    EXPECT_EQ(rig.At(20, 61), kActiveColour);
    EXPECT_EQ(rig.At(20, 72), kThumbColour);
    EXPECT_EQ(rig.At(20, 83), kNormalColour);
    EXPECT_EQ(rig.At(20, 199), kNormalColour);
}

TEST(BitmapSliderPicture, MagentaInTheChannelStaysMagenta) {
    SliderRig rig;
    // Only the channels are loaded here, with no thumb, and row 0 of both is magenta.
    QImage normal = SliderRig::Solid(200, 40, kNormalColour);
    QImage active = SliderRig::Solid(200, 40, kActiveColour);
    for (int x = 0; x < 200; ++x) {
        normal.setPixel(x, 0, kMagenta);
        active.setPixel(x, 0, kMagenta);
    }
    rig.slider.SetChannelBitmaps(WriteBitmap(rig.dir, "n.bmp", normal), WriteBitmap(rig.dir, "a.bmp", active));
    rig.slider.SetPosition(50);
    EXPECT_EQ(rig.At(10, 0), kMagenta);
    EXPECT_EQ(rig.At(190, 0), kMagenta);
    EXPECT_EQ(rig.At(190, 1), kNormalColour);
}

TEST(BitmapSliderBitmaps, LoadFailuresLeaveNoChannelOrNoThumb) {
    SliderRig rig;
    const std::string good = WriteBitmap(rig.dir, "good.bmp", SliderRig::Solid(120, 30, kNormalColour));
    const std::string missing = rig.dir.file("missing.bmp");
    const std::string png = rig.dir.file("track.png");
    SliderRig::Solid(120, 30, kNormalColour).save(QString::fromStdString(png), "PNG");

    // No normal channel: no channel, the control keeps the size it was made with.
    EXPECT_EQ(rig.slider.SetChannelBitmaps(missing, good), TRUE);
    EXPECT_FALSE(rig.slider.HasChannel());
    EXPECT_EQ(rig.slider.Width(), 50);
    EXPECT_EQ(rig.slider.Height(), 20);
    // Only Windows bitmap files are read.
    EXPECT_EQ(rig.slider.SetChannelBitmaps(png, good), TRUE);
    EXPECT_FALSE(rig.slider.HasChannel());
    // No active channel: failure, and still no channel.
    EXPECT_EQ(rig.slider.SetChannelBitmaps(good, missing), FALSE);
    EXPECT_FALSE(rig.slider.HasChannel());
    // Both: the control takes the channel's size.
    EXPECT_EQ(rig.slider.SetChannelBitmaps(good, good), TRUE);
    EXPECT_TRUE(rig.slider.HasChannel());
    EXPECT_EQ(rig.slider.Width(), 120);
    EXPECT_EQ(rig.slider.Height(), 30);
    // The control keeps its top-left at (10, 5) and grows to the bitmap's 120 × 30.
    EXPECT_EQ(rig.slider.GetRect(), (RECT{10, 5, 130, 35}));

    // The same pattern as the channel: a missing pressed thumb returns TRUE, a missing normal
    // thumb FALSE, and no thumb is kept in either case.
    EXPECT_EQ(rig.slider.SetThumbBitmaps(good, missing, TRUE, RGB(255, 0, 255)), TRUE);
    EXPECT_FALSE(rig.slider.HasThumb());
    EXPECT_EQ(rig.slider.SetThumbBitmaps(missing, good, TRUE, RGB(255, 0, 255)), FALSE);
    EXPECT_FALSE(rig.slider.HasThumb());
    // Without a thumb dragging still moves the position.
    rig.slider.SetRange(0, 100);
    // With no margins and no thumb the span is the whole 120 pixels, so x 60 gives 50.
    rig.Press(60, 10);
    EXPECT_EQ(rig.slider.GetPosition(), 50);
    rig.Release(60, 10);
}

TEST(BitmapSliderBitmaps, AnOpaqueThumbCoversTheChannelWholly) {
    SliderRig rig;
    rig.Horizontal();
    const std::string thumb = WriteBitmap(rig.dir, "t.bmp", WithMagentaCorners(20, 40, kThumbColour));
    // With transparency off the magenta corners are drawn as they are.
    rig.slider.SetThumbBitmaps(thumb, thumb, FALSE, RGB(255, 0, 255));
    // At position 0 the thumb covers x 20 to 39, so (20, 0) is its top-left corner.
    EXPECT_EQ(rig.At(20, 0), kMagenta);  // the thumb's own corner, drawn as it is
    EXPECT_EQ(rig.At(30, 20), kThumbColour);
}

TEST(BitmapSliderBitmaps, DestroyingTheWindowDropsTheBitmaps) {
    SliderRig rig;
    rig.Horizontal();
    rig.slider.DestroyWindow();
    const QImage picture = rig.Picture();
    // The flags stay as they were, but nothing is left to draw.
    EXPECT_EQ(picture.pixel(10 + 30, 5 + 20), kMagenta);
}

}  // namespace
}  // namespace brev::test
