// Median time from starting `BrevVolCtrl -VU 10` to a stand-in agent having
// the message, over many runs.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sstream>
#include <vector>

#include "tests/support/process/child_process.h"
#include "tests/support/process/temp_dir.h"

namespace {

// Monotonic nanoseconds. The latency below subtracts this from the stamp in the receiver's log, so
// both are taken as the same clock's nanoseconds.
long long MonotonicNs() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// Each log line is parsed as a hex message number, two decimals and a nanosecond stamp. A line
// that does not yield all four fields is skipped, and only the stamps are kept, in file order.
std::vector<long long> ReceivedTimes(const std::string& log) {
    std::vector<long long> out;
    std::istringstream in(brev::test::ReadFile(log));
    std::string line;
    while (std::getline(in, line)) {
        unsigned msg = 0;
        long long w = 0, l = 0, ns = 0;
        if (std::sscanf(line.c_str(), "%X %lld %lld %lld", &msg, &w, &l, &ns) == 4) out.push_back(ns);
    }
    return out;
}

}  // namespace

int main() {
    using namespace brev::test;
    TempDir dir;
    // The empty DISPLAY and the offscreen Qt platform keep both processes off any X server.
    // XDG_RUNTIME_DIR points both at the same temporary folder.
    const std::map<std::string, std::string> env{{"XDG_RUNTIME_DIR", dir.path()}, {"DISPLAY", ""}, {"QT_QPA_PLATFORM", "offscreen"}};
    const std::string log = dir.file("received.log");
    const std::string out = dir.file("receiver.out");
    ChildProcess receiver({BREV_RECEIVER, "--title", "Brev3.0", "--log", log}, env, out);
    // Waiting for "ready" in the receiver's output keeps its start-up out of the first measured
    // run.
    if (!WaitFor([&] { return ReadFile(out).find("ready") != std::string::npos; })) {
        std::fprintf(stderr, "receiver did not start\n");
        return 1;
    }
    constexpr int kRuns = 60;
    std::vector<double> ms;
    for (int i = 0; i < kRuns; ++i) {
        const long long start = MonotonicNs();
        ChildProcess tool({BREV_VOLCTRL, "-VU", "10"}, env);
        // Run i is done once the log holds i + 1 entries, one for each tool started so far. The
        // newest entry is then taken as this run's arrival.
        if (!WaitFor([&] { return ReceivedTimes(log).size() >= static_cast<std::size_t>(i + 1); })) {
            std::fprintf(stderr, "message %d never arrived\n", i);
            return 1;
        }
        tool.Wait();
        ms.push_back(static_cast<double>(ReceivedTimes(log).back() - start) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    // With 60 sorted runs the median is ms[30] and p90 is ms[54].
    std::printf("ipc BrevVolCtrl -VU 10 start->agent has message: median %.2f ms, p90 %.2f ms over %d runs (goal < 5 ms)\n",
                ms[ms.size() / 2], ms[ms.size() * 9 / 10], kRuns);
    return 0;
}
