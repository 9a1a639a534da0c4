// What one volume popup costs the agent in CPU time: the change, the
// fade-in, the stay and the fade-out, with a small and a large settings
// file, and the share of a core while the slowest fade runs.

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "common/messages/program_messages.h"
#include "tests/support/agent/agent_session.h"
#include "tests/support/agent/bench_desktop.h"
#include "tests/support/process/child_process.h"
#include "tests/support/process/proc_stats.h"

using namespace brev::test;
using Clock = std::chrono::steady_clock;

namespace {

// Nanoseconds on a CPU, summed over every thread of the process.
double CpuMs(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = ::opendir(tasks.c_str());
    if (!dir) return -1;
    unsigned long long total = 0;
    while (const dirent* e = ::readdir(dir)) {
        if (e->d_name[0] == '.') continue;
        std::ifstream in(tasks + "/" + e->d_name + "/schedstat");
        unsigned long long ns = 0;
        if (in >> ns) total += ns;
    }
    ::closedir(dir);
    return static_cast<double>(total) / 1e6;
}

// A settings file of about `bytes`: sections of the kind other programs and
// old versions leave behind, then the keys the agent reads.
std::string SettingsText(const std::string& head, std::size_t bytes) {
    const std::string settings = "[Settings]\n" + head;
    // Before [Settings], so every read of it walks past them.
    std::string text;
    for (int s = 0; text.size() + settings.size() < bytes; ++s) {
        text += "[Leftover" + std::to_string(s) + "]\n";
        for (int k = 0; k < 40 && text.size() + settings.size() < bytes; ++k)
            text += "Entry number " + std::to_string(k) + "=some value " + std::to_string(s * 100 + k) + "\n";
    }
    return text + settings;
}

struct Popup {
    double cpuMs = -1;
    double wallMs = -1;
};

}  // namespace

