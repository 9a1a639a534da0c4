#include "tests/support/agent/bench_desktop.h"

#include <cstdio>
#include <cstdlib>

namespace brev::test {

namespace {

// The platform has to be chosen before the application object exists, so
// the choice is made on the way to its constructor.
int& OffscreenUnlessChosen(int& argc) {
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return argc;
}

}  // namespace

BenchDesktop::BenchDesktop(int& argc, char** argv) : m_app(OffscreenUnlessChosen(argc), argv) {}

bool BenchDesktop::Ready() const {
    if (session.Ready()) return true;
    std::fprintf(stderr, "private X or sound server did not start\n");
    return false;
}

bool BenchDesktop::StartAgent(const std::string& settings) {
    if (!Ready()) return false;
    session.WriteSettings(settings);
    if (session.StartAgent()) return true;
    std::fprintf(stderr, "the agent did not start\n");
    return false;
}

}  // namespace brev::test
