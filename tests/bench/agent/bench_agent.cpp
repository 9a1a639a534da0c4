// The agent on a private desktop: time from a volume change to the first
// frame of the popup on screen, its CPU share and wake-ups while idle, its
// memory.

#include <dirent.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/agent/agent_session.h"
#include "tests/support/agent/bench_desktop.h"
#include "tests/support/xserver/screen_probe.h"
#include "tests/support/process/proc_stats.h"

using namespace brev::test;
using Clock = std::chrono::steady_clock;

namespace {

// Voluntary context switches of every thread, by thread id.
std::map<std::string, long long> ContextSwitches(pid_t pid) {
    std::map<std::string, long long> switches;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = ::opendir(tasks.c_str());
    if (!dir) return switches;
    while (const dirent* e = ::readdir(dir)) {
        if (e->d_name[0] == '.') continue;
        std::ifstream in(tasks + "/" + e->d_name + "/status");
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0) switches[e->d_name] = std::stoll(line.substr(24));
        }
    }
    ::closedir(dir);
    return switches;
}

// Switches between two counts; a thread that ended meanwhile counts what it
// had done by the first count (nothing more is known of it).
long long SwitchesBetween(const std::map<std::string, long long>& a, const std::map<std::string, long long>& b) {
    long long total = 0;
    for (const auto& [tid, n] : b) {
        const auto before = a.find(tid);
        total += before == a.end() ? n : n - before->second;
    }
    return total;
}

}  // namespace

int main(int argc, char** argv) {
    BenchDesktop desktop(argc, argv);
    // A short stay keeps each round short; the first frame does not depend on it.
    if (!desktop.StartAgent("[Settings]\nSkinName=Nocturne.ini\nPosition=TopLeft\nShowTime=1\n")) return 1;
    AgentSession& s = desktop.session;
    const QImage back = AgentSession::SkinPicture("Nocturne/volume_back.png");
    auto share = [&] {
        const QImage region = s.ScreenRegion(0, 0, back.width(), back.height());
        return region.isNull() ? -1.0 : AgentSession::MatchShare(region, back);
    };
    const QImage empty = s.ScreenRegion(0, 0, back.width(), back.height());
    auto settle = [&] {
        WaitFor([&] { return s.ScreenRegion(0, 0, back.width(), back.height()) == empty; }, std::chrono::seconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    };
    WaitFor([&] { return share() > 0.6; }, std::chrono::seconds(10));  // the start-up display
    settle();

    // The label and number stand here in Nocturne: bright on dark, so the
    // faintest first frame already changes these pixels.
    const ScreenProbe probe(s.x.display(), 70, 10, 160, 40);
    constexpr int kRounds = 60;
    std::vector<double> latencies;
    std::vector<double> pactlTimes;
    for (int i = 0; i < kRounds; ++i) {
        const std::string level = std::to_string(40 + (i % 2) * 20) + "%";
        const std::string idle = probe.Read();
        const auto t0 = Clock::now();
        ChildProcess pactl({"pactl", "set-sink-volume", s.pulse.SinkName(), level}, s.pulse.Environment());
        double seen = -1;
        double pactlDone = -1;
        const auto deadline = t0 + std::chrono::seconds(5);
        while ((seen < 0 || pactlDone < 0) && Clock::now() < deadline) {
            const double now = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            if (pactlDone < 0 && !pactl.IsRunning()) pactlDone = now;
            if (seen < 0) {
                const std::string pixels = probe.Read();
                if (!pixels.empty() && pixels != idle) seen = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            } else {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        }
        if (seen < 0 || pactlDone < 0) {
            std::fprintf(stderr, "round %d: no popup\n", i);
        } else {
            latencies.push_back(seen);
            pactlTimes.push_back(pactlDone);
        }
        settle();
    }
    std::printf("popup_latency_ms median=%.1f p95=%.1f pactl_ms median=%.1f\n", Median(latencies),
                Percentile95(latencies), Median(pactlTimes));
    std::printf("agent pactl set-sink-volume -> first popup frame: %zu changes; goal median - pactl <= 12 ms "
                "(here %.1f), p95 - pactl <= 25 ms (here %.1f)\n",
                latencies.size(), Median(latencies) - Median(pactlTimes), Percentile95(latencies) - Median(pactlTimes));

    // Idle: no popup, nothing changing.
    settle();
    const double idleSeconds = argc > 1 ? std::atof(argv[1]) : 60.0;
    const pid_t pid = s.agent->pid();
    const double cpu0 = CpuSeconds(pid);
    const auto switches0 = ContextSwitches(pid);
    const auto w0 = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(idleSeconds));
    const double wall = std::chrono::duration<double>(Clock::now() - w0).count();
    const double cpu = CpuSeconds(pid) - cpu0;
    const long long wakeups = SwitchesBetween(switches0, ContextSwitches(pid));
    std::printf("agent idle for %.0f s after its last popup: CPU %.3f %% of a core (goal < 0.05 %%), "
                "%.2f wake-ups a second across its threads (goal < 1)\n",
                wall, 100.0 * cpu / wall, static_cast<double>(wakeups) / wall);
    std::printf("agent resident memory: %.1f MiB (goal < 40 MiB)\n", static_cast<double>(ResidentKiB(pid)) / 1024.0);
    return 0;
}
