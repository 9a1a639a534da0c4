// The agent on a private desktop: time from a volume change to the first
// frame of the popup on screen, its CPU share while idle, its memory.

#include <QGuiApplication>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/agent/agent_session.h"

using namespace brev::test;
using Clock = std::chrono::steady_clock;

namespace {

// User + system time of a process, in seconds.
double CpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(in, text);
    const auto close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string f;
    long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> f; ++i) {
        if (i == 14) utime = std::stoll(f);
        if (i == 15) stime = std::stoll(f);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

long ResidentKiB(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

// The share of pixels that differ between two pictures of the same place.
double ChangedShare(const QImage& before, const QImage& after) {
    if (before.isNull() || after.size() != before.size()) return 0.0;
    long changed = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x) changed += before.pixel(x, y) != after.pixel(x, y);
    return static_cast<double>(changed) / (before.width() * before.height());
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    // Pictures only: this process shows no window of its own.
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    AgentSession s;
    if (!s.Ready()) {
        std::fprintf(stderr, "private X or sound server did not start\n");
        return 1;
    }
    // A short stay keeps each round short; the first frame does not depend on it.
    s.WriteSettings("[Settings]\nSkinName=Nocturne.ini\nPosition=TopLeft\nShowTime=1\nFadeSpeed=18\n");
    if (!s.StartAgent()) {
        std::fprintf(stderr, "the agent did not start\n");
        return 1;
    }
    const QImage back = AgentSession::SkinPicture("Nocturne/volume_back.png");
    auto share = [&] {
        const QImage region = s.ScreenRegion(0, 0, back.width(), back.height());
        return region.isNull() ? -1.0 : AgentSession::MatchShare(region, back);
    };
    auto settle = [&] {
        WaitFor([&] { const double m = share(); return m >= 0 && m < 0.2; }, std::chrono::seconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    };
    WaitFor([&] { return share() > 0.6; }, std::chrono::seconds(10));  // the start-up display
    settle();

    constexpr int kRounds = 15;
    std::vector<double> latencies;
    for (int i = 0; i < kRounds; ++i) {
        const std::string level = std::to_string(40 + (i % 2) * 20) + "%";
        const QImage idle = s.ScreenRegion(0, 0, back.width(), back.height());
        const auto t0 = Clock::now();
        ChildProcess pactl({"pactl", "set-sink-volume", s.pulse.SinkName(), level}, s.pulse.Environment());
        // The first frame: the popup's first faint pixels, as the fade-in
        // begins, change the screen where it stands.
        if (!WaitFor([&] { return ChangedShare(idle, s.ScreenRegion(0, 0, back.width(), back.height())) > 0.01; },
                     std::chrono::seconds(5))) {
            std::fprintf(stderr, "round %d: no popup\n", i);
            continue;
        }
        latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        pactl.Wait();
        settle();
    }
    // What starting pactl alone costs on this machine, for reading the above.
    std::vector<double> pactlAlone;
    for (int i = 0; i < 10; ++i) {
        const auto t0 = Clock::now();
        RunProgram({"pactl", "get-sink-volume", s.pulse.SinkName()}, s.pulse.Environment());
        pactlAlone.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    std::printf("agent pactl set-sink-volume -> first popup frame on screen: median %.1f ms over %zu rounds "
                "(goal < 30 ms); a pactl call alone takes %.1f ms here\n",
                Median(latencies), latencies.size(), Median(pactlAlone));

    // Idle: no popup, nothing changing.
    settle();
    const double idleSeconds = argc > 1 ? std::atof(argv[1]) : 60.0;
    const pid_t pid = s.agent->pid();
    const double cpu0 = CpuSeconds(pid);
    const auto w0 = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(idleSeconds));
    const double wall = std::chrono::duration<double>(Clock::now() - w0).count();
    const double cpu = CpuSeconds(pid) - cpu0;
    std::printf("agent idle for %.0f s with the Nocturne skin: CPU %.3f %% of a core (goal < 0.5 %%)\n", wall,
                100.0 * cpu / wall);
    std::printf("agent resident memory: %.1f MiB (goal < 40 MiB)\n", static_cast<double>(ResidentKiB(pid)) / 1024.0);
    return 0;
}
