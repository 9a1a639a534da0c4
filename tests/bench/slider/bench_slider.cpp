// The volume slider on a private desktop. First BrevVolume started by hand:
// time from starting the program to its first frame on screen. Then the
// slider as a user opens it: a click on the agent's tray icon (docked in
// trayer, pressed through XTest) to the slider's first visible pixel and to
// its complete first frame (the screen read through MIT-SHM until the
// slider's region stops changing), and what the agent keeps resident.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/agent/agent_session.h"
#include "tests/support/agent/bench_desktop.h"
#include "tests/support/process/proc_stats.h"
#include "tests/support/xserver/screen_probe.h"
#include "tests/support/xserver/tray_window.h"
#include "tests/support/xserver/xtest_pointer.h"

using namespace brev::test;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kWidth = 264;  // Nocturne's slider background
constexpr int kHeight = 60;

// The share of pixels that differ between two pictures of the same place.
double ChangedShare(const QImage& before, const QImage& after) {
    if (before.isNull() || after.size() != before.size()) return 0.0;
    long changed = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x) changed += before.pixel(x, y) != after.pixel(x, y);
    return static_cast<double>(changed) / (before.width() * before.height());
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void StartedByHand(AgentSession& s) {
    // Where the pointer clicks; the slider opens above and left of it.
    constexpr int kX = 1000;
    constexpr int kY = 740;
    if (RunProgram({"xdotool", "mousemove", std::to_string(kX), std::to_string(kY)}, {{"DISPLAY", s.x.display()}}) !=
        0) {
        std::fprintf(stderr, "xdotool failed\n");
        return;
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
        latencies.push_back(Ms(Clock::now() - t0));
        if (slider.Wait(std::chrono::seconds(10)) != 0) std::fprintf(stderr, "round %d: no clean exit\n", i);
    }
    std::vector<double> sorted = latencies;
    std::sort(sorted.begin(), sorted.end());
    std::printf("slider start -> first frame on screen: median %.1f ms, best %.1f ms, worst %.1f ms over %zu rounds "
                "(goal < 150 ms)\n",
                Median(latencies), sorted.empty() ? -1.0 : sorted.front(), sorted.empty() ? -1.0 : sorted.back(),
                latencies.size());
}

// One click on the tray icon: when the slider's region first changed and
// when it last changed before standing still for `kStill`; nothing when
// the slider never showed.
struct ClickTimes {
    double firstPixel;
    double complete;
};
std::optional<ClickTimes> ClickOnce(XTestPointer& pointer, const ScreenProbe& probe) {
    constexpr auto kStill = std::chrono::milliseconds(250);
    const std::string idle = probe.Read();
    const auto t0 = Clock::now();
    if (!pointer.Click(1)) return std::nullopt;
    std::string last = idle;
    std::optional<Clock::time_point> first;
    Clock::time_point lastChange = t0;
    const auto deadline = t0 + std::chrono::seconds(5);
    while (Clock::now() < deadline) {
        const std::string now = probe.Read();
        const auto at = Clock::now();
        if (now != last) {
            last = now;
            lastChange = at;
            if (!first && now != idle) first = at;
        } else if (first && at - lastChange >= kStill) {
            break;
        }
    }
    if (!first) return std::nullopt;
    // Gone again (faded out), so the next click opens it anew.
    WaitFor([&] { return probe.Read() == idle; }, std::chrono::seconds(10));
    return ClickTimes{Ms(*first - t0), Ms(lastChange - t0)};
}

int FromTheTray(AgentSession& s) {
    if (RunProgram({"sh", "-c", "command -v trayer"}) != 0) {
        std::fprintf(stderr, "trayer is not installed: no tray click measured\n");
        return 1;
    }
    ChildProcess trayer({"trayer", "--edge", "top", "--align", "right", "--widthtype", "pixel", "--width", "64",
                         "--heighttype", "pixel", "--height", "32", "--expand", "false"},
                        {{"DISPLAY", s.x.display()}});
    if (!s.StartAgent()) {
        std::fprintf(stderr, "the agent did not start\n");
        return 1;
    }
    std::optional<QRect> icon;
    if (!WaitFor([&] { return (icon = FindIconWindow(s.x.display())).has_value(); })) {
        std::fprintf(stderr, "the icon never docked\n");
        return 1;
    }
    // trayer lays its icons out again after each one docks.
    WaitFor([&] {
        icon = FindIconWindow(s.x.display());
        return icon && icon->left() >= AgentSession::kWidth - 64;
    });
    if (!icon) return 1;
    // The start-up popups go first.
    std::this_thread::sleep_for(std::chrono::seconds(4));

    XTestPointer pointer(s.x.display());
    const int cx = icon->center().x();
    const int cy = icon->center().y();
    if (!pointer.Ready() || !pointer.MoveTo(cx, cy)) {
        std::fprintf(stderr, "the X server takes no XTest input\n");
        return 1;
    }
    // A click in the top third: the slider's top-right corner at the pointer.
    const ScreenProbe probe(s.x.display(), cx - kWidth, cy, kWidth, kHeight);
    constexpr int kRounds = 21;
    std::vector<double> firstPixel;
    std::vector<double> complete;
    for (int i = 0; i < kRounds; ++i) {
        const std::optional<ClickTimes> t = ClickOnce(pointer, probe);
        if (!t) {
            std::fprintf(stderr, "round %d: no slider\n", i);
            continue;
        }
        firstPixel.push_back(t->firstPixel);
        complete.push_back(t->complete);
        // Apart by more than a double click, which would start the mixer.
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
    }
    std::printf("slider_click_ms median=%.1f p95=%.1f first_pixel_median=%.1f first_pixel_p95=%.1f rounds=%zu%s\n",
                Median(complete), Percentile95(complete), Median(firstPixel), Percentile95(firstPixel),
                complete.size(), probe.SharedMemory() ? "" : " (screen read without MIT-SHM)");
    std::printf("tray click -> the slider's complete first frame: goal median <= 16 ms, p95 <= 25 ms\n");
    const pid_t pid = s.agent->pid();
    // Back in standby the slider costs the agent nothing while idle.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    constexpr double kIdleSeconds = 10.0;
    const double cpu0 = CpuSeconds(pid);
    const auto wakeups0 = WakeupsByThread(pid);
    std::this_thread::sleep_for(std::chrono::duration<double>(kIdleSeconds));
    const auto wakeups1 = WakeupsByThread(pid);
    long long wakeups = 0;
    for (const auto& [name, n] : wakeups1) wakeups += n - (wakeups0.count(name) ? wakeups0.at(name) : 0);
    std::printf("agent_idle_after_slider cpu_pct=%.3f wakeups_per_s=%.2f (goal 0)\n",
                100.0 * (CpuSeconds(pid) - cpu0) / kIdleSeconds, static_cast<double>(wakeups) / kIdleSeconds);
    std::printf("agent_after_slider rss_mib=%.1f pss_mib=%.1f uss_mib=%.1f\n",
                static_cast<double>(ResidentKiB(pid)) / 1024.0, static_cast<double>(ProportionalKiB(pid)) / 1024.0,
                static_cast<double>(PrivateKiB(pid)) / 1024.0);
    return complete.empty() ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    BenchDesktop desktop(argc, argv);
    if (!desktop.Ready()) return 1;
    AgentSession& s = desktop.session;
    s.WriteSettings("[Settings]\nSkinName=Nocturne.ini\n");
    StartedByHand(s);
    return FromTheTray(s);
}
