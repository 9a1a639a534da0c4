// Layers as unmanaged X windows on a headless sway's XWayland, in this
// process, read back with grim: sway draws unmanaged windows in the order
// they were mapped, whatever X's stacking says, and a layer owned by
// another (a volume meter over its background) must stay above it
// whichever of the two is mapped first; a hidden layer leaves nothing.

#include <QApplication>
#include <QImage>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/layer/qt_layer.h"
#include "tests/support/process/child_process.h"
#include "tests/integration/wayland/layer_test_sway.h"
#include "tests/support/wayland/sway_server.h"

namespace brev::test {
namespace {

SwayServer* g_sway = nullptr;

constexpr int kX = 200;
constexpr int kY = 150;

QImage Filled(int width, int height, QRgb colour) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

bool Pump(const std::function<bool()>& condition) {
    return WaitFor(
        [&] {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            return condition();
        },
        std::chrono::seconds(10));
}

// The colour sway shows at a point, as 0xRRGGBB; 0xFFFFFFFF when unread.
std::uint32_t ShownAt(int x, int y) {
    const QImage one = g_sway->Grab(x, y, 1, 1);
    return one.isNull() ? 0xFFFFFFFFu : (one.pixel(0, 0) & 0xFFFFFFu);
}

class XWaylandLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(g_sway, nullptr);
        ASSERT_TRUE(g_sway->started()) << g_sway->Log();
        ASSERT_FALSE(g_sway->XDisplay().empty());
        desktop = ShownAt(kX + 50, kY + 20);
    }
    QtLayerFactory factory;
    std::uint32_t desktop = 0;
};

TEST_F(XWaylandLayerTest, AnOwnedLayerStaysAboveItsOwnerWhicheverIsMappedFirst) {
    const QImage back = Filled(200, 80, 0xFFC00000u);   // red
    const QImage meter = Filled(100, 20, 0xFF00B000u);  // green, inside it
    for (const bool ownerFirst : {true, false}) {
        SCOPED_TRACE(ownerFirst ? "the owner mapped first" : "the owned layer mapped first");
        auto owner = factory.CreateLayer({});
        owner->Move(kX, kY);
        LayerOptions options;
        options.owner = owner.get();
        auto owned = factory.CreateLayer(options);
        owned->Move(kX + 50, kY + 20);
        if (ownerFirst) {
            owner->Push(back, 255);
            ASSERT_TRUE(Pump([&] { return ShownAt(kX + 10, kY + 10) == 0xC00000u; }));
            owned->Push(meter, 255);
        } else {
            owned->Push(meter, 255);
            ASSERT_TRUE(Pump([&] { return ShownAt(kX + 60, kY + 25) == 0x00B000u; }));
            owner->Push(back, 255);
            ASSERT_TRUE(Pump([&] { return ShownAt(kX + 10, kY + 10) == 0xC00000u; }));
        }
        // Fade steps of the owner change nothing of the stacking.
        owner->Push(back, 200);
        owner->Push(back, 255);
        EXPECT_TRUE(Pump([&] { return ShownAt(kX + 60, kY + 25) == 0x00B000u; }))
            << "the owned layer is not above its owner: " << std::hex << ShownAt(kX + 60, kY + 25);
        // Hidden at alpha 0: nothing of either stays.
        owned->Push(meter, 0);
        owner->Push(back, 0);
        EXPECT_TRUE(Pump([&] { return ShownAt(kX + 60, kY + 25) == desktop && ShownAt(kX + 10, kY + 10) == desktop; }))
            << "something stayed";
    }
}

TEST_F(XWaylandLayerTest, TheKeyboardTakenComesToTheLayer) {
    auto layer = factory.CreateLayer({});
    layer->Move(kX, kY);
    std::vector<UINT> keys;
    layer->SetKeyHandler([&](const LayerKeyEvent& e) { keys.push_back(e.vk); });
    layer->Push(Filled(200, 80, 0xFF3060C0u), 255);
    ASSERT_TRUE(Pump([&] { return ShownAt(kX + 10, kY + 10) == 0x3060C0u; }));
    bool taken = false;
    EXPECT_TRUE(Pump([&] {
        taken = layer->TakeKeyboard() == TRUE || taken;
        if (taken) g_sway->Run({"wtype", "-s", "100", "-k", "Escape"});
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return !keys.empty();
    })) << (taken ? "taken, but no key came" : "the keyboard was never taken");
    layer->ReleaseKeyboard();
}

}  // namespace
}  // namespace brev::test

int main(int argc, char** argv) {
    bool listing = false;
    for (int i = 1; i < argc; ++i) listing = listing || std::strncmp(argv[i], "--gtest_list_tests", 18) == 0;
    std::unique_ptr<brev::test::SwayServer> sway;
    if (!listing) {
        sway = std::make_unique<brev::test::SwayServer>(brev::test::SwayOptions{1024, 768, true});
        brev::test::g_sway = sway.get();
        brev::test::SharedSway() = sway.get();
    }
    // Qt on the compositor's X server, as the programs are where there is
    // no layer shell.
    if (sway && sway->started()) {
        ::setenv("DISPLAY", sway->XDisplay().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    } else {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    ::unsetenv("WAYLAND_DISPLAY");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
