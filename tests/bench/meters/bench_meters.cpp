// BrevMeters on a private desktop: its CPU share while a tone plays on both
// channels and while nothing plays, and its resident memory.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "common/messages/program_messages.h"
#include "tests/support/agent/agent_session.h"
#include "tests/support/agent/bench_desktop.h"
#include "tests/support/process/proc_stats.h"

using namespace brev::test;
using Clock = std::chrono::steady_clock;

namespace {

// The process's CPU share over `seconds`, in percent of one core, and the
// wake-ups a second of each of its threads meanwhile.
double CpuShare(pid_t pid, double seconds, std::string* wakeups = nullptr) {
    const double cpu0 = CpuSeconds(pid);
    const auto woken0 = WakeupsByThread(pid);
    const auto w0 = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const double wall = std::chrono::duration<double>(Clock::now() - w0).count();
    if (wakeups) *wakeups = WakeupRates(woken0, WakeupsByThread(pid), wall);
    return 100.0 * (CpuSeconds(pid) - cpu0) / wall;
}

}  // namespace

int main(int argc, char** argv) {
    BenchDesktop desktop(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 30.0;
    if (!desktop.Ready()) return 1;
    AgentSession& s = desktop.session;
    s.WriteSettings("[Meter_Settings]\nSkinName=Nocturne.ini\nMeter_PosX=400\nMeter_PosY=300\n");
    // The monitor the meters read follows the sink's volume: full volume
    // gives full-scale peaks, so both meters move over their whole range.
    s.pulse.SetSinkVolume({"100%"});
    auto meters = s.SpawnMeters();
    if (!meters->started() || !WaitFor([&] { return s.FindsWindow(brev::kMetersTitle); }, std::chrono::seconds(15))) {
        std::fprintf(stderr, "the meters did not start\n");
        return 1;
    }
    // A tone on both channels whose loudness keeps changing, so every cycle
    // has a new frame to draw on each meter.
    const std::string tone = s.install.file("tone.wav");
    const std::string length = std::to_string(2 * static_cast<int>(seconds) + 10);
    if (RunProgram({"sox", "-n", "-r", "44100", "-c", "2", tone, "synth", length, "sine", "440", "sine", "660",
                    "tremolo", "3", "95"}) != 0) {
        std::fprintf(stderr, "sox could not make the tone\n");
        return 1;
    }
    auto player =
        std::make_unique<ChildProcess>(std::vector<std::string>{"paplay", "-d", s.pulse.SinkName(), tone},
                                       s.pulse.Environment());
    std::this_thread::sleep_for(std::chrono::seconds(2));  // the stream under way
    std::string playingWakeups;
    const double playing = CpuShare(meters->pid(), seconds, &playingWakeups);
    // The same with a compositing manager, as most desktops run one: the
    // layers then need no shape cut to their visible pixels at each frame.
    ChildProcess compositor({"xcompmgr"}, s.Environment());
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const double composited = compositor.IsRunning() ? CpuShare(meters->pid(), seconds) : -1.0;
    player->Terminate();
    compositor.Terminate();
    std::this_thread::sleep_for(std::chrono::seconds(3));  // the peak stream falls silent
    const double silent = CpuShare(meters->pid(), seconds);
    std::printf("meters CPU while a tone plays on both channels for %.0f s: %.3f %% of a core (goal < 1 %%)\n",
                seconds, playing);
    std::printf("meters wake-ups a second per thread while the tone plays: %s\n", playingWakeups.c_str());
    if (composited >= 0) {
        std::printf("meters CPU while a tone plays, with a compositor, for %.0f s: %.3f %% of a core (goal < 1 %%)\n",
                    seconds, composited);
    } else {
        std::printf("meters CPU with a compositor: not measured (xcompmgr did not run)\n");
    }
    std::printf("meters CPU while nothing plays for %.0f s: %.3f %% of a core (goal < 0.2 %%)\n", seconds, silent);
    std::printf("meters resident memory: %.1f MiB (goal < 40 MiB)\n",
                static_cast<double>(ResidentKiB(meters->pid())) / 1024.0);
    s.PostToWindow(brev::kMetersTitle, brev::WM_METERS_CLOSE);
    meters->Wait(std::chrono::seconds(5));
    return 0;
}
