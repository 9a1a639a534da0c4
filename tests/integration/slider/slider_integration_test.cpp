// The real BrevVolume on a private desktop, started as the agent starts it:
// it opens with its corner at the pointer, a drag with the mouse sets the
// sound server's volume, clicks on its see-through pixels reach what lies
// below, it fades out and exits with 0 when the pointer is elsewhere, and a
// second start leaves the first one alone.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <QImage>

#include "tests/support/agent/agent_session.h"
#include "tests/support/wayland/virtual_pointer.h"

namespace brev::test {
namespace {

// Nocturne's slider: the background, the track window inside it, the thumb
// and its travel (margins 2 left and right, 3 top; thumb 18 × 18).
constexpr int kBackWidth = 264;
constexpr int kBackHeight = 60;
constexpr int kTrackX = 44;
constexpr int kTrackY = 16;
constexpr int kThumbTop = 3;
constexpr int kThumbSize = 18;
constexpr int kTravelStart = 2 + kThumbSize / 2;  // the thumb's centre at 0 %
constexpr int kSpan = 200 - 2 - 2 - kThumbSize;   // 178 pixels from 0 % to 100 %

// The pointer when the program starts: its window's bottom-right corner.
constexpr int kClickX = 1000;
constexpr int kClickY = 740;
constexpr int kBackLeft = kClickX - kBackWidth;
constexpr int kBackTop = kClickY - kBackHeight;

// The thumb's centre on screen for a volume in percent.
int ThumbX(int percent) { return kBackLeft + kTrackX + kTravelStart + percent * kSpan / 100; }
constexpr int kThumbY = kBackTop + kTrackY + kThumbTop + kThumbSize / 2;

struct SliderIntegrationTest : ::testing::Test {
    AgentSession s;
    void SetUp() override {
        ASSERT_TRUE(s.Ready()) << "private X or sound server did not start";
        s.WriteSettings("[Settings]\nSkinName=Nocturne.ini\n");
        ASSERT_EQ(s.pulse.Pactl({"set-sink-volume", s.pulse.SinkName(), "30%"}), 0);
    }

    void Xdotool(const std::vector<std::string>& args, std::string* out = nullptr) const {
        std::vector<std::string> argv{"xdotool"};
        argv.insert(argv.end(), args.begin(), args.end());
        ASSERT_EQ(RunProgram(argv, {{"DISPLAY", s.x.display()}}, out), 0);
    }
    void MoveTo(int x, int y) const { Xdotool({"mousemove", std::to_string(x), std::to_string(y)}); }

    std::unique_ptr<ChildProcess> StartSlider(const std::string& log = "slider.log") const {
        return std::make_unique<ChildProcess>(std::vector<std::string>{s.install.file("BrevVolume")}, s.Environment(),
                                              s.install.file(log));
    }
    [[nodiscard]] bool Listening() const {
        return std::filesystem::exists(s.runtimeDir + "/brevilune/%2332770~Brev_Volume");
    }
    // The background picture stands with its bottom-right corner at the click.
    [[nodiscard]] double BackShare() const {
        return AgentSession::MatchShare(s.ScreenRegion(kBackLeft, kBackTop, kBackWidth, kBackHeight),
                                        AgentSession::SkinPicture("Nocturne/slider_back.png"));
    }
    // The X window under the pointer.
    [[nodiscard]] std::string WindowUnderPointer() const {
        std::string out;
        Xdotool({"getmouselocation", "--shell"}, &out);
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("WINDOW=", 0) == 0) return line.substr(7);
        }
        return {};
    }
    std::string Log(const std::string& name = "slider.log") const { return ReadFile(s.install.file(name)); }
};

