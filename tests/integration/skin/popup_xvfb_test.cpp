// A popup on a real X server: it appears where it was placed with the pixels
// of its skin, and a click on it reaches the window below it.

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <memory>

#include <gtest/gtest.h>

#include "common/ini/ini.h"
#include "common/skin/fake_popup_host.h"
#include "common/skin/skin_dialog.h"
#include "common/skin/skin_keys.h"
#include "common/skin/skin_path.h"
#include "common/skin/skin_values.h"
#include "platform/layer/qt_layer.h"
#include "platform/screen/qt_screen.h"
#include "platform/timer/qt_timer_service.h"
#include "tests/support/process/child_process.h"
#include "tests/support/process/temp_dir.h"
#include "tests/support/xserver/server_before_qt.h"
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

TEST_F(PopupOnXTest, OwnedPopupStaysAboveItsOwnerWhicheverShowsFirst) {
    // The owner's fade starting after its overlay's maps the owner last;
    // the overlay still lies on top, as an owned window does.
    CSkinDialog owner(context);
    CSkinDialog overlay(context, &owner);
    ASSERT_TRUE(owner.Create());
    ASSERT_TRUE(overlay.Create());
    auto prepare = [&](CSkinDialog& popup, const QColor& colour, int x, int y) {
        QImage image(60, 40, QImage::Format_ARGB32);
        image.fill(colour);
        const std::string path = dir.file(colour.name().mid(1).toStdString() + ".png");
        image.save(QString::fromStdString(path));
        popup.LoadSkinImage(path);
        popup.RenderImage();
        popup.SetAlpha(0);
        popup.MoveWindow(x, y, 60, 40);
        popup.SetFade(51, 255, 600);
        popup.ApplyZOrder(0);
    };
    prepare(owner, QColor(255, 0, 0), 100, 100);
    prepare(overlay, QColor(0, 255, 0), 130, 120);
    overlay.Show();
    owner.Show();
    ASSERT_TRUE(Pump([&] { return owner.IsStaying() && overlay.IsStaying(); }));
    ASSERT_TRUE(Pump([&] { return g_server->PixelAt(110, 110) == kRed; })) << "the owner never appeared";
    EXPECT_TRUE(Pump([&] { return g_server->PixelAt(140, 130) == kGreen; })) << "the owner covers its overlay";
    // A stacking call on the owner (a reload) keeps the order too.
    owner.ApplyZOrder(1);
    owner.ApplyZOrder(0);
    EXPECT_TRUE(Pump([&] { return g_server->PixelAt(140, 130) == kGreen; }));
}

TEST_F(PopupOnXTest, AMeterIsCutToEachFrameItShows) {
    // A red bar of four 30-pixel steps; each level shows the steps up to it
    // and the window below beside them, also for a level shown before.
    QImage bar(120, 80, QImage::Format_ARGB32);
    bar.fill(QColor(255, 0, 0));
    const std::string path = dir.file("bar.png");
    ASSERT_TRUE(bar.save(QString::fromStdString(path)));
    CSkinDialog meter(context);
    ASSERT_TRUE(meter.Create());
    meter.SetFrames(4, AnimMode::Meter);
    meter.LoadSkinImage(path);
    ASSERT_EQ(meter.FrameSize(), 30);
    meter.RenderFrame(30);
    meter.SetAlpha(0);
    meter.PlaceAt("Center", 0, 0);  // (340, 260)
    meter.SetFade(51, 255, 600);
    meter.ApplyZOrder(0);
    meter.Show();
    ASSERT_TRUE(Pump([&] { return meter.IsStaying(); }));
    struct Level {
        int offset;
        std::uint32_t at15, at45, at75, at105;  // screen colour that far into the bar
    };
    const Level levels[] = {
        {30, kRed, kBlue, kBlue, kBlue},
        {90, kRed, kRed, kRed, kBlue},
        {60, kRed, kRed, kBlue, kBlue},
        {30, kRed, kBlue, kBlue, kBlue},
        {120, kRed, kRed, kRed, kRed},
        {90, kRed, kRed, kRed, kBlue},
    };
    const auto shows = [&](const Level& l) {
        meter.RenderFrame(l.offset);
        const auto looks = [&] {
            return g_server->PixelAt(340 + 15, 300) == l.at15 && g_server->PixelAt(340 + 45, 300) == l.at45 &&
                   g_server->PixelAt(340 + 75, 300) == l.at75 && g_server->PixelAt(340 + 105, 300) == l.at105;
        };
        EXPECT_TRUE(Pump(looks)) << "level " << l.offset;
    };
    for (const Level& l : levels) shows(l);
    // A stacking change, then silence hides the meter and a level shows it
    // again: still cut, though the window shows anew.
    meter.ApplyZOrder(1);
    meter.ApplyZOrder(0);
    meter.RenderFrame(0);
    ASSERT_TRUE(Pump([&] { return g_server->PixelAt(340 + 15, 300) == kBlue; })) << "silence still shows the bar";
    shows({30, kRed, kBlue, kBlue, kBlue});
    shows({60, kRed, kRed, kBlue, kBlue});
}

