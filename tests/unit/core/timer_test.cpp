// Window timers on the manual clock: order, replacement, killing, the end of
// a window's timers with the window, and timers of related periods sharing
// their ticks (the event loop's timers follow the same queue).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/timer/manual_clock.h"
#include "platform/timer/timer_queue.h"
#include "platform/window/wnd.h"

namespace brev {
namespace {

class CTimerWnd : public CWnd {
public:
    using CWnd::CWnd;
    std::vector<std::pair<std::uint64_t, UINT_PTR>> ticks;
    UINT_PTR killOnTick = ~UINT_PTR{0};  // none
    std::function<void(UINT_PTR)> onTick;
    void OnTimer(UINT_PTR id) {
        ticks.emplace_back(Timers().NowMs(), id);
        if (id == killOnTick) KillTimer(id);
        if (onTick) onTick(id);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTimerWnd, CWnd)
    ON_WM_TIMER()
END_MESSAGE_MAP()

using Ticks = std::vector<std::pair<std::uint64_t, UINT_PTR>>;

TEST(TimerTest, TimersFireInDueOrderOnTheManualClock) {
    ManualClock clock;
    CTimerWnd w(clock);
    ASSERT_TRUE(w.CreateWindowHandle("T"));
    EXPECT_EQ(w.SetTimer(16, 10), 16u);
    w.SetTimer(48, 25);
    clock.Advance(50);
    EXPECT_EQ(w.ticks, (Ticks{{10, 16}, {20, 16}, {25, 48}, {30, 16}, {40, 16}, {50, 16}, {50, 48}}));
}

TEST(TimerTest, SettingATimerAgainReplacesItAndRestartsItsPeriod) {
    ManualClock clock;
    CTimerWnd w(clock);
    ASSERT_TRUE(w.CreateWindowHandle("T"));
    w.SetTimer(1, 10);
    clock.Advance(15);
    w.SetTimer(1, 100);  // replaces: next tick at 115, not 20
    clock.Advance(99);
    EXPECT_EQ(w.ticks, (Ticks{{10, 1}}));
    clock.Advance(1);
    EXPECT_EQ(w.ticks, (Ticks{{10, 1}, {115, 1}}));
    EXPECT_EQ(clock.IntervalOf({w.GetSafeHwnd(), 1}), 100u);
}

TEST(TimerTest, ATimerKilledFromItsOwnTickStopsAndOthersGoOn) {
    ManualClock clock;
    CTimerWnd w(clock);
    ASSERT_TRUE(w.CreateWindowHandle("T"));
    w.killOnTick = 2;
    w.SetTimer(2, 10);
    w.SetTimer(3, 30);
    clock.Advance(60);
    EXPECT_EQ(w.ticks, (Ticks{{10, 2}, {30, 3}, {60, 3}}));
    EXPECT_FALSE(w.KillTimer(2)) << "already gone";
    EXPECT_TRUE(w.KillTimer(3));
}

TEST(TimerTest, TimersOfTheSameIdOnTwoWindowsAreIndependent) {
    ManualClock clock;
    CTimerWnd a(clock), b(clock);
    ASSERT_TRUE(a.CreateWindowHandle("A"));
    ASSERT_TRUE(b.CreateWindowHandle("B"));
    a.SetTimer(0, 50);
    b.SetTimer(0, 20);
    clock.Advance(50);
    EXPECT_EQ(a.ticks, (Ticks{{50, 0}}));
    EXPECT_EQ(b.ticks, (Ticks{{20, 0}, {40, 0}}));
}

TEST(TimerTest, DestroyingAWindowEndsItsTimers) {
    ManualClock clock;
    CTimerWnd w(clock);
    ASSERT_TRUE(w.CreateWindowHandle("T"));
    w.SetTimer(5, 10);
    w.DestroyWindow();
    EXPECT_EQ(clock.RunningCount(), 0u);
    clock.Advance(100);
    EXPECT_TRUE(w.ticks.empty());
    EXPECT_EQ(w.SetTimer(5, 10), 0u) << "no timers without a window";
}


// The first tick of a timer started while a related one runs, and the ticks
// after it: [start, period) of the running timer, then of the new one.
struct SharedTickCase {
    const char* what;
    UINT runningPeriod;
    std::uint64_t startAt;
    UINT period;
    Ticks expected;  // the new timer's (id 2) first three ticks
};

class SharedTickTest : public ::testing::TestWithParam<SharedTickCase> {};

TEST_P(SharedTickTest, ANewTimerTakesItsFirstTickOnTheRunningOnesGridAndKeepsItsPeriod) {
    const SharedTickCase& c = GetParam();
    ManualClock clock;
    CTimerWnd w(clock);
    ASSERT_TRUE(w.CreateWindowHandle("T"));
    w.SetTimer(1, c.runningPeriod);
    clock.Advance(c.startAt);
    w.SetTimer(2, c.period);
    w.ticks.clear();
    clock.Advance(3 * c.period + c.period / 2 + 1);
    Ticks mine;
    for (const auto& t : w.ticks) {
        if (t.second == 2 && mine.size() < 3) mine.push_back(t);
    }
    EXPECT_EQ(mine, c.expected) << c.what;
    EXPECT_EQ(clock.IntervalOf({w.GetSafeHwnd(), 2}), c.period) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Timers, SharedTickTest,
    ::testing::Values(
        SharedTickCase{"same period, 3 ms later: 3 ms early", 10, 3, 10, {{10, 2}, {20, 2}, {30, 2}}},
        SharedTickCase{"same period, half a period later: early", 10, 5, 10, {{10, 2}, {20, 2}, {30, 2}}},
        SharedTickCase{"same period, 7 ms later: 3 ms late", 10, 7, 10, {{20, 2}, {30, 2}, {40, 2}}},
        SharedTickCase{"same period, on its grid: as asked", 10, 20, 10, {{30, 2}, {40, 2}, {50, 2}}},
        SharedTickCase{"a divisor of the running period", 50, 23, 10, {{30, 2}, {40, 2}, {50, 2}}},
        SharedTickCase{"a multiple of the running period", 10, 24, 50, {{70, 2}, {120, 2}, {170, 2}}},
        SharedTickCase{"a multiple, 20 ms off a 50 ms grid", 50, 20, 100, {{100, 2}, {200, 2}, {300, 2}}},
        SharedTickCase{"an unrelated period keeps its phase", 10, 3, 15, {{18, 2}, {33, 2}, {48, 2}}},
        SharedTickCase{"a long period keeps its phase", 10, 3, 500, {{503, 2}, {1003, 2}, {1503, 2}}},
        SharedTickCase{"beside a long period too", 200, 30, 200, {{230, 2}, {430, 2}, {630, 2}}}),
    [](const ::testing::TestParamInfo<SharedTickCase>& param) { return "Case" + std::to_string(param.index); });

// A popup's 100 ms stay starts from the last tick of its 10 ms fade, while
// the 50 ms peak timer runs: on the fade's grid alone it would wake the
// loop 20 ms after each peak tick; on the peak timer's grid it never wakes
// it on its own.
TEST(TimerTest, BesideAFineAndACoarseRelatedTimerANewOneTakesTheCoarseGrid) {
    ManualClock clock;
    CTimerWnd w(clock);
    ASSERT_TRUE(w.CreateWindowHandle("T"));
    w.SetTimer(1, 50);  // ticks at 50, 100, 150, ...
    w.SetTimer(2, 10);  // on the same grid: 10, 20, ...
    clock.Advance(20);
    w.SetTimer(3, 100);  // one period on would be 120, 20 ms off the 50 ms grid
    w.ticks.clear();
    clock.Advance(300);
    Ticks stay;
    for (const auto& t : w.ticks) {
        if (t.second == 3) stay.push_back(t);
    }
    EXPECT_EQ(stay, (Ticks{{100, 3}, {200, 3}, {300, 3}}));
}

TEST(TimerTest, TimersSharingATickFireInTheOrderTheyWereStarted) {
    ManualClock clock;
    CTimerWnd a(clock), b(clock);
    ASSERT_TRUE(a.CreateWindowHandle("A"));
    ASSERT_TRUE(b.CreateWindowHandle("B"));
    b.SetTimer(7, 10);
    clock.Advance(4);
    a.SetTimer(16, 10);  // first tick at 10, with b's
    std::vector<std::pair<char, std::uint64_t>> order;
    a.onTick = [&](UINT_PTR) { order.emplace_back('a', clock.NowMs()); };
    b.onTick = [&](UINT_PTR) { order.emplace_back('b', clock.NowMs()); };
    clock.Advance(16);
    EXPECT_EQ(order, (std::vector<std::pair<char, std::uint64_t>>{{'b', 10}, {'a', 10}, {'b', 20}, {'a', 20}}));
}

TEST(TimerTest, ATimerStoppedByAnotherOfTheSameTickDoesNotFire) {
    ManualClock clock;
    CTimerWnd a(clock), b(clock);
    ASSERT_TRUE(a.CreateWindowHandle("A"));
    ASSERT_TRUE(b.CreateWindowHandle("B"));
    a.SetTimer(1, 10);
    a.SetTimer(2, 10);
    b.SetTimer(3, 10);
    clock.Advance(10);
    ASSERT_EQ(a.ticks, (Ticks{{10, 1}, {10, 2}}));
    ASSERT_EQ(b.ticks, (Ticks{{10, 3}}));
    // At the next tick timer 1 kills timer 2 and destroys window b: neither
    // fires, although both were due in the same tick.
    a.onTick = [&](UINT_PTR id) {
        if (id != 1) return;
        a.KillTimer(2);
        b.DestroyWindow();
    };
    clock.Advance(10);
    EXPECT_EQ(a.ticks, (Ticks{{10, 1}, {10, 2}, {20, 1}}));
    EXPECT_EQ(b.ticks, (Ticks{{10, 3}}));
    EXPECT_EQ(clock.RunningCount(), 1u);
}

TEST(TimerTest, ATimerRestartedFromItsOwnTickStartsAgainOnTheGridOfTheOthers) {
    ManualClock clock;
    CTimerWnd w(clock);
    ASSERT_TRUE(w.CreateWindowHandle("T"));
    w.SetTimer(1, 10);
    w.SetTimer(2, 50);
    // Timer 1 restarts itself at 30 with 100 ms: due at 150, the point of the
    // 50 ms timer's grid nearest to 130.
    w.onTick = [&](UINT_PTR id) {
        if (id == 1 && w.Timers().NowMs() == 30) w.SetTimer(1, 100);
    };
    clock.Advance(260);
    Ticks ones;
    for (const auto& t : w.ticks) {
        if (t.second == 1) ones.push_back(t);
    }
    EXPECT_EQ(ones, (Ticks{{10, 1}, {20, 1}, {30, 1}, {150, 1}, {250, 1}}));
    EXPECT_EQ(clock.IntervalOf({w.GetSafeHwnd(), 1}), 100u);
    // Stopped and started again with nothing else running: as asked.
    w.KillTimer(2);
    w.KillTimer(1);
    clock.Advance(7);
    w.SetTimer(1, 10);
    w.ticks.clear();
    clock.Advance(10);
    EXPECT_EQ(w.ticks, (Ticks{{277, 1}}));
}

TEST(TimerTest, ATimerWhoseTicksWereMissedFiresOnceAndStaysOnItsGrid) {
    TimerQueue queue;
    int fired = 0;
    queue.Start({nullptr, 1}, 10, [&] { ++fired; }, 0);
    EXPECT_EQ(queue.NextDue(), std::optional<std::uint64_t>(10));
    // Woken 25 ms late: one tick, the next on the old grid.
    auto fire = queue.TakeDue(35);
    ASSERT_TRUE(fire);
    fire();
    EXPECT_FALSE(queue.TakeDue(35)) << "once per pass";
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(queue.NextDue(), std::optional<std::uint64_t>(40));
    EXPECT_FALSE(queue.TakeDue(39));
    EXPECT_TRUE(queue.TakeDue(40));
    EXPECT_EQ(queue.NextDue(), std::optional<std::uint64_t>(50));
}

}  // namespace
}  // namespace brev
