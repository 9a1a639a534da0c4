// From a key press to the first frame of its popup on screen: the brightness
// key beside the volume key, both pressed the same way (xdotool) on the same
// private desktop (Xorg's dummy driver, which keeps the ramps the brightness
// key sets). Prints one line with the goal.

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/agent/agent_session.h"
#include "tests/support/xserver/screen_probe.h"

using namespace brev::test;
using Clock = std::chrono::steady_clock;

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    AgentSession s(XServerKind::DummyXorg);
    if (!s.Ready()) {
        std::fprintf(stderr, "brightness bench: Xorg with the dummy driver or the sound server did not start\n");
        return 1;
    }
    // Ctrl+Shift+F9 raises the volume, Ctrl+Shift+F5 / F6 move the brightness.
    s.WriteSettings(
        "[Settings]\nSkinName=Nocturne.ini\nPosition=TopLeft\nShowTime=1\nRecentBrightness=128\n"
        "[HotKeys]\nVolup hotkey=120\nVolup modifier=6\nVoldn hotkey=121\nVoldn modifier=6\n"
        "BRIGHTUP HOTKEY=116\nBRIGHTUP MODIFIER=6\nBRIGHTDN HOTKEY=117\nBRIGHTDN MODIFIER=6\n");
    const QImage empty = s.ScreenRegion(0, 0, 300, 92);
    if (!s.StartAgent()) {
        std::fprintf(stderr, "brightness bench: the agent did not start\n");
        return 1;
    }
    // Both popups' text stands here in Nocturne at the top-left corner.
    const ScreenProbe probe(s.x.display(), 76, 12, 150, 30);
    auto settle = [&] {
        WaitFor([&] { return s.ScreenRegion(0, 0, 300, 92) == empty; }, std::chrono::seconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    };
    // The start-up display comes and goes first.
    WaitFor([&] { return s.ScreenRegion(0, 0, 300, 92) != empty; }, std::chrono::seconds(10));
    settle();

    auto firstFrame = [&](const char* keys) {
        const std::string idle = probe.Read();
        const auto t0 = Clock::now();
        ChildProcess press({"xdotool", "key", keys}, {{"DISPLAY", s.x.display()}});
        const auto deadline = t0 + std::chrono::seconds(5);
        double seen = -1.0;
        while (seen < 0 && Clock::now() < deadline) {
            const std::string pixels = probe.Read();
            if (!pixels.empty() && pixels != idle) seen = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        }
        // xdotool lets go of the keys after the popup may already show; cut
        // short, it would leave Ctrl and Shift held for the next press.
        press.Wait();
        return seen;
    };
    constexpr int kRounds = 20;
    std::vector<double> volume;
    std::vector<double> brightness;
    for (int i = 0; i < kRounds; ++i) {
        const double v = firstFrame(i % 2 ? "ctrl+shift+F10" : "ctrl+shift+F9");
        settle();
        const double b = firstFrame(i % 2 ? "ctrl+shift+F5" : "ctrl+shift+F6");
        settle();
        if (v >= 0) volume.push_back(v);
        if (b >= 0) brightness.push_back(b);
    }
    std::printf("brightness key -> first popup frame: median %.1f ms over %zu presses; volume key the same way: "
                "median %.1f ms over %zu (goal: brightness <= volume; both include starting xdotool)\n",
                Median(brightness), brightness.size(), Median(volume), volume.size());
    return brightness.size() == kRounds && volume.size() == kRounds ? 0 : 1;
}
