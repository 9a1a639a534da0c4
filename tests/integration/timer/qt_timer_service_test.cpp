// The event loop's timers: timers due together run in one pass of the loop,
// and a callback that runs a nested loop leaves the other timers running.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <vector>

#include "platform/timer/qt_timer_service.h"

namespace brev {
namespace {

const HWND kWindowA = reinterpret_cast<HWND>(0xA0);
const HWND kWindowB = reinterpret_cast<HWND>(0xB0);

// Runs the loop until `done` says so; a test that hangs fails instead.
template <typename Done>
bool RunUntil(QEventLoop& loop, Done done) {
    bool timedOut = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    guard.start(30000);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    poll.start(1);
    loop.exec();
    return !timedOut;
}

TEST(QtTimerServiceTest, ATimerStartedOffTheGridOfARelatedOneTicksInTheSamePassOfTheLoop) {
    QtTimerService timers;
    QObject context;
    // Cleared by a posted call: still set when a later callback runs in the
    // same pass, cleared once the loop has gone round.
    bool passOpen = false;
    int aTicks = 0;
    std::vector<bool> bSawA;
    timers.Start({kWindowA, 16}, 10, [&] {
        ++aTicks;
        passOpen = true;
        QMetaObject::invokeMethod(&context, [&] { passOpen = false; }, Qt::QueuedConnection);
    });
    // Timer B starts from the tick of a 7 ms timer, off A's 10 ms grid.
    timers.Start({kWindowB, 1}, 7, [&] {
        timers.Stop({kWindowB, 1});
        timers.Start({kWindowB, 16}, 10, [&] { bSawA.push_back(passOpen); });
    });
    QEventLoop loop;
    ASSERT_TRUE(RunUntil(loop, [&] { return bSawA.size() >= 6; }));
    timers.StopAll(kWindowA);
    timers.StopAll(kWindowB);
    EXPECT_EQ(bSawA, std::vector<bool>(bSawA.size(), true)) << "every tick of B ran right after A's";
    EXPECT_GE(aTicks, static_cast<int>(bSawA.size()));
}

TEST(QtTimerServiceTest, ACallbackRunningANestedLoopLeavesTheOtherTimersRunning) {
    QtTimerService timers;
    int bTicks = 0;
    bool nestedEnded = false;
    bool nestedInTime = false;
    timers.Start({kWindowB, 2}, 20, [&] { ++bTicks; });
    timers.Start({kWindowA, 1}, 10, [&] {
        timers.Stop({kWindowA, 1});
        // As a modal dialog opened from a timer would.
        QEventLoop nested;
        nestedInTime = RunUntil(nested, [&] { return bTicks >= 3; });
        nestedEnded = true;
    });
    QEventLoop loop;
    ASSERT_TRUE(RunUntil(loop, [&] { return nestedEnded; }));
    EXPECT_TRUE(nestedInTime);
    EXPECT_GE(bTicks, 3);
    EXPECT_TRUE(timers.Stop({kWindowB, 2}));
    EXPECT_FALSE(timers.Stop({kWindowA, 1})) << "stopped from its own tick";
}

}  // namespace
}  // namespace brev
