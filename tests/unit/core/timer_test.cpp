// Window timers on the manual clock: order, replacement, killing, and the
// end of a window's timers with the window.

#include <gtest/gtest.h>

#include <vector>

#include "platform/timer/manual_clock.h"
#include "platform/window/wnd.h"

namespace brev {
namespace {

class CTimerWnd : public CWnd {
public:
    using CWnd::CWnd;
    std::vector<std::pair<std::uint64_t, UINT_PTR>> ticks;
    UINT_PTR killOnTick = ~UINT_PTR{0};  // none
    void OnTimer(UINT_PTR id) {
        ticks.emplace_back(Timers().NowMs(), id);
        if (id == killOnTick) KillTimer(id);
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

}  // namespace
}  // namespace brev
