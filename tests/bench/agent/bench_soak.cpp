// The agent under a long run of volume changes: 10,000 levels posted the
// way BrevVolCtrl posts them, 200 a second, each one a popup of the shown
// skin. Prints the agent's resident memory after 1,000 and after 10,000
// changes, and what the user sees at the end: the last level on the sound
// server, the popup showing it, then the popup gone.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "common/messages/program_messages.h"
#include "tests/support/agent/agent_session.h"
#include "tests/support/agent/bench_desktop.h"
#include "tests/support/process/child_process.h"
#include "tests/support/process/proc_stats.h"

using namespace brev::test;
using Clock = std::chrono::steady_clock;

int main(int argc, char** argv) {
    BenchDesktop desktop(argc, argv);
    if (!desktop.StartAgent("[Settings]\nSkinName=Nocturne.ini\nPosition=TopLeft\n")) return 1;
    AgentSession& s = desktop.session;
    const QImage back = AgentSession::SkinPicture("Nocturne/volume_back.png");
    const QImage idle = s.ScreenRegion(0, 0, back.width(), back.height());
    auto shown = [&] {
        const QImage region = s.ScreenRegion(0, 0, back.width(), back.height());
        return !region.isNull() && AgentSession::MatchShare(region, back) > 0.6;
    };
    auto empty = [&] {
        const QImage region = s.ScreenRegion(0, 0, back.width(), back.height());
        return !region.isNull() && region == idle;
    };

    constexpr int kChanges = 10000;
    constexpr auto kPace = std::chrono::microseconds(5000);  // 200 a second
    const pid_t pid = s.agent->pid();
    long afterFirstThousand = -1;
    int failedPosts = 0;
    int level = 0;
    const auto t0 = Clock::now();
    for (int i = 1; i <= kChanges; ++i) {
        level = 20 + (i * 37) % 61;  // 20..80, every step a change
        if (!s.PostToAgent(brev::WM_AGENT_VOLUME_UP, level)) ++failedPosts;
        std::this_thread::sleep_until(t0 + kPace * i);
        if (i == 1000) afterFirstThousand = ResidentKiB(pid);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    const bool reached = WaitFor([&] { return s.SinkPercent() == level; }, std::chrono::seconds(10));
    const long afterAll = ResidentKiB(pid);
    const bool alive = s.agent->IsRunning();
    const bool popupUp = WaitFor(shown, std::chrono::seconds(5));
    const bool popupGone = WaitFor(empty, std::chrono::seconds(30));

    std::printf("soak: %d volume changes posted in %.1f s (%d posts failed); agent resident memory %ld KiB after "
                "1,000, %ld KiB after 10,000: growth %ld KiB (goal <= 1024)\n",
                kChanges, seconds, failedPosts, afterFirstThousand, afterAll, afterAll - afterFirstThousand);
    std::printf("soak: at the end the agent is %s, the sound server %s the last level %d %%, the popup %s and then %s\n",
                alive ? "running" : "GONE", reached ? "holds" : "does NOT hold", level,
                popupUp ? "shows" : "does NOT show", popupGone ? "fades away" : "STAYS");
    const bool ok = alive && reached && popupUp && popupGone && failedPosts == 0 && afterFirstThousand > 0 &&
                    afterAll - afterFirstThousand <= 1024;
    return ok ? 0 : 1;
}
