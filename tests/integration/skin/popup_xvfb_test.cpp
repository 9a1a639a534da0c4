// A popup on a real X server: it appears where it was placed with the pixels
// of its skin, and a click on it reaches the window below it.

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <cstdlib>
#include <cstring>
#include <memory>

#include <gtest/gtest.h>

#include "common/skin/fake_popup_host.h"
#include "common/skin/skin_dialog.h"
#include "platform/layer/qt_layer.h"
#include "platform/screen/qt_screen.h"
#include "platform/timer/qt_timer_service.h"
#include "tests/support/process/child_process.h"
#include "tests/support/process/temp_dir.h"
#include "tests/support/xserver/xvfb_server.h"

namespace brev::test {
namespace {

XvfbServer* g_server = nullptr;

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kBlue = 0x0000FF;

// An ordinary window that remembers where it was clicked.
class ClickTarget final : public QWidget {
public:
    ClickTarget() {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        setGeometry(300, 220, 200, 160);
    }
    int clicks = 0;
    QPoint lastClick;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(0, 0, 255));
    }
    void mousePressEvent(QMouseEvent* e) override {
        ++clicks;
        lastClick = e->position().toPoint();
    }
};

// A popup that takes the mouse, to show the difference.
class MousePopup final : public CSkinDialog {
public:
    explicit MousePopup(const SkinContext& context) : CSkinDialog(context, nullptr, SkinVariant::Meters()) {}
    int presses = 0;

protected:
    void OnHandleCreated() override {
        CSkinDialog::OnHandleCreated();
        if (Layer()) Layer()->SetMouseHandler([this](const LayerMouseEvent& e) {
            if (e.kind == LayerMouseEvent::Press) ++presses;
        });
    }
};

bool Pump(const std::function<bool()>& condition) {
    return WaitFor([&] {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return condition();
    });
}

class PopupOnXTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(g_server, nullptr);
        ASSERT_TRUE(g_server->started()) << "Xvfb did not start";
        below = std::make_unique<ClickTarget>();
        below->show();
        ASSERT_TRUE(Pump([&] { return g_server->PixelAt(310, 230) == kBlue; })) << "the window below never showed";
    }

    // A 120 × 80 red picture with a green square in its top-left corner and
    // a clear one in its bottom-right corner.
    std::string WriteSkinImage() const {
        QImage image(120, 80, QImage::Format_ARGB32);
        image.fill(QColor(255, 0, 0));
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                image.setPixel(x, y, qRgb(0, 255, 0));
                image.setPixel(100 + x, 60 + y, qRgba(0, 0, 0, 0));
            }
        const std::string path = dir.file("popup.png");
        image.save(QString::fromStdString(path));
        return path;
    }

    void ShowAtCentre(CSkinDialog& popup) {
        ASSERT_TRUE(popup.Create());
        popup.LoadSkinImage(WriteSkinImage());
        popup.RenderImage();
        popup.SetAlpha(0);
        popup.PlaceAt("Center", 0, 0);
        popup.SetFade(51, 255, 600);  // a minute's stay: the test ends it
        popup.ApplyZOrder(0);
        popup.Show();
        ASSERT_TRUE(Pump([&] { return popup.IsStaying(); }));
    }

    TempDir dir;
    QtTimerService timers;
    FakePopupHost host;
    QtLayerFactory layers;
    QtScreen screen;
    SkinContext context{timers, host, layers, screen};
    std::unique_ptr<ClickTarget> below;
};

TEST_F(PopupOnXTest, PopupShowsItsPixelsWhereItWasPlacedAndClicksPassThrough) {
    // No panel on this server: the work area is the screen, the panel empty.
    EXPECT_EQ(screen.DesktopRect(), (RECT{0, 0, kScreenWidth, kScreenHeight}));
    EXPECT_EQ(screen.WorkArea(), screen.DesktopRect());
    EXPECT_TRUE(IsRectEmpty(screen.PanelRect()));
    CSkinDialog popup(context);
    ShowAtCentre(popup);
    // Centre of 800 × 600 for 120 × 80: (340, 260).
    EXPECT_EQ(popup.X(), 340);
    EXPECT_EQ(popup.Y(), 260);
    ASSERT_TRUE(Pump([&] { return g_server->PixelAt(400, 300) == kRed; })) << "the popup never appeared";

    const auto shot = g_server->Grab(330, 250, 140, 100);
    ASSERT_TRUE(shot.has_value());
    EXPECT_EQ(shot->At(10 + 5, 10 + 5), kGreen);          // its top-left square
    EXPECT_EQ(shot->At(10 + 25, 10 + 5), kRed);           // beside the square
    EXPECT_EQ(shot->At(10 + 99, 10 + 79), kRed);          // beside the clear corner
    EXPECT_EQ(shot->At(10 + 110, 10 + 70), kBlue);        // the clear corner shows what is below
    EXPECT_EQ(shot->At(9, 10 + 40), kBlue);               // just left of it: the window below
    EXPECT_EQ(shot->At(10 + 60, 10 + 80), kBlue);         // just below it
    const std::string png = dir.file("screen.png");
    EXPECT_TRUE(g_server->Screenshot(png));
    EXPECT_GT(ReadFile(png).size(), 100u);

    // Click in the middle of the popup: the window below gets it.
    ASSERT_EQ(RunProgram({"xdotool", "mousemove", "400", "300", "click", "1"}, {{"DISPLAY", g_server->display()}}), 0);
    ASSERT_TRUE(Pump([&] { return below->clicks > 0; })) << "the click did not pass through the popup";
    EXPECT_EQ(below->lastClick, QPoint(100, 80));
}

TEST_F(PopupOnXTest, MouseLayerKeepsTheClickItself) {
    MousePopup popup(context);
    ShowAtCentre(popup);
    ASSERT_TRUE(Pump([&] { return g_server->PixelAt(400, 300) == kRed; }));
    ASSERT_EQ(RunProgram({"xdotool", "mousemove", "410", "310", "click", "1"}, {{"DISPLAY", g_server->display()}}), 0);
    ASSERT_TRUE(Pump([&] { return popup.presses > 0; })) << "the mouse popup never saw the click";
    EXPECT_EQ(below->clicks, 0);
}

TEST_F(PopupOnXTest, FadedOutPopupLeavesTheScreenAsItWas) {
    CSkinDialog popup(context);
    ShowAtCentre(popup);
    ASSERT_TRUE(Pump([&] { return g_server->PixelAt(400, 300) == kRed; }));
    popup.SetFade(51, 255, 1);  // end the stay at its next tick
    ASSERT_TRUE(Pump([&] { return popup.IsIdle(); }));
    EXPECT_EQ(popup.Alpha(), 0);
    EXPECT_EQ(host.trims, 1);
    // At alpha 0 nothing of the popup is painted over the window below.
    ASSERT_TRUE(Pump([&] { return g_server->PixelAt(400, 300) == kBlue; }));
}

}  // namespace
}  // namespace brev::test

// The X server must exist before the application connects to it. Listing the
// tests (at build time) needs no server.
int main(int argc, char** argv) {
    bool listing = false;
    for (int i = 1; i < argc; ++i) listing = listing || std::strncmp(argv[i], "--gtest_list_tests", 18) == 0;
    std::unique_ptr<brev::test::XvfbServer> server;
    if (listing) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    } else {
        server = std::make_unique<brev::test::XvfbServer>(brev::test::kScreenWidth, brev::test::kScreenHeight);
        if (server->started()) {
            ::setenv("DISPLAY", server->display().c_str(), 1);
            ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        } else {
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        }
        brev::test::g_server = server.get();
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
