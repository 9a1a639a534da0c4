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

}  // namespace
}  // namespace brev::test
