// Layers as layer-shell surfaces of a headless sway, in this process (on
// its own connection beside Qt's), read back with grim: a picture and its
// fade steps are the premultiplied pixels scaled by the alpha, blended over
// the desktop; a layer owned by another stays above it whichever shows
// first; a hidden layer leaves nothing; a layer stands at its desktop
// coordinates on the second of two outputs, and one following the user
// goes to the output sway has in focus, at its corner there.

#include <QCoreApplication>
#include <QEventLoop>
#include <QImage>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/layer/wayland_layer.h"
#include "tests/integration/wayland/layer_test_sway.h"
#include "tests/support/process/child_process.h"
#include "tests/support/wayland/virtual_pointer.h"

namespace brev::test {
namespace {

constexpr int kNativeX = 260;
constexpr int kNativeY = 300;

// Runs the event loop a moment at a time, waiting as the programs' loop
// does (so what the layers asked for is sent before it waits), until
// `condition` holds or ten seconds pass.
bool Settle(const std::function<bool()>& condition) {
    return WaitFor(
        [&] {
            QEventLoop loop;
            QTimer::singleShot(20, &loop, &QEventLoop::quit);
            loop.exec();
            return condition();
        },
        std::chrono::seconds(10));
}

QImage Solid(int width, int height, QRgb colour) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

// The colour sway shows at a point, as 0xRRGGBB; 0xFFFFFFFF when unread.
std::uint32_t NativeShownAt(int x, int y) {
    const QImage one = SharedSway()->Grab(x, y, 1, 1);
    return one.isNull() ? 0xFFFFFFFFu : (one.pixel(0, 0) & 0xFFFFFFu);
}

class NativeLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(SharedSway(), nullptr);
        ASSERT_TRUE(SharedSway()->started()) << SharedSway()->Log();
        factory = WaylandLayerFactory::Connect(SharedSway()->WaylandDisplay().c_str());
        ASSERT_NE(factory, nullptr) << "sway offers no layer shell";
    }
    std::unique_ptr<WaylandLayerFactory> factory;
};

// A picture of many colours and alphas, premultiplied.
QImage Gradient() {
    QImage image(64, 48, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int a = 40 + (x * 215) / 63;
            const auto premultiply = [a](int c) { return c * a / 255; };
            image.setPixel(x, y, qRgba(premultiply((x * 4) & 0xFF), premultiply((y * 5) & 0xFF),
                                       premultiply(((x + y) * 3) & 0xFF), a));
        }
    }
    return image;
}

// What a premultiplied pixel scaled by `alpha` / 255 shows over `below`.
QRgb Blended(QRgb picture, int alpha, QRgb below) {
    const auto scale = [alpha](int c) { return (c * alpha + 127) / 255; };
    const int a = scale(qAlpha(picture));
    const auto over = [a](int c, int b) { return c + (b * (255 - a) + 127) / 255; };
    return qRgb(over(scale(qRed(picture)), qRed(below)), over(scale(qGreen(picture)), qGreen(below)),
                over(scale(qBlue(picture)), qBlue(below)));
}

// How far two colours are apart in their farthest channel.
int Distance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

TEST_F(NativeLayerTest, APictureAndAFadeStepArePremultipliedPixelsScaledByTheAlpha) {
    const QImage picture = Gradient();
    const QImage below = SharedSway()->Grab(kNativeX, kNativeY, picture.width(), picture.height());
    ASSERT_FALSE(below.isNull());
    auto layer = factory->CreateLayer({});
    layer->Move(kNativeX, kNativeY);
    for (const int alpha : {255, 128, 37}) {
        SCOPED_TRACE(alpha);
        layer->Push(picture, alpha);
        int worst = 256;
        QImage shown;
        const bool matched = Settle([&] {
            shown = SharedSway()->Grab(kNativeX, kNativeY, picture.width(), picture.height());
            if (shown.isNull()) return false;
            worst = 0;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    worst = std::max(worst, Distance(shown.pixel(x, y), Blended(picture.pixel(x, y), alpha, below.pixel(x, y))));
            return worst <= 2;
        });
        if (!matched) shown.save(QString("native-fade-%1.png").arg(alpha));
        EXPECT_TRUE(matched) << "a pixel was off by " << worst;
    }
    // At alpha 0 it goes, leaving the desktop as it was.
    layer->Push(picture, 0);
    EXPECT_TRUE(Settle([&] { return SharedSway()->Grab(kNativeX, kNativeY, picture.width(), picture.height()) == below; }));
}

