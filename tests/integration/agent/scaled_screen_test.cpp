// The agent on a desktop Qt scales by 2 (an X screen of 2560 × 1600 with
// QT_SCALE_FACTOR=2, as a desktop of Xft.dpi 192 has it): the Nocturne volume
// popup covers twice its logical rectangle at twice its place, shows the
// skin's @2x pictures pixel for pixel, and its text is drawn at the screen's
// resolution and reads right (the unit tests show it is not the 1x text
// doubled).

#include <QImage>

#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/agent/agent_session.h"

namespace brev::test {
namespace {

constexpr int kScaledWidth = 2560;
constexpr int kScaledHeight = 1600;
constexpr int kRatio = 2;
// The popup at BottomRight of the 1280 × 800 logical screen, in device pixels.
constexpr int kPopupLeft = kScaledWidth - NocturneVolume::kWidth * kRatio;
constexpr int kPopupTop = kScaledHeight - NocturneVolume::kHeight * kRatio;
constexpr int kPopupWidth = NocturneVolume::kWidth * kRatio;
constexpr int kPopupHeight = NocturneVolume::kHeight * kRatio;
// Where the shipped Nocturne skin puts its volume bar and peak line (logical).
constexpr int kBarLeft = 78;
constexpr int kBarTop = 44;
constexpr int kBarWidth = 200;
constexpr int kBarHeight = 20;
constexpr int kPeakTop = 67;
constexpr int kPeakHeight = 4;

// A picture's pixel (unpremultiplied) as X shows a popup without a
// compositor: the window is cut to the pixels of alpha 128 and more, which
// show over black (premultiplied, unblended); the black root elsewhere.
QRgb OnScreen(QRgb argb) {
    const int a = qAlpha(argb);
    if (a < 128) return qRgb(0, 0, 0);
    return qRgb(qRed(argb) * a / 255, qGreen(argb) * a / 255, qBlue(argb) * a / 255);
}

bool Within(QRgb a, QRgb b, int tolerance) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

struct ScaledScreenTest : ::testing::Test {
    AgentSession s{kScaledWidth, kScaledHeight, {{"QT_SCALE_FACTOR", "2"}}};
    void SetUp() override { ASSERT_TRUE(s.Ready()) << "private X or sound server did not start"; }

    [[nodiscard]] QImage Popup() const { return s.ScreenRegion(kPopupLeft, kPopupTop, kPopupWidth, kPopupHeight); }

    // The popup's pixels that differ from the @2x back picture on screen by
    // more than 2, away from the text line and the bar (logical rectangles
    // doubled, with a pixel's margin for their glow).
    [[nodiscard]] int WrongBackPixels(std::string* first) const {
        const QImage screen = Popup();
        const QImage back = AgentSession::SkinPicture("Nocturne/volume_back@2x.png");
        if (screen.isNull() || back.size() != screen.size()) return -1;
        const QRect text(NocturneVolume::kTextLeft * kRatio - 2, NocturneVolume::kTextTop * kRatio - 2,
                         NocturneVolume::kTextWidth * kRatio + 4, NocturneVolume::kTextHeight * kRatio + 4);
        const QRect bar((kBarLeft - 8) * kRatio, (kBarTop - 8) * kRatio, (kBarWidth + 16) * kRatio,
                        (kPeakTop + kPeakHeight - kBarTop + 16) * kRatio);
        int wrong = 0;
        for (int y = 0; y < screen.height(); ++y)
            for (int x = 0; x < screen.width(); ++x) {
                if (text.contains(x, y) || bar.contains(x, y)) continue;
                const QRgb want = OnScreen(back.pixel(x, y));
                if (Within(screen.pixel(x, y), want, 2)) continue;
                if (wrong++ == 0 && first)
                    *first = std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(screen.pixel(x, y)) +
                             " not " + std::to_string(want);
            }
        return wrong;
    }

    // Whether a top-level window of exactly this place and size is on the server.
    [[nodiscard]] bool WindowAt(int x, int y, int width, int height) const {
        std::string tree;
        if (RunProgram({"xwininfo", "-root", "-children"}, {{"DISPLAY", s.x.display()}}, &tree) != 0) return false;
        const std::string geometry = std::to_string(width) + "x" + std::to_string(height) + "+" + std::to_string(x) +
                                     "+" + std::to_string(y) + " ";
        return tree.find(geometry) != std::string::npos;
    }

