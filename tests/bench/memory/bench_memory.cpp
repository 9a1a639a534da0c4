// What each program keeps resident on a private desktop, beside a bare Qt
// widgets window: RSS, and PSS (each page shared by n processes counting
// 1/n), all of them running at once, read a few seconds after each has
// shown (BrevVolume while its slider shows).

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/messages/program_messages.h"
#include "tests/support/agent/agent_session.h"
#include "tests/support/agent/bench_desktop.h"
#include "tests/support/process/proc_stats.h"

using namespace brev::test;

namespace {

void Print(const char* program, pid_t pid) {
    std::printf("memory %s rss_mib=%.1f pss_mib=%.1f\n", program, static_cast<double>(ResidentKiB(pid)) / 1024.0,
                static_cast<double>(ProportionalKiB(pid)) / 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
    BenchDesktop desktop(argc, argv);
    if (!desktop.StartAgent("[Settings]\nSkinName=Nocturne.ini\n[Meter_Settings]\nSkinName=Nocturne.ini\n")) return 1;
    AgentSession& s = desktop.session;
    auto meters = s.SpawnMeters();
    ChildProcess settings({s.install.file("BrevSettings")}, s.Environment(), s.install.file("settings.log"));
    ChildProcess bare({BREV_BARE_WINDOW}, s.Environment(), s.install.file("bare.log"));
    if (!WaitFor([&] { return s.FindsWindow(brev::kMetersTitle) && s.FindsWindow(brev::kSettingsTitle); },
                 std::chrono::seconds(20))) {
        std::fprintf(stderr, "the meters or the settings program did not start\n");
        return 1;
    }
    // Settled: the start-up popups gone, the windows drawn.
    std::this_thread::sleep_for(std::chrono::seconds(5));
    ChildProcess slider({s.install.file("BrevVolume")}, s.Environment(), s.install.file("slider.log"));
    WaitFor([&] { return s.FindsWindow(brev::kVolumeSliderTitle); }, std::chrono::seconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Print("BrevVolume", slider.pid());
    Print("bare_qt_window", bare.pid());
    Print("Brev", s.agent->pid());
    Print("BrevSettings", settings.pid());
    Print("BrevMeters", meters->pid());
    std::printf("memory goal: the agent within 2 MiB RSS of the bare window\n");
    return 0;
}
