// The agent on a headless sway: time from a volume change (pactl) to the
// first frame of its popup on screen, natively (layer-shell surfaces) and
// through XWayland; the native agent's wake-ups while idle; and wob, a
// layer-shell bar of the same kind, on the same sway as a peer: time from
// a value written to it to its first frame, and its idle wake-ups.
//
// The screen is read with grim, whose every look is a process of its own:
// each figure carries its cost (grim_ms, a look at an unchanging region),
// which bounds how finely a first frame is seen, the same for all three.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <QGuiApplication>
#include <QImage>

#include "tests/support/agent/agent_session.h"
#include "tests/support/process/proc_stats.h"
#include "tests/support/process/temp_dir.h"
#include "tests/support/wayland/sway_server.h"
#include "tests/support/xserver/screen_probe.h"

using namespace brev::test;
using Clock = std::chrono::steady_clock;

namespace {

double MsSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// Voluntary context switches of every thread of a process.
long long Switches(pid_t pid) {
    long long total = 0;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = ::opendir(tasks.c_str());
    if (!dir) return -1;
    while (const dirent* e = ::readdir(dir)) {
        if (e->d_name[0] == '.') continue;
        std::ifstream in(tasks + "/" + e->d_name + "/status");
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0) total += std::stoll(line.substr(24));
        }
    }
    ::closedir(dir);
    return total;
}

double WakeupsPerSecond(pid_t pid, double seconds) {
    const long long before = Switches(pid);
    const auto t0 = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    return static_cast<double>(Switches(pid) - before) / wall;
}

struct Figures {
    std::vector<double> firstFrame;
    std::vector<double> grim;
};

// Rounds of `change` (which starts the change and returns at once), each
// timed to the first look at `region` that differs from before it.
Figures TimeFirstFrames(const SwayServer& sway, const QRect& region, int rounds,
                        const std::function<void(int)>& change, const std::function<void()>& settle) {
    Figures f;
    for (int i = 0; i < rounds; ++i) {
        const QImage idle = sway.Grab(region.x(), region.y(), region.width(), region.height());
        const auto g0 = Clock::now();
        (void)sway.Grab(region.x(), region.y(), region.width(), region.height());
        f.grim.push_back(MsSince(g0));
        const auto t0 = Clock::now();
        change(i);
        double seen = -1;
        while (seen < 0 && MsSince(t0) < 5000) {
            const QImage now = sway.Grab(region.x(), region.y(), region.width(), region.height());
            if (!now.isNull() && now != idle) seen = MsSince(t0);
        }
        if (seen >= 0) f.firstFrame.push_back(seen);
        else std::fprintf(stderr, "round %d: nothing was seen\n", i);
        settle();
    }
    return f;
}

void Print(const char* what, const Figures& f) {
    std::printf("%s_ms median=%.1f p95=%.1f grim_ms median=%.1f (%zu rounds)\n", what, Median(f.firstFrame),
                Percentile95(f.firstFrame), Median(f.grim), f.firstFrame.size());
}