TEST_F(NativeLayerTest, AnOwnedLayerStaysAboveItsOwnerWhicheverShowsFirst) {
    const std::uint32_t desktop = NativeShownAt(kNativeX + 60, kNativeY + 25);
    const QImage back = Solid(200, 80, 0xFFC00000u);   // red
    const QImage meter = Solid(100, 20, 0xFF00B000u);  // green, inside it
    for (const bool ownerFirst : {true, false}) {
        SCOPED_TRACE(ownerFirst ? "the owner shown first" : "the owned layer shown first");
        auto owner = factory->CreateLayer({});
        owner->Move(kNativeX, kNativeY);
        LayerOptions options;
        options.owner = owner.get();
        auto owned = factory->CreateLayer(options);
        owned->Move(kNativeX + 50, kNativeY + 20);
        if (ownerFirst) {
            owner->Push(back, 255);
            ASSERT_TRUE(Settle([&] { return NativeShownAt(kNativeX + 10, kNativeY + 10) == 0xC00000u; }));
            owned->Push(meter, 255);
        } else {
            owned->Push(meter, 255);
            owner->Push(back, 255);
        }
        EXPECT_TRUE(Settle([&] {
            return NativeShownAt(kNativeX + 60, kNativeY + 25) == 0x00B000u &&
                   NativeShownAt(kNativeX + 10, kNativeY + 10) == 0xC00000u;
        })) << "the owned layer is not above its owner: " << std::hex << NativeShownAt(kNativeX + 60, kNativeY + 25);
        // The owner moves: what it owns keeps its own place.
        owner->Move(kNativeX + 20, kNativeY);
        owner->Push(back, 200);
        EXPECT_TRUE(Settle([&] { return NativeShownAt(kNativeX + 60, kNativeY + 25) == 0x00B000u; }));
        // Hidden at alpha 0: nothing of either stays.
        owned->Push(meter, 0);
        owner->Push(back, 0);
        EXPECT_TRUE(Settle([&] {
            return NativeShownAt(kNativeX + 60, kNativeY + 25) == desktop &&
                   NativeShownAt(kNativeX + 30, kNativeY + 10) == desktop;
        })) << "something stayed";
    }
}

TEST_F(NativeLayerTest, OnTwoOutputsALayerStandsAtItsCoordinatesOrFollowsTheFocusedOutput) {
    std::string second;
    for (const auto& o : SharedSway()->Outputs())
        if (o.name != "HEADLESS-1") second = o.name;
    if (second.empty()) second = SharedSway()->CreateOutput(800, 600);
    ASSERT_FALSE(second.empty()) << SharedSway()->Log();
    SwayServer::Output right;
    for (const auto& o : SharedSway()->Outputs())
        if (o.name == second) right = o;
    ASSERT_EQ(right.width, 800);
    // The layers' connection hears of the new output.
    auto probe = factory->CreateLayer({});
    const QImage blue = Solid(120, 60, 0xFF2040C0u);
    // At desktop coordinates on the second output.
    const int x = right.x + right.width - 150;
    const int y = right.y + right.height - 90;
    probe->Move(x, y);
    probe->Push(blue, 255);
    EXPECT_TRUE(Settle([&] {
        return NativeShownAt(x + 1, y + 1) == 0x2040C0u && NativeShownAt(x + 118, y + 58) == 0x2040C0u &&
               NativeShownAt(x - 1, y - 1) != 0x2040C0u;
    })) << "not at its coordinates on " << second;
    probe->Push(blue, 0);

    // Following the user: placed at the primary output's bottom-right
    // corner, it shows at the corner of the output in focus.
    auto follower = factory->CreateLayer({});
    follower->SetFollowsUser(true);
    follower->Move(1024 - 120, 768 - 60);
    ASSERT_EQ(SharedSway()->Swaymsg({"focus", "output", second}), 0);
    follower->Push(blue, 255);
    const int cornerX = right.x + right.width - 120;
    const int cornerY = right.y + right.height - 60;
    EXPECT_TRUE(Settle([&] {
        return NativeShownAt(cornerX, cornerY) == 0x2040C0u && NativeShownAt(right.x + right.width - 1, right.y + right.height - 1) == 0x2040C0u &&
               NativeShownAt(1024 - 60, 768 - 30) != 0x2040C0u;
    })) << "not at the corner of " << second;
    follower->Push(blue, 0);
    ASSERT_TRUE(Settle([&] { return NativeShownAt(cornerX + 10, cornerY + 10) != 0x2040C0u; }));
    // Shown again after the focus went back: on the first output.
    ASSERT_EQ(SharedSway()->Swaymsg({"focus", "output", "HEADLESS-1"}), 0);
    follower->Push(blue, 255);
    EXPECT_TRUE(Settle([&] {
        return NativeShownAt(1024 - 60, 768 - 30) == 0x2040C0u && NativeShownAt(cornerX + 10, cornerY + 10) != 0x2040C0u;
    })) << "it did not follow the focus back";
    follower->Push(blue, 0);
    Settle([] { return true; });
}

