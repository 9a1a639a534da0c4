// Ending signals reach the program as a call on its event loop, never in
// the signal handler, and are given back when the object goes.

#include <gtest/gtest.h>

#include <csignal>
#include <vector>

#include <QCoreApplication>

#include "platform/signals/exit_signals.h"

namespace brev {
namespace {

volatile std::sig_atomic_t g_earlierHandlerRan = 0;
extern "C" void EarlierHandler(int) { g_earlierHandlerRan = 1; }

void RunLoopOnce() {
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

TEST(ExitSignalsTest, EachEndingSignalIsHandedToTheLoopAndTheEarlierHandlerComesBack) {
    struct sigaction earlier {};
    earlier.sa_handler = &EarlierHandler;
    sigemptyset(&earlier.sa_mask);
    struct sigaction saved[3] {};
    const int ending[] = {SIGTERM, SIGINT, SIGHUP};
    for (int i = 0; i < 3; ++i) ASSERT_EQ(::sigaction(ending[i], &earlier, &saved[i]), 0);

    {
        std::vector<int> seen;
        ExitSignals exits([&](int signal) { seen.push_back(signal); });
        ASSERT_TRUE(exits.Active());
        ExitSignals second([](int) {});
        EXPECT_FALSE(second.Active()) << "one owner per process";

        for (const int signal : ending) {
            SCOPED_TRACE(signal);
            seen.clear();
            ASSERT_EQ(::raise(signal), 0);
            EXPECT_TRUE(seen.empty()) << "handled inside the signal handler";
            RunLoopOnce();
            EXPECT_EQ(seen, std::vector<int>{signal});
        }
        // Two at once: both arrive, in order.
        seen.clear();
        ::raise(SIGHUP);
        ::raise(SIGTERM);
        RunLoopOnce();
        EXPECT_EQ(seen, (std::vector<int>{SIGHUP, SIGTERM}));
        EXPECT_EQ(g_earlierHandlerRan, 0);
    }

    for (const int signal : ending) {
        g_earlierHandlerRan = 0;
        ::raise(signal);
        EXPECT_EQ(g_earlierHandlerRan, 1) << "signal " << signal << " was not given back";
    }
    for (int i = 0; i < 3; ++i) ::sigaction(ending[i], &saved[i], nullptr);

    // Free again: a new owner takes them.
    ExitSignals again([](int) {});
    EXPECT_TRUE(again.Active());
}

}  // namespace
}  // namespace brev