TEST_F(SliderIntegrationTest, OpensAtThePointerADragSetsTheVolumeThenItFadesAndExits) {
    MoveTo(kClickX, kClickY);
    auto slider = StartSlider();
    ASSERT_TRUE(WaitFor([&] { return BackShare() > 0.6; }, std::chrono::seconds(5)))
        << "the slider never stood with its bottom-right corner at the pointer; " << Log();
    // Onto the thumb at 30 % before the first hold cycle ends, so it stays.
    MoveTo(ThumbX(30), kThumbY);

    Xdotool({"mousedown", "1"});
    MoveTo(ThumbX(50), kThumbY);
    EXPECT_TRUE(WaitFor([&] { return std::abs(s.SinkPercent() - 50) <= 2; }))
        << "halfway along the track the sink is at " << s.SinkPercent() << " %";
    MoveTo(ThumbX(75), kThumbY + 6);  // a little off the line: the capture holds
    EXPECT_TRUE(WaitFor([&] { return std::abs(s.SinkPercent() - 75) <= 2; }))
        << "at three quarters the sink is at " << s.SinkPercent() << " %";
    // What the user sees while dragging.
    const std::string shot = std::string(BREV_BINARY_DIR) + "/slider-screenshot.png";
    EXPECT_TRUE(s.x.Screenshot(shot));
    const QImage thumbArea = s.ScreenRegion(ThumbX(75) - 4, kThumbY - 4, 8, 8);
    const QImage trackArea = s.ScreenRegion(ThumbX(30) - 4, kThumbY - 4, 8, 8);
    EXPECT_NE(thumbArea, trackArea) << "the thumb did not move on screen";
    Xdotool({"mouseup", "1"});
    EXPECT_TRUE(WaitFor([&] { return std::abs(s.SinkPercent() - 75) <= 2; }));

    // Away from it: the fade at the end of the cycle, then the exit.
    MoveTo(10, 10);
    EXPECT_EQ(slider->Wait(std::chrono::seconds(10)), 0) << Log();
    EXPECT_LT(BackShare(), 0.2) << "the slider stayed on screen after its exit";
}

TEST_F(SliderIntegrationTest, ClicksOnSeeThroughPixelsReachTheWindowBelow) {
    // A pixel of the track that is the colour key, left of the thumb.
    const QImage track(QString::fromStdString(std::string(BREV_INSTALL_DIR) + "/Skins/Nocturne/slider_track.bmp"));
    ASSERT_FALSE(track.isNull());
    ASSERT_EQ(track.pixel(0, 0) & 0xFFFFFFu, 0xFF00FFu);
    const int keyX = kBackLeft + kTrackX;
    const int keyY = kBackTop + kTrackY;

    MoveTo(kClickX, kClickY);
    auto slider = StartSlider();
    ASSERT_TRUE(WaitFor([&] { return BackShare() > 0.6; }, std::chrono::seconds(5))) << Log();
    MoveTo(ThumbX(30), kThumbY);
    const std::string sliderWindow = WindowUnderPointer();

    MoveTo(keyX, keyY);
    const std::string below = WindowUnderPointer();
    EXPECT_NE(below, sliderWindow) << "the see-through pixel belongs to the slider window";
    // The user sees the background there, not magenta.
    const QImage seen = s.ScreenRegion(keyX, keyY, 1, 1);
    ASSERT_FALSE(seen.isNull());
    EXPECT_NE(seen.pixel(0, 0) & 0xFFFFFFu, 0xFF00FFu);
    // A click there does not reach the track: on it, it would set 0 %.
    Xdotool({"click", "1"});
    MoveTo(ThumbX(30), kThumbY);
    EXPECT_EQ(WindowUnderPointer(), sliderWindow);
    EXPECT_EQ(s.SinkPercent(), 30);

    MoveTo(10, 10);
    EXPECT_EQ(slider->Wait(std::chrono::seconds(10)), 0) << Log();
    EXPECT_EQ(s.SinkPercent(), 30);
}

TEST_F(SliderIntegrationTest, ASecondStartLeavesOneAndTheFirstEndsByItself) {
    // Just outside the window's corner.
    MoveTo(kClickX, kClickY);
    auto first = StartSlider();
    ASSERT_TRUE(WaitFor([&] { return Listening(); })) << Log();
    auto second = StartSlider("second.log");
    EXPECT_EQ(second->Wait(std::chrono::seconds(10)), 1) << Log("second.log");
    EXPECT_TRUE(first->IsRunning());
    // Nobody points at it: one hold cycle, the fade, and the exit with 0.
    EXPECT_EQ(first->Wait(std::chrono::seconds(10)), 0) << Log();
}

// Started from the menu on a new account, before the agent ever ran: no
// Settings.ini. The slider is the first shipped skin's (Daybreak's), as the
// agent's popups will be, and nothing is written.
TEST_F(SliderIntegrationTest, OnANewAccountTheFirstSkinsSliderShowsAtOnce) {
    std::filesystem::remove(s.install.file("Settings.ini"));
    const QImage back = AgentSession::SkinPicture("Daybreak/slider_back.png");
    ASSERT_FALSE(back.isNull());
    MoveTo(kClickX, kClickY);
    auto slider = StartSlider();
    EXPECT_TRUE(WaitFor(
        [&] {
            const QImage shown =
                s.ScreenRegion(kClickX - back.width(), kClickY - back.height(), back.width(), back.height());
            return AgentSession::MatchShare(shown, back) > 0.6;
        },
        std::chrono::seconds(5)))
        << "no Daybreak slider at the pointer; " << Log();
    MoveTo(10, 10);
    EXPECT_EQ(slider->Wait(std::chrono::seconds(10)), 0) << Log();
    EXPECT_FALSE(std::filesystem::exists(s.install.file("Settings.ini")));
}