// The keyboard taken comes to the layer (sway gives a surface of the
// overlay layer asking for it the keyboard exclusively) and goes when it is
// given back.
TEST_F(NativeLayerTest, TheKeyboardTakenComesToTheLayerUntilItIsGivenBack) {
    auto layer = factory->CreateLayer({});
    layer->Move(kNativeX, kNativeY);
    std::vector<UINT> keys;
    layer->SetKeyHandler([&](const LayerKeyEvent& e) { keys.push_back(e.vk); });
    EXPECT_EQ(layer->TakeKeyboard(), FALSE) << "taken while not on the screen";
    layer->Push(Solid(200, 80, 0xFF3060C0u), 255);
    ASSERT_TRUE(Settle([&] { return NativeShownAt(kNativeX + 10, kNativeY + 10) == 0x3060C0u; }));
    ASSERT_EQ(layer->TakeKeyboard(), TRUE);
    // wtype's keyboard exists while it runs, and reaches the layer once
    // this program has heard of it: the loop runs meanwhile, and the keys
    // go again, a moment apart, until they have come.
    ChildProcess typing;
    const std::vector<UINT> typed{0x1B, VK_LEFT, 'A'};
    EXPECT_TRUE(Settle([&] {
        if (!typing.started() || !typing.IsRunning())
            typing = SharedSway()->Spawn({"wtype", "-s", "150", "-k", "Escape", "-k", "Left", "-k", "a"});
        return keys.size() >= 3 && std::vector<UINT>(keys.end() - 3, keys.end()) == typed;
    })) << "the keys did not come: " << keys.size();
    typing.Wait();
    layer->ReleaseKeyboard();
    Settle([] { return true; });
    keys.clear();
    // The same keys typed with the loop running do not come any more.
    typing = SharedSway()->Spawn({"wtype", "-s", "150", "-k", "Escape", "-k", "Left", "-k", "a"});
    Settle([&] { return !typing.IsRunning(); });
    Settle([] { return true; });
    EXPECT_TRUE(keys.empty()) << "keys still came after the keyboard was given back";
    layer->Push(Solid(200, 80, 0xFF3060C0u), 0);
    Settle([] { return true; });
}

// A pointer of the test's own over the layout sway has now.
std::unique_ptr<VirtualPointer> PointerOnLayout() {
    int width = 0;
    int height = 0;
    for (const auto& o : SharedSway()->Outputs()) {
        width = std::max(width, o.x + o.width);
        height = std::max(height, o.y + o.height);
    }
    return std::make_unique<VirtualPointer>(SharedSway()->WaylandDisplay(), width, height);
}