int main(int argc, char** argv) {
    BenchDesktop desktop(argc, argv);
    const std::string head = "SkinName=Nocturne.ini\nPosition=TopLeft\n";
    if (!desktop.StartAgent(SettingsText(head, 2 * 1024))) return 1;
    AgentSession& s = desktop.session;
    const QImage back = AgentSession::SkinPicture("Nocturne/volume_back.png");
    QImage idle = s.ScreenRegion(0, 0, back.width(), back.height());
    bool composited = false;
    auto shown = [&] {
        const QImage region = s.ScreenRegion(0, 0, back.width(), back.height());
        if (region.isNull()) return false;
        if (!composited) return AgentSession::MatchShare(region, back) > 0.6;
        // Blended with the compositor's desktop the picture's own colours are
        // not on screen; most of the corner changing is the popup at its full.
        int changed = 0;
        for (int y = 0; y < region.height(); ++y)
            for (int x = 0; x < region.width(); ++x) changed += region.pixel(x, y) != idle.pixel(x, y) ? 1 : 0;
        return changed > region.width() * region.height() / 2;
    };
    auto empty = [&] {
        const QImage region = s.ScreenRegion(0, 0, back.width(), back.height());
        return !region.isNull() && region == idle;
    };
    auto passes = [&] {
        WaitFor(shown, std::chrono::seconds(10));
        WaitFor(empty, std::chrono::seconds(30));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    };
    passes();  // the start-up display

    const pid_t pid = s.agent->pid();
    int level = 40;
    // One popup from the change until the screen is as before, and the
    // agent's next ticks after it.
    auto popup = [&]() -> Popup {
        level = level == 40 ? 60 : 40;
        const double cpu0 = CpuMs(pid);
        const auto t0 = Clock::now();
        if (s.VolCtrl({"-VU", std::to_string(level)}) != 0) return {};
        if (!WaitFor(shown, std::chrono::seconds(10)) || !WaitFor(empty, std::chrono::seconds(30))) return {};
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return {CpuMs(pid) - cpu0, std::chrono::duration<double, std::milli>(Clock::now() - t0).count()};
    };
    std::string wakeups;  // of the last series taken
    // Popups in a row: their mean, and the median and range of their CPU
    // time, which a busy neighbour on a shared machine moves less than the
    // mean (time stolen from a running thread counts as its own).
    struct Series {
        Popup mean;
        double medianCpuMs = -1;
        double minCpuMs = -1;
        double maxCpuMs = -1;
    };
    auto series = [&](int rounds) {
        std::vector<Popup> done;
        const auto woken0 = WakeupsByThread(pid);
        for (int i = 0; i < rounds; ++i) {
            const Popup p = popup();
            if (p.cpuMs >= 0) done.push_back(p);
        }
        wakeups = WakeupRates(woken0, WakeupsByThread(pid), rounds);
        Series result;
        if (done.empty()) return result;
        Popup sum{0, 0};
        std::vector<double> cpu;
        for (const Popup& p : done) {
            sum.cpuMs += p.cpuMs;
            sum.wallMs += p.wallMs;
            cpu.push_back(p.cpuMs);
        }
        std::sort(cpu.begin(), cpu.end());
        const std::size_t n = cpu.size();
        result.mean = {sum.cpuMs / static_cast<double>(n), sum.wallMs / static_cast<double>(n)};
        result.medianCpuMs = n % 2 ? cpu[n / 2] : (cpu[n / 2 - 1] + cpu[n / 2]) / 2;
        result.minCpuMs = cpu.front();
        result.maxCpuMs = cpu.back();
        return result;
    };
    const auto figures = [](const Series& r) {
        char text[128];
        std::snprintf(text, sizeof text, "%.1f ms (mean %.1f, %.1f to %.1f)", r.medianCpuMs, r.mean.cpuMs, r.minCpuMs,
                      r.maxCpuMs);
        return std::string(text);
    };

    constexpr int kRounds = 7;
    const Series small = series(kRounds);
    const std::string smallWakeups = wakeups;
    s.WriteSettings(SettingsText(head, 512 * 1024));
    const Series large = series(kRounds);
    std::printf("agent CPU per volume popup (fade-in, 1.8 s stay, fade-out), median of %d: %s with a 2 KiB "
                "Settings.ini, %s with a 512 KiB one (goal < 20 ms)\n",
                kRounds, figures(small).c_str(), figures(large).c_str());
    std::printf("agent wake-ups per volume popup (2 KiB Settings.ini), per thread: %s\n", smallWakeups.c_str());

    // The slowest fade: 240 steps in, 240 out, the shortest stay.
    s.WriteSettings(SettingsText(head + "FadeSpeed=1\nShowTime=5\n", 2 * 1024));
    s.PostToAgent(brev::WM_AGENT_RELOAD);
    passes();  // the reload's own display
    const Popup slow = series(2).mean;
    std::printf("agent CPU while a FadeSpeed 1 popup fades (%.1f s, 0.5 s of it staying): %.2f %% of a core "
                "(goal < 3 %%)\n",
                slow.wallMs / 1000.0, slow.wallMs > 0 ? 100.0 * slow.cpuMs / slow.wallMs : -1.0);

    // The same on a composited desktop, where a fade step is the window's
    // opacity and no repaint. The agent asks for the compositor with each new
    // picture, so it follows from the next popup on.
    ChildProcess compositor({"xcompmgr", "-n"}, {{"DISPLAY", s.x.display()}});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    if (!compositor.IsRunning()) {
        std::printf("composited: xcompmgr did not start\n");
        return 0;
    }
    composited = true;
    // xcompmgr paints its own desktop beneath the windows from its first
    // repaint on: after the reload's display has come and gone, the empty
    // corner is what it shows when two reads agree.
    s.WriteSettings(SettingsText(head, 2 * 1024));
    s.PostToAgent(brev::WM_AGENT_RELOAD);
    std::this_thread::sleep_for(std::chrono::seconds(6));
    for (QImage last; last.isNull() || idle != last;) {
        last = idle;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        idle = s.ScreenRegion(0, 0, back.width(), back.height());
    }
    if (popup().cpuMs < 0) {
        std::printf("composited: the popup was not seen to come and go (shown %d, empty %d)\n", shown() ? 1 : 0,
                    empty() ? 1 : 0);

        return 0;
    }
    const Series withCompositor = series(kRounds);
    const std::string compositedWakeups = wakeups;
    s.WriteSettings(SettingsText(head + "FadeSpeed=1\nShowTime=5\n", 2 * 1024));
    s.PostToAgent(brev::WM_AGENT_RELOAD);
    passes();
    const Popup compositedSlow = series(2).mean;
    std::printf("composited (xcompmgr): agent CPU per volume popup, median of %d: %s (goal < 20 ms); "
                "while a FadeSpeed 1 popup fades %.2f %% of a core (goal < 3 %%)\n",
                kRounds, figures(withCompositor).c_str(), compositedSlow.wallMs > 0 ? 100.0 * compositedSlow.cpuMs / compositedSlow.wallMs : -1.0);
    std::printf("composited: agent wake-ups per volume popup, per thread: %s\n", compositedWakeups.c_str());
    return 0;
}
