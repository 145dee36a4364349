/*
 * Drives a timer window on a hand-moved clock. A test sets g_now forward and calls PumpPending,
 * which dispatches what has become due, and CCounter adds up the ticks that arrive. The tick hook
 * must be in place before the timer starts and goes back to null once the windows are gone.
 */
#include "engine/TimerWnd.h"
#include "platform/framework/Time.h"
#include "platform/windowing/Windowing.h"

#include <gtest/gtest.h>

namespace timer_wnd_test {

using namespace torvane;

class CCounter : public ITimerTarget {
public:
    void OnTimerTick() override { ++ticks; }
    int ticks = 0;
};

DWORD g_now = 50000;
DWORD TestClock()
{
    return g_now;
}

void PumpPending()
{
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&msg);
}

class CTestApp : public CWinApp {
public:
    CTestApp() : CWinApp(u"Timer Test") {}
};


TEST(TimerWnd, CallsTheLastTargetOnTheLastPeriod)
{
    VsSetTickCountHook(&TestClock);
    {
        CTestApp app;
        CWnd main;
        ASSERT_TRUE(main.CreateEx(0, nullptr, u"main", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
        app.m_pMainWnd = &main;

        CCounter first;
        CCounter second;
        CTimerWnd timer;
        timer.StopTimer(); // before any start: only the target is cleared
        EXPECT_EQ(timer.m_created, 0);
        timer.StartTimer(100, &first);
        ASSERT_EQ(timer.m_created, 1);
        EXPECT_EQ(::GetParent(timer.GetSafeHwnd()), main.GetSafeHwnd());
        EXPECT_FALSE(::IsWindowVisible(timer.GetSafeHwnd()));
        timer.StartTimer(500, &second);
        // 200 ms is past the first period of 100 but short of 500, so silence from both counters
        // shows that the restart replaced target and period together.
        g_now += 200;
        PumpPending();
        EXPECT_EQ(first.ticks, 0);
        EXPECT_EQ(second.ticks, 0);
        g_now += 300;
        PumpPending();
        EXPECT_EQ(second.ticks, 1);
        timer.StopTimer();
        // Two further periods of 500 pass, so an unchanged count proves the stop.
        g_now += 1000;
        PumpPending();
        EXPECT_EQ(second.ticks, 1);
        EXPECT_EQ(timer.m_target, nullptr);
        timer.DestroyWindow();
        // main is destroyed before app, which must not keep a pointer to it.
        app.m_pMainWnd = nullptr;
    }
    VsSetTickCountHook(nullptr);
}

TEST(TimerWnd, WithoutAMainWindowNothingStarts)
{
    CCounter target;
    CTimerWnd timer;
    timer.StartTimer(10, &target);
    EXPECT_EQ(timer.m_created, 0);
    EXPECT_EQ(timer.GetSafeHwnd(), nullptr);
    EXPECT_EQ(timer.m_target, nullptr);
}

}  // namespace timer_wnd_test
