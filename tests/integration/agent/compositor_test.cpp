// The volume popup on a desktop with a compositing manager (xcompmgr) and on
// one without. A test skin's background is opaque red on its left half and
// half-transparent blue on its right; the popup's constant alpha is 128.
// Composited, both halves blend with what lies beneath. Without a
// compositor X shows the pixels as they are: the window is cut to the
// picture's visible pixels and nothing is blended.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <cstdlib>
#include <string>
#include <thread>

#include "tests/support/agent/agent_session.h"

namespace brev::test {

namespace {

constexpr int kWidth = 80;
constexpr int kHeight = 40;
constexpr int kAlpha = 128;        // the popup's constant alpha
constexpr int kBlueAlpha = 128;    // the right half's own alpha

struct CompositorTest : ::testing::Test {
    AgentSession s;
    std::unique_ptr<ChildProcess> compositor;

    void SetUp() override {
        ASSERT_TRUE(s.Ready()) << "private X or sound server did not start";
        const std::string skins = s.OwnSkinsFolder();
        QImage back(kWidth, kHeight, QImage::Format_ARGB32);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                back.setPixel(x, y, x < kWidth / 2 ? qRgba(255, 0, 0, 255) : qRgba(0, 0, 255, kBlueAlpha));
        ASSERT_TRUE(back.save(QString::fromStdString(skins + "/Halves.png")));
        WriteFile(skins + "/Halves.ini", "[Volume_Back]\nImage=Halves.png\n");
        s.WriteSettings("[Settings]\nSkinName=Halves.ini\nPosition=TopLeft\nAlpha=" + std::to_string(kAlpha) +
                        "\nShowTime=20\n");
    }

    bool StartCompositor() {
        compositor = std::make_unique<ChildProcess>(std::vector<std::string>{"xcompmgr", "-n"},
                                                    std::map<std::string, std::string>{{"DISPLAY", s.x.display()}});
        // xcompmgr names the window with which it owns _NET_WM_CM_S0.
        return WaitFor([&] {
            std::string out;
            RunProgram({"xwininfo", "-display", s.x.display(), "-root", "-children"}, {}, &out);
            return out.find("\"xcompmgr\"") != std::string::npos;
        });
    }

    // The colour at a point of the popup's half, read once the popup has
    // stood still at its full alpha (two equal reads 300 ms apart).
    QColor Settled(int x, int y) const {
        QRgb last = 0;
        bool have = false;
        for (int i = 0; i < 40; ++i) {
            const QImage now = s.ScreenRegion(x, y, 1, 1);
            if (!now.isNull()) {
                const QRgb px = now.pixel(0, 0);
                if (have && px == last) return QColor::fromRgb(px);
                last = px;
                have = true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        return {};
    }
};

bool Near(const QColor& c, int r, int g, int b, int tolerance = 6) {
    return std::abs(c.red() - r) <= tolerance && std::abs(c.green() - g) <= tolerance &&
           std::abs(c.blue() - b) <= tolerance;
}

std::string Text(const QColor& c) {
    return "(" + std::to_string(c.red()) + "," + std::to_string(c.green()) + "," + std::to_string(c.blue()) + ")";
}

// dst = src × a + beneath × (1 − a), per channel, src premultiplied by its own alpha.
int Blend(int src, int srcAlpha, int beneath) {
    const double a = kAlpha / 255.0 * srcAlpha / 255.0;
    return static_cast<int>(src * a + beneath * (1.0 - a) + 0.5);
}

TEST_F(CompositorTest, ComposedTheHalfTransparentPopupBlendsWithTheDesktop) {
    ASSERT_TRUE(StartCompositor()) << "xcompmgr did not start";
    const QImage before = s.ScreenRegion(10, 20, 1, 1);
    ASSERT_FALSE(before.isNull());
    ASSERT_TRUE(s.StartAgent()) << ReadFile(s.install.file("brev.log"));
    ASSERT_TRUE(WaitFor([&] { return s.ScreenRegion(10, 20, 1, 1).pixel(0, 0) != before.pixel(0, 0); },
                        std::chrono::seconds(10)))
        << "the popup never showed";
    // What the compositor paints beneath every window, read away from the popup.
    const QColor beneath = Settled(200, 200);
    ASSERT_TRUE(beneath.isValid());
    const QColor red = Settled(10, 20);
    const QColor blue = Settled(kWidth - 10, 20);
    s.x.Screenshot(std::string(BREV_TEST_OUTPUT_FOLDER) + "/compositor_popup.png");
    EXPECT_TRUE(Near(red, Blend(255, 255, beneath.red()), Blend(0, 255, beneath.green()),
                     Blend(0, 255, beneath.blue())))
        << "opaque half " << Text(red) << " over " << Text(beneath);
    EXPECT_TRUE(Near(blue, Blend(0, kBlueAlpha, beneath.red()), Blend(0, kBlueAlpha, beneath.green()),
                     Blend(255, kBlueAlpha, beneath.blue())))
        << "half-transparent half " << Text(blue) << " over " << Text(beneath);
}

TEST_F(CompositorTest, WithoutACompositorNothingIsBlended) {
    ASSERT_TRUE(RunProgram({"xsetroot", "-display", s.x.display(), "-solid", "#00ff00"}) == 0);
    ASSERT_TRUE(s.StartAgent()) << ReadFile(s.install.file("brev.log"));
    ASSERT_TRUE(WaitFor([&] { return Near(QColor::fromRgb(s.ScreenRegion(10, 20, 1, 1).pixel(0, 0)), 128, 0, 0); },
                        std::chrono::seconds(10)))
        << "the opaque half never showed as its colour at the popup's alpha, unblended";
    s.x.Screenshot(std::string(BREV_TEST_OUTPUT_FOLDER) + "/no_compositor_popup.png");
    // The half-transparent half is cut into the pixels X shows and those
    // it leaves to the desktop; none of them is a blend of both.
    const QImage half = s.ScreenRegion(kWidth / 2 + 2, 2, kWidth / 2 - 4, kHeight - 4);
    ASSERT_FALSE(half.isNull());
    int shown = 0, desktop = 0;
    for (int y = 0; y < half.height(); ++y) {
        for (int x = 0; x < half.width(); ++x) {
            const QColor c = QColor::fromRgb(half.pixel(x, y));
            if (Near(c, 0, 255, 0)) ++desktop;
            else if (Near(c, 0, 0, 255 * kAlpha / 255 * kBlueAlpha / 255)) ++shown;
            else ADD_FAILURE() << "a blended pixel " << Text(c) << " at " << x << "," << y;
        }
    }
    EXPECT_GT(shown, 0);
}

}  // namespace
}  // namespace brev::test