// The agent on a headless sway, natively or through XWayland.
Figures AgentFirstFrames(bool native, int rounds, double idleSeconds) {
    AgentSession s(native ? AgentSession::Sway::Native : AgentSession::Sway::WithXWayland);
    if (!native) s.qtPlatform = "xcb";
    if (!s.Ready()) {
        std::fprintf(stderr, "sway or the sound server did not start\n");
        return {};
    }
    s.WriteSettings("[Settings]\nSkinName=Nocturne.ini\nPosition=TopLeft\nShowTime=1\n");
    if (!s.StartAgent()) {
        std::fprintf(stderr, "the agent did not start\n");
        return {};
    }
    const QImage back = AgentSession::SkinPicture("Nocturne/volume_back.png");
    const auto settle = [&] {
        WaitFor([&] { return AgentSession::MatchShare(s.ScreenRegion(0, 0, back.width(), back.height()), back) < 0.05; },
                std::chrono::seconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    };
    WaitFor([&] { return AgentSession::MatchShare(s.ScreenRegion(0, 0, back.width(), back.height()), back) > 0.6; },
            std::chrono::seconds(10));
    settle();
    // The label and number: bright on dark, so the faintest first frame
    // already changes these pixels.
    const Figures f = TimeFirstFrames(
        *s.sway, QRect(70, 10, 160, 40), rounds,
        [&](int i) {
            ChildProcess({"pactl", "set-sink-volume", s.pulse.SinkName(), std::to_string(40 + (i % 2) * 20) + "%"},
                         s.pulse.Environment())
                .Wait();
        },
        settle);
    if (native && idleSeconds > 0) {
        settle();
        std::printf("native agent idle for %.0f s after its last popup: %.2f wake-ups a second across its threads "
                    "(goal 0), resident memory %.1f MiB\n",
                    idleSeconds, WakeupsPerSecond(s.agent->pid(), idleSeconds),
                    static_cast<double>(ResidentKiB(s.agent->pid())) / 1024.0);
    }
    return f;
}

// wob on a headless sway, fed through a pipe as its users feed it.
void Wob(int rounds, double idleSeconds) {
    SwayServer sway(SwayOptions{AgentSession::kWidth, AgentSession::kHeight, false});
    if (!sway.started()) {
        std::fprintf(stderr, "sway did not start\n");
        return;
    }
    const TempDir dir;
    const std::string fifo = dir.file("wob.fifo");
    if (::mkfifo(fifo.c_str(), 0600) != 0) return;
    // wob wants a runtime folder of its own, as a user's session has.
    const TempDir runtime;
    ::chmod(runtime.path().c_str(), 0700);
    ChildProcess wob = sway.Spawn({"sh", "-c", "exec wob < " + fifo}, {{"XDG_RUNTIME_DIR", runtime.path()}},
                                  dir.file("wob.log"));
    const int feed = ::open(fifo.c_str(), O_WRONLY);
    if (feed < 0) return;
    const auto write = [feed](int value) {
        const std::string line = std::to_string(value) + "\n";
        (void)!::write(feed, line.data(), line.size());
    };
    // Where it draws: the screen's difference after a first value.
    const QImage before = sway.Grab(0, 0, AgentSession::kWidth, AgentSession::kHeight);
    write(50);
    QRect drawn;
    WaitFor([&] {
        const QImage now = sway.Grab(0, 0, AgentSession::kWidth, AgentSession::kHeight);
        if (now.isNull() || now == before) return false;
        for (int y = 0; y < now.height(); ++y)
            for (int x = 0; x < now.width(); ++x)
                if (now.pixel(x, y) != before.pixel(x, y)) drawn |= QRect(x, y, 1, 1);
        return true;
    });
    if (drawn.isEmpty()) {
        std::fprintf(stderr, "wob drew nothing: %s\n", ReadFile(dir.file("wob.log")).c_str());
        ::close(feed);
        return;
    }
    const auto gone = [&] {
        WaitFor([&] { return sway.Grab(drawn.x(), drawn.y(), drawn.width(), drawn.height()) ==
                             before.copy(drawn); },
                std::chrono::seconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    };
    gone();
    const Figures f = TimeFirstFrames(sway, drawn, rounds, [&](int i) { write(40 + (i % 2) * 20); }, gone);
    Print("wob_first_frame", f);
    if (idleSeconds > 0) {
        std::printf("wob idle for %.0f s: %.2f wake-ups a second\n", idleSeconds,
                    WakeupsPerSecond(wob.pid(), idleSeconds));
    }
    ::close(feed);
}

}  // namespace

int main(int argc, char** argv) {
    // Each figure as soon as it is known; a peer that ends early does not
    // end the benchmark with it.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::signal(SIGPIPE, SIG_IGN);
    // Qt reads the pictures only.
    QGuiApplication app(argc, argv);
    const double idleSeconds = argc > 1 ? std::atof(argv[1]) : 30.0;
    constexpr int kRounds = 20;
    const Figures native = AgentFirstFrames(true, kRounds, idleSeconds);
    const Figures xwayland = AgentFirstFrames(false, kRounds, 0);
    Print("sway_native_popup_latency", native);
    Print("sway_xwayland_popup_latency", xwayland);
    std::printf("agent pactl set-sink-volume -> first popup frame on sway: native %.1f ms, XWayland %.1f ms "
                "(goal: native not slower)\n",
                Median(native.firstFrame), Median(xwayland.firstFrame));
    Wob(kRounds, idleSeconds);
    std::fflush(stdout);
    return native.firstFrame.empty() || xwayland.firstFrame.empty() ? 1 : 0;
}
