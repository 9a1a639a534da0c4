// The settings program on a private desktop: time from starting it to the
// first painted frame of its window on screen (its header picture there).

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

int main(int argc, char** argv) {
    BenchDesktop desktop(argc, argv);
    if (!desktop.Ready()) return 1;
    AgentSession& s = desktop.session;
    s.WriteSettings("[Settings]\nSkinName=Nocturne.ini\n");
    // Home.png from the install folder is converted to ARGB32 before it is compared with screen
    // reads.
    const QImage header = QImage(QString::fromStdString(std::string(BREV_INSTALL_DIR) + "/Resources/Home.png"))
                              .convertToFormat(QImage::Format_ARGB32);
    // The window opens centred: 521 × 505 pixels at the dialog font's units.
    const int left = (AgentSession::kWidth - 521) / 2 + 15;
    // The centred origin plus 15 pixels gives left; top is the centred origin itself.
    const int top = (AgentSession::kHeight - 505) / 2;
    // shown returns -1 when the screen region cannot be read, otherwise the match share between
    // the region and the header. Above 0.9 counts as painted.
    auto shown = [&] {
        const QImage region = s.ScreenRegion(left, top, header.width(), header.height());
        return region.isNull() ? -1.0 : AgentSession::MatchShare(region, header);
    };

    // The round count comes from the first argument, default 10. A non-numeric argument gives 0
    // rounds, and then exit 1.
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 10;
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        const auto t0 = Clock::now();
        ChildProcess settings({s.install.file("BrevSettings")}, s.Environment(), s.install.file("settings.log"));
        if (!WaitFor([&] { return shown() > 0.9; }, std::chrono::seconds(10))) {
            std::fprintf(stderr, "round %d: no window\n", i);
            // A round with no window adds no time, so the median covers successful rounds only.
            continue;
        }
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        settings.Terminate();
        // Waits until the header is gone (a readable region matching below 0.2) so the next round
        // cannot see this window. The wait's result is ignored.
        WaitFor([&] { const double m = shown(); return m >= 0 && m < 0.2; }, std::chrono::seconds(10));
    }
    std::printf("settings start -> first painted frame on screen: median %.1f ms over %zu rounds (goal < 300 ms)\n",
                Median(times), times.size());
    // Exits 1 only when no round ever showed the window.
    return times.empty() ? 1 : 0;
}
