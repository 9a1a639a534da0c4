// The settings program on a private desktop: time from starting it to the
// first painted frame of its window on screen (its header picture there).

#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/agent/agent_session.h"

using namespace brev::test;
using Clock = std::chrono::steady_clock;

namespace {

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    AgentSession s;
    if (!s.Ready()) {
        std::fprintf(stderr, "private X or sound server did not start\n");
        return 1;
    }
    s.WriteSettings("[Settings]\nSkinName=Nocturne.ini\n");
    const QImage header = QImage(QString::fromStdString(std::string(BREV_INSTALL_DIR) + "/Resources/Home.png"))
                              .convertToFormat(QImage::Format_ARGB32);
    // The window opens centred: 521 × 505 pixels at the dialog font's units.
    const int left = (AgentSession::kWidth - 521) / 2 + 15;
    const int top = (AgentSession::kHeight - 505) / 2;
    auto shown = [&] {
        const QImage region = s.ScreenRegion(left, top, header.width(), header.height());
        return region.isNull() ? -1.0 : AgentSession::MatchShare(region, header);
    };

    const int rounds = argc > 1 ? std::atoi(argv[1]) : 10;
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        const auto t0 = Clock::now();
        ChildProcess settings({s.install.file("BrevSettings")}, s.Environment(), s.install.file("settings.log"));
        if (!WaitFor([&] { return shown() > 0.9; }, std::chrono::seconds(10))) {
            std::fprintf(stderr, "round %d: no window\n", i);
            continue;
        }
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        settings.Terminate();
        WaitFor([&] { const double m = shown(); return m >= 0 && m < 0.2; }, std::chrono::seconds(10));
    }
    std::printf("settings start -> first painted frame on screen: median %.1f ms over %zu rounds (goal < 300 ms)\n",
                Median(times), times.size());
    return times.empty() ? 1 : 0;
}