// The pointer over a layer that takes the mouse: it enters, moves, presses
// and releases, turns the wheel and leaves, at points of the layer's own
// and of the screen; a click-through layer lets it pass to what lies
// below; a layer with controls takes it only over the pixels it draws.
TEST_F(NativeLayerTest, ThePointerReachesTheLayersThatTakeItWhereTheyTakeIt) {
    auto pointer = PointerOnLayout();
    ASSERT_TRUE(pointer->ready()) << "no virtual pointer";
    ASSERT_TRUE(pointer->MoveTo(5, 5));
    std::vector<LayerMouseEvent> seen;
    const auto record = [&seen](const LayerMouseEvent& e) { seen.push_back(e); };
    LayerOptions mouse;
    mouse.input = LayerInput::Mouse;
    auto below = factory->CreateLayer(mouse);
    below->SetMouseHandler(record);
    below->Move(kNativeX, kNativeY);
    below->Push(Solid(200, 80, 0xFF804020u), 255);
    // Click-through, over the right half of the one below.
    auto glass = factory->CreateLayer({});
    std::vector<LayerMouseEvent> glassSeen;
    glass->SetMouseHandler([&](const LayerMouseEvent& e) { glassSeen.push_back(e); });
    glass->Move(kNativeX + 100, kNativeY);
    glass->Push(Solid(100, 80, 0x80204080u), 255);
    ASSERT_TRUE(Settle([&] { return NativeShownAt(kNativeX + 10, kNativeY + 10) == 0x804020u; }));
    const auto last = [&](LayerMouseEvent::Kind kind) {
        return Settle([&] { return !seen.empty() && seen.back().kind == kind; });
    };
    ASSERT_TRUE(pointer->MoveTo(kNativeX + 20, kNativeY + 30));
    EXPECT_TRUE(last(LayerMouseEvent::Enter));
    ASSERT_TRUE(pointer->MoveTo(kNativeX + 150, kNativeY + 40));  // under the glass
    ASSERT_TRUE(last(LayerMouseEvent::Move));
    EXPECT_EQ(seen.back().x, 150);
    EXPECT_EQ(seen.back().y, 40);
    EXPECT_EQ(seen.back().screenX, kNativeX + 150);
    EXPECT_EQ(seen.back().screenY, kNativeY + 40);
    ASSERT_TRUE(pointer->Press());
    ASSERT_TRUE(last(LayerMouseEvent::Press));
    EXPECT_EQ(seen.back().button, 1);
    ASSERT_TRUE(pointer->Release());
    ASSERT_TRUE(last(LayerMouseEvent::Release));
    ASSERT_TRUE(pointer->Wheel(1));
    ASSERT_TRUE(last(LayerMouseEvent::Wheel));
    EXPECT_EQ(seen.back().wheel, 120);
    ASSERT_TRUE(pointer->MoveTo(kNativeX + 250, kNativeY + 40));
    EXPECT_TRUE(last(LayerMouseEvent::Leave));
    EXPECT_TRUE(glassSeen.empty()) << "a click-through layer took the pointer";

    // Controls: a picture clear on its left half.
    LayerOptions controls;
    controls.input = LayerInput::Controls;
    auto slider = factory->CreateLayer(controls);
    std::vector<LayerMouseEvent> sliderSeen;
    slider->SetMouseHandler([&](const LayerMouseEvent& e) { sliderSeen.push_back(e); });
    QImage half = Solid(100, 40, 0u);
    for (int y = 0; y < 40; ++y)
        for (int x = 50; x < 100; ++x) half.setPixel(x, y, 0xFF20A020u);
    slider->Move(kNativeX, kNativeY + 200);
    slider->Push(half, 255);
    ASSERT_TRUE(Settle([&] { return NativeShownAt(kNativeX + 70, kNativeY + 210) == 0x20A020u; }));
    ASSERT_TRUE(pointer->MoveTo(kNativeX + 20, kNativeY + 210));  // over its clear half
    Settle([] { return true; });
    EXPECT_TRUE(sliderSeen.empty()) << "the clear half took the pointer";
    ASSERT_TRUE(pointer->MoveTo(kNativeX + 70, kNativeY + 215));
    EXPECT_TRUE(Settle([&] { return !sliderSeen.empty() && sliderSeen.front().kind == LayerMouseEvent::Enter; }));
    ASSERT_TRUE(pointer->MoveTo(5, 5));
    for (auto* l : {below.get(), glass.get(), slider.get()}) l->Push(Solid(1, 1, 0u), 0);
    Settle([] { return true; });
}

}  // namespace
}  // namespace brev::test
