// What one brightness step costs on a real X server that keeps gamma ramps
// (Xorg's dummy driver, one 1280x800 monitor). Prints one line with its goal.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "common/gamma/gamma_ramp.h"
#include "platform/gamma/display_gamma.h"
#include "tests/support/xserver/xvfb_server.h"

namespace {

// Median takes the vector by value, so sorting leaves the caller's order intact. For an even count
// it picks the upper middle element: 400 samples give index 200. An empty vector yields 0.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

}  // namespace

int main() {
    brev::test::XvfbServer server(1280, 800, brev::test::XServerKind::DummyXorg);
    if (!server.started()) {
        std::fprintf(stderr, "gamma bench: Xorg with the dummy driver did not start\n");
        return 1;
    }
    auto service = brev::CreateX11Gamma(server.display());
    brev::CGammaRamp gamma(*service);
    // The clock starts after the service and CGammaRamp are built, so openMs times only the
    // IsGammaAvailable call.
    const auto openStart = std::chrono::steady_clock::now();
    if (!gamma.IsGammaAvailable()) {
        std::fprintf(stderr, "gamma bench: the server has no gamma ramps\n");
        return 1;
    }
    const double openMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - openStart).count();
    std::vector<double> ms;
    for (int i = 0; i < 400; ++i) {
        // b steps by 5 and wraps at 256: 0, 5, …, 255, then i = 52 gives 260 % 256 = 4. Two
        // consecutive calls therefore always ask for different values.
        const auto b = static_cast<brev::WORD>((i * 5) % 256);
        const auto t0 = std::chrono::steady_clock::now();
        if (!gamma.SetBrightness(b)) {
            std::fprintf(stderr, "gamma bench: SetBrightness(%u) failed\n", b);
            return 1;
        }
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    // The p95 entry is sorted[400 * 95 / 100] = sorted[380]. The loop has run 400 times by here,
    // so the index is in range.
    std::printf("gamma SetBrightness on Xorg dummy: median %.3f ms, p95 %.3f ms over %zu calls (goal < 2 ms); "
                "first connection %.2f ms\n",
                Median(ms), sorted[sorted.size() * 95 / 100], ms.size(), openMs);
    return 0;
}