// No agent skin at all: a box says what was looked for where, and the
// slider ends with 2 once it is closed.
TEST_F(SliderIntegrationTest, WithNoSkinAtAllABoxSaysSoAndItEndsWithTwo) {
    std::filesystem::remove(s.install.file("Settings.ini"));
    std::filesystem::remove(s.install.file("Skins"));
    std::filesystem::create_directory(s.install.file("Skins"));
    auto slider = StartSlider();
    // Return to the box until the program ends: no window manager gives it
    // the focus, so the key goes to the box itself, and Qt may make the
    // box's window anew once while showing it.
    bool boxSeen = false;
    EXPECT_TRUE(WaitFor(
        [&] {
            std::string box;
            RunProgram({"xdotool", "search", "--onlyvisible", "--name", "^BrevVolume$"}, {{"DISPLAY", s.x.display()}},
                       &box);
            if (!box.empty()) {
                boxSeen = true;
                RunProgram({"xdotool", "key", "--window", box.substr(0, box.find('\n')), "Return"},
                           {{"DISPLAY", s.x.display()}});
            }
            return !slider->IsRunning();
        },
        std::chrono::seconds(10)))
        << Log();
    EXPECT_TRUE(boxSeen) << "no box; " << Log();
    EXPECT_EQ(slider->Wait(std::chrono::seconds(10)), 2) << Log();
}

// On a Wayland desktop with the layer shell, where no program can ask
// where the pointer is, the slider opens at the corner of the panel's usual
// place (the monitor's bottom-right corner here); a drag with the pointer
// (a virtual one) sets the volume, and once the pointer has left it fades
// and exits with 0.
TEST(NativeSliderTest, OpensAtTheCornerADragSetsTheVolumeAndItExitsAfterThePointerLeaves) {
    AgentSession s(AgentSession::Sway::Native);
    ASSERT_TRUE(s.Ready()) << "sway or the sound server did not start";
    s.WriteSettings("[Settings]\nSkinName=Nocturne.ini\n");
    ASSERT_EQ(s.pulse.Pactl({"set-sink-volume", s.pulse.SinkName(), "30%"}), 0);
    VirtualPointer pointer(s.sway->WaylandDisplay(), AgentSession::kWidth, AgentSession::kHeight);
    ASSERT_TRUE(pointer.ready());
    ASSERT_TRUE(pointer.MoveTo(10, 10));
    const int left = AgentSession::kWidth - kBackWidth;
    const int top = AgentSession::kHeight - kBackHeight;
    const auto thumbX = [&](int percent) { return left + kTrackX + kTravelStart + percent * kSpan / 100; };
    const int thumbY = top + kTrackY + kThumbTop + kThumbSize / 2;
    ChildProcess slider({s.install.file("BrevVolume")}, s.Environment(), s.install.file("slider.log"));
    ASSERT_TRUE(WaitFor(
        [&] {
            return AgentSession::MatchShare(s.ScreenRegion(left, top, kBackWidth, kBackHeight),
                                            AgentSession::SkinPicture("Nocturne/slider_back.png")) > 0.6;
        },
        std::chrono::seconds(5)))
        << "the slider is not in the corner; " << ReadFile(s.install.file("slider.log"));
    // Onto the thumb at 30 % before the first hold cycle ends, so it stays.
    ASSERT_TRUE(pointer.MoveTo(thumbX(30), thumbY));
    ASSERT_TRUE(pointer.Press());
    for (int percent = 32; percent <= 60; percent += 4) ASSERT_TRUE(pointer.MoveTo(thumbX(percent), thumbY));
    EXPECT_TRUE(WaitFor([&] { return std::abs(s.SinkPercent() - 60) <= 2; }))
        << "the sink is at " << s.SinkPercent() << " %";
    s.sway->Screenshot(std::string(BREV_BINARY_DIR) + "/slider-native.png");
    ASSERT_TRUE(pointer.Release());
    // Away from it: the fade at the end of the cycle, then the exit.
    ASSERT_TRUE(pointer.MoveTo(10, 10));
    EXPECT_EQ(slider.Wait(std::chrono::seconds(10)), 0) << ReadFile(s.install.file("slider.log"));
    EXPECT_TRUE(WaitFor([&] {
        return AgentSession::MatchShare(s.ScreenRegion(left, top, kBackWidth, kBackHeight),
                                        AgentSession::SkinPicture("Nocturne/slider_back.png")) < 0.2;
    })) << "the slider stayed on screen after its exit";
}

}  // namespace
}  // namespace brev::test
