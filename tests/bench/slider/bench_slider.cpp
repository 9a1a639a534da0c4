// BrevVolume on a private desktop: time from starting the program (as the
// agent does on a click of its tray icon) to its first frame on screen.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/agent/agent_session.h"
#include "tests/support/agent/bench_desktop.h"
#include "tests/support/xserver/screen_probe.h"

using namespace brev::test;
using Clock = std::chrono::steady_clock;

namespace {

// The share of pixels that differ between two pictures of the same place.
double ChangedShare(const QImage& before, const QImage& after) {
    if (before.isNull() || after.size() != before.size()) return 0.0;
    long changed = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x) changed += before.pixel(x, y) != after.pixel(x, y);
    return static_cast<double>(changed) / (before.width() * before.height());
}

}  // namespace

int main(int argc, char** argv) {
    BenchDesktop desktop(argc, argv);
    if (!desktop.Ready()) return 1;
    AgentSession& s = desktop.session;
    s.WriteSettings("[Settings]\nSkinName=Nocturne.ini\n");
    // Where the pointer clicks; the slider opens above and left of it.
    constexpr int kX = 1000;
    constexpr int kY = 740;
    constexpr int kWidth = 264;  // Nocturne's slider background
    constexpr int kHeight = 60;
    if (RunProgram({"xdotool", "mousemove", std::to_string(kX), std::to_string(kY)}, {{"DISPLAY", s.x.display()}}) !=
        0) {
        std::fprintf(stderr, "xdotool failed\n");
        return 1;
    }
    const auto region = [&] { return s.ScreenRegion(kX - kWidth, kY - kHeight, kWidth, kHeight); };

    constexpr int kRounds = 7;
    std::vector<double> latencies;
    for (int i = 0; i < kRounds; ++i) {
        const QImage idle = region();
        const auto t0 = Clock::now();
        ChildProcess slider({s.install.file("BrevVolume")}, s.Environment(), s.install.file("slider.log"));
        // The first frame: the slider's pixels change the screen where it opens.
        if (!WaitFor([&] { return ChangedShare(idle, region()) > 0.05; }, std::chrono::seconds(5))) {
            std::fprintf(stderr, "round %d: no slider\n", i);
            continue;
        }
        latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        if (slider.Wait(std::chrono::seconds(10)) != 0) std::fprintf(stderr, "round %d: no clean exit\n", i);
    }
    std::vector<double> sorted = latencies;
    std::sort(sorted.begin(), sorted.end());
    std::printf("slider start -> first frame on screen: median %.1f ms, best %.1f ms, worst %.1f ms over %zu rounds "
                "(goal < 150 ms)\n",
                Median(latencies), sorted.empty() ? -1.0 : sorted.front(), sorted.empty() ? -1.0 : sorted.back(),
                latencies.size());
    return 0;
}