    // Nothing but the black root where the popup stands.
    [[nodiscard]] bool PopupGone() const {
        const QImage screen = Popup();
        if (screen.isNull()) return false;
        for (int y = 0; y < screen.height(); ++y)
            for (int x = 0; x < screen.width(); ++x)
                if ((screen.pixel(x, y) & 0xFFFFFFu) != 0) return false;
        return true;
    }
};

TEST_F(ScaledScreenTest, NocturneVolumePopupIsDrawnFromItsTwiceSizePictures) {
    // A 5 s stay at full alpha, so the pixels are the pictures' own.
    s.WriteSettings("[Settings]\nSkinName=Nocturne.ini\nPosition=BottomRight\nShowTime=50\nAlpha=255\n");
    ASSERT_TRUE(s.StartAgent()) << ReadFile(s.install.file("brev.log"));
    // The start's greeting first: a change shown during its fade-out would
    // not be shown again.
    ASSERT_TRUE(WaitFor([&] { return !PopupGone(); }, std::chrono::seconds(10))) << "no greeting";
    ASSERT_TRUE(WaitFor([&] { return PopupGone(); }, std::chrono::seconds(15))) << "the greeting stayed";

    ASSERT_EQ(s.VolCtrl({"-VU", "40"}), 0);
    // Its window covers twice its logical rectangle (300 × 92 at 980, 708)
    // at twice its place.
    EXPECT_TRUE(WaitFor([&] { return WindowAt(kPopupLeft, kPopupTop, kPopupWidth, kPopupHeight); },
                        std::chrono::seconds(5)))
        << "no window of 600 × 184 at 1960, 1416";
    std::string first;
    int wrong = -1;
    EXPECT_TRUE(WaitFor([&] { return (wrong = WrongBackPixels(&first)) == 0; }, std::chrono::seconds(5)))
        << wrong << " pixels are not the @2x picture, first " << first;

    // The bar's lit part is the @2x bar: 40 % is 8 of its 20 steps, 160 device pixels.
    const QImage bar = s.ScreenRegion(kPopupLeft + kBarLeft * kRatio, kPopupTop + kBarTop * kRatio, 160, kBarHeight * 2);
    const QImage meter = AgentSession::SkinPicture("Nocturne/volume_meter@2x.png").copy(0, 0, 160, kBarHeight * 2);
    ASSERT_EQ(bar.size(), meter.size());
    int opaque = 0;
    int matching = 0;
    for (int y = 0; y < meter.height(); ++y)
        for (int x = 0; x < meter.width(); ++x) {
            if (qAlpha(meter.pixel(x, y)) != 255) continue;
            ++opaque;
            matching += Within(bar.pixel(x, y), OnScreen(meter.pixel(x, y)), 2) ? 1 : 0;
        }
    EXPECT_GT(opaque, 1000);
    EXPECT_EQ(matching, opaque);

    // The text, read at the screen's resolution.
    const QImage line = s.ScreenRegion(kPopupLeft + NocturneVolume::kTextLeft * kRatio,
                                       kPopupTop + NocturneVolume::kTextTop * kRatio,
                                       NocturneVolume::kTextWidth * kRatio, NocturneVolume::kTextHeight * kRatio);
    EXPECT_EQ(AgentSession::ReadText(line), "Volume 40");
    s.x.Screenshot(std::string(BREV_TEST_OUTPUT_FOLDER) + "/scaled-nocturne.png");
}

// A skin that ships no @2x pictures still shows on the scaled screen: its
// 1x picture scaled smoothly to the screen's resolution, not left blank.
TEST_F(ScaledScreenTest, ASkinWithoutTwiceSizePicturesShowsItsPictureScaledSmoothly) {
    const std::string skins = s.OwnSkinsFolder();
    const QImage once = AgentSession::SkinPicture("Nocturne/volume_back.png");
    ASSERT_TRUE(once.save(QString::fromStdString(skins + "/Plain.png")));
    WriteFile(skins + "/Plain.ini", "[Volume_Back]\nImage=Plain.png\n");
    s.WriteSettings("[Settings]\nSkinName=Plain.ini\nPosition=BottomRight\nShowTime=50\nAlpha=255\n");
    ASSERT_TRUE(s.StartAgent()) << ReadFile(s.install.file("brev.log"));
    ASSERT_TRUE(WaitFor([&] { return WindowAt(kPopupLeft, kPopupTop, kPopupWidth, kPopupHeight); },
                        std::chrono::seconds(10)))
        << "no window of 600 × 184 at 1960, 1416";
    const QImage smooth = once.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                              .scaled(kPopupWidth, kPopupHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_ARGB32);
    double share = 0;
    EXPECT_TRUE(WaitFor(
        [&] {
            const QImage screen = Popup();
            if (screen.size() != smooth.size()) return false;
            int opaque = 0;
            int matching = 0;
            for (int y = 0; y < smooth.height(); ++y)
                for (int x = 0; x < smooth.width(); ++x) {
                    if (qAlpha(smooth.pixel(x, y)) != 255) continue;
                    ++opaque;
                    matching += Within(screen.pixel(x, y), OnScreen(smooth.pixel(x, y)), 3) ? 1 : 0;
                }
            share = opaque == 0 ? 0 : static_cast<double>(matching) / opaque;
            return share > 0.95;
        },
        std::chrono::seconds(5)))
        << share << " of its opaque pixels are the picture scaled smoothly";
}

}  // namespace
}  // namespace brev::test