// Every fully opaque pixel of `popup`'s surface is on the screen where the
// popup stands, except where `cover` lies over it. Returns the pixels checked.
int ExpectOpaquePixelsOnScreen(const CSkinDialog& popup, const RootImage& screenImage, const RECT& cover) {
    const QImage surface = popup.Surface().convertToFormat(QImage::Format_ARGB32);
    const RECT at = popup.GetWindowRect();
    int checked = 0;
    int wrong = 0;
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            const QRgb p = surface.pixel(x, y);
            const int sx = at.left + x;
            const int sy = at.top + y;
            if (qAlpha(p) != 255 || sx < 0 || sy < 0 || sx >= screenImage.width || sy >= screenImage.height) continue;
            if (sx >= cover.left && sx < cover.right && sy >= cover.top && sy < cover.bottom) continue;
            ++checked;
            if (screenImage.At(sx, sy) != (p & 0xFFFFFFu)) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0) << "of " << checked;
    return checked;
}

// The shipped skin's volume display, put together as the agent does: the
// background with its text in a corner, the meter over it at the skin's
// offset from the background.
TEST_F(PopupOnXTest, ShippedSkinVolumeDisplay) {
    const std::string skinPath = std::string(BREV_SKINS_FOLDER) + "/Nocturne.ini";
    if (ReadFile(skinPath).empty()) GTEST_SKIP() << "no shipped skin at " << skinPath;
    CIni skinFile(skinPath.c_str());
    using namespace skin;

    CSkinDialog back(context);
    ASSERT_TRUE(back.Create());
    back.SetFlip(skinFile.ReadString(kVolumeBack, kFlip, ""));
    back.LoadSkinImage(BuildSkinPath(skinFile, kVolumeBack, kImage));
    ASSERT_GT(back.ImageWidth(), 0);
    back.SetTextFont(skinFile.ReadString(kVolumeText, kFont, ""), skinFile.ReadInt(kVolumeText, kSize, kSizeDefault),
                     ParseStyle(skinFile.ReadString(kVolumeText, kStyle, "")));
    back.SetTextArgb(TextArgb(skinFile.ReadInt(kVolumeText, kAlpha, kTextAlphaDefault),
                              ParseColour(skinFile.ReadString(kVolumeText, kTextColor, ""))));
    back.SetText(VolumeText(skinFile.ReadString(kVolumeText, kTextFormat, ""), 42),
                 skinFile.ReadInt(kVolumeText, kPosX, 0), skinFile.ReadInt(kVolumeText, kPosY, 0), true);
    back.SetAlpha(0);
    back.PlaceAt("BottomRight", 0, 0);
    back.SetFade(51, 255, 600);
    back.ApplyZOrder(0);
    host.SetAnchorRect(back.GetWindowRect());
    EXPECT_EQ(back.GetWindowRect().right, kScreenWidth);
    EXPECT_EQ(back.GetWindowRect().bottom, kScreenHeight);

    CSkinDialog meter(context);
    ASSERT_TRUE(meter.Create());
    const auto mode = ParseAnimation(skinFile.ReadString(kVolumeMeter, kAnimation, ""));
    if (mode) meter.SetFrames(skinFile.ReadInt(kVolumeMeter, kFrames, kFramesDefault), *mode);
    meter.SetFlip(skinFile.ReadString(kVolumeMeter, kFlip, ""));
    meter.LoadSkinImage(BuildSkinPath(skinFile, kVolumeMeter, kImage));
    const RECT anchor = host.GetAnchorRect();
    meter.MoveWindow(anchor.left + skinFile.ReadInt(kVolumeMeter, kPosX, 0),
                     anchor.top + skinFile.ReadInt(kVolumeMeter, kPosY, 0), meter.ImageWidth(), meter.ImageHeight());
    meter.SetAlpha(0);
    meter.SetFade(51, 255, 600);
    meter.ApplyZOrder(0);
    meter.RenderFrame(meter.FrameOffset(42));
    ASSERT_GT(meter.ImageWidth(), 0);

    back.Show();
    meter.Show();
    ASSERT_TRUE(Pump([&] { return back.IsStaying() && meter.IsStaying(); }));
    const RECT meterRect = meter.GetWindowRect();
    std::optional<RootImage> shot;
    ASSERT_TRUE(Pump([&] {
        shot = g_server->Grab(0, 0, kScreenWidth, kScreenHeight);
        // Settled once the meter's first opaque pixel is on the screen.
        const QImage s = meter.Surface().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x)
                if (qAlpha(s.pixel(x, y)) == 255)
                    return shot && shot->At(meterRect.left + x, meterRect.top + y) == (s.pixel(x, y) & 0xFFFFFFu);
        return false;
    }));
    EXPECT_GT(ExpectOpaquePixelsOnScreen(back, *shot, meterRect), 100);
    EXPECT_GT(ExpectOpaquePixelsOnScreen(meter, *shot, RECT{}), 10);
    // Kept beside the test binary for a look by eye.
    EXPECT_TRUE(g_server->Screenshot(std::string(BREV_TEST_OUTPUT_FOLDER) + "/skin_volume_display.png"));
}

}  // namespace
}  // namespace brev::test

int main(int argc, char** argv) {
    const auto server =
        brev::test::StartServerBeforeQt(argc, argv, brev::test::kScreenWidth, brev::test::kScreenHeight);
    brev::test::g_server = server.get();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
