/*
 * Checks that sent messages, timers, events and locks work across threads as Win32 code expects.
 * Worker threads send messages to a window created by the test thread, and its handlers record
 * what arrived, on which thread, and answer with a value the sender can check. The test thread
 * therefore has to wait in a way that serves sends, or the worker stays blocked. The timer tests
 * pump the queue by hand, first on a clock that the test moves and then on the real one.
 */
#include "platform/framework/Time.h"
#include "platform/windowing/Windowing.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace wnd_thread_test {

const UINT WM_PROGRESS = WM_USER + 20;
const UINT ID_DONE = 32813;

class CHostWnd : public CWnd {
public:
    std::vector<int> progress;
    std::atomic<bool> done{false};
    std::thread::id servedOn;

protected:
    // The answer is percent + 1, so 20 gives 21 and a served message never answers 0.
    afx_msg LRESULT OnProgress(WPARAM percent, LPARAM)
    {
        servedOn = std::this_thread::get_id();
        progress.push_back(static_cast<int>(percent));
        return static_cast<LRESULT>(percent) + 1;
    }
    afx_msg void OnDone() { done = true; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CHostWnd, CWnd)
    ON_MESSAGE(WM_PROGRESS, &CHostWnd::OnProgress)
    ON_COMMAND(ID_DONE, &CHostWnd::OnDone)
END_MESSAGE_MAP()

// Reports like the engine's evaluation: progress and the end by sent messages.
class CReporter : public CWorkerThread {
public:
    HWND host = nullptr;
    std::vector<LRESULT> answers;
    int steps = 5;
    std::atomic<bool> ignoreStop{false};
    // Stopping in this destructor asks Run to end before answers and ignoreStop, which it uses,
    // are destroyed.
    ~CReporter() override { Stop(); }

protected:
    void Run() override
    {
        for (int i = 1; i <= steps; ++i) {
            // The flag is read only between sends. A stop seen here returns without sending
            // ID_DONE.
            if (StopRequested() && !ignoreStop)
                return;
            answers.push_back(SendMessage(host, WM_PROGRESS, static_cast<WPARAM>(i * 20), 0));
        }
        // Holds the thread alive whatever Stop asks; once released, it still sends ID_DONE without
        // looking at the flag.
        while (ignoreStop)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        SendMessage(host, WM_COMMAND, ID_DONE, 0);
    }
};

TEST(WndThread, WorkerSendsAreServedWhileTheWindowThreadWaitsForIt)
{
    CHostWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    // Declared after host, so it is destroyed first and its last Stop runs while the window still
    // exists.
    CReporter worker;
    worker.host = host.m_hWnd;
    ASSERT_TRUE(worker.Start());
    // The window's thread blocks in the wait; the worker's sends must still be answered there.
    EXPECT_FALSE(worker.WaitForThreadWithMessages(5000));
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_EQ(host.progress, (std::vector<int>{20, 40, 60, 80, 100}));
    // The worker has ended, so its plain vector can be read here without a lock.
    EXPECT_EQ(worker.answers, (std::vector<LRESULT>{21, 41, 61, 81, 101}));
    EXPECT_EQ(host.servedOn, std::this_thread::get_id());
    EXPECT_TRUE(host.done);
}

TEST(WndThread, StopWaitsBoundedAndNeverKillsTheWorker)
{
    CHostWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    CReporter worker;
    worker.host = host.m_hWnd;
    worker.ignoreStop = true;
    ASSERT_TRUE(worker.Start());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(worker.Stop(200));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    EXPECT_TRUE(worker.IsRunning());
    // Start stops the running worker first; it ends once it stops ignoring the flag.
    std::thread release([&] {
        // Another thread must clear the flag, because this one is blocked inside Start.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        worker.ignoreStop = false;
    });
    EXPECT_TRUE(worker.Start());
    release.join();
    EXPECT_TRUE(host.done);
    EXPECT_TRUE(worker.Stop(5000));
}

TEST(WndThread, SendFromAWorkerReachesOnlyTheWindowsThread)
{
    CHostWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    // 0 stands for no answer yet; the handler returns 8 for 7, so the loop below is sure to see
    // the change.
    std::atomic<LRESULT> answer{0};
    std::thread worker([&] { answer = SendMessage(host.m_hWnd, WM_PROGRESS, 7, 0); });
    // Nothing is served until this thread looks at its queue.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(host.progress.empty());
    while (answer == 0)
        VsWaitForMessage(50);
    worker.join();
    EXPECT_EQ(answer, 8);
    EXPECT_EQ(host.progress, std::vector<int>{7});
}

DWORD g_now = 100000;
DWORD TestClock()
{
    return g_now;
}

class CTimerWnd : public CWnd {
public:
    std::vector<UINT_PTR> fired;

protected:
    afx_msg void OnTimer(UINT_PTR id) { fired.push_back(id); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTimerWnd, CWnd)
    ON_WM_TIMER()
END_MESSAGE_MAP()

int g_callbacks = 0;
void CALLBACK CountCallback(HWND, UINT, UINT_PTR, DWORD)
{
    ++g_callbacks;
}

// Empties the queue without blocking. The null window also lets through timers that belong to no
// window, whose callback DispatchMessage calls.
void PumpPending()
{
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&msg);
}

TEST(WndThread, TimersFireFromTheLoopOnTheTestClock)
{
    g_callbacks = 0;
    // Installed before any SetTimer, so that the periods are counted on g_now from the start.
    VsSetTickCountHook(&TestClock);
    CTimerWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    wnd.SetTimer(1, 600, nullptr);
    wnd.SetTimer(2, 1000, nullptr);
    // Without a window the passed id is ignored; the returned one is needed to kill the timer.
    const UINT_PTR threadTimer = ::SetTimer(nullptr, 0, 300, &CountCallback);
    EXPECT_NE(threadTimer, 0u);
    PumpPending();
    EXPECT_TRUE(wnd.fired.empty());
    g_now += 600;
    PumpPending();
    EXPECT_EQ(wnd.fired, std::vector<UINT_PTR>{1});
    // A late loop gets one WM_TIMER per timer, not one per missed period.
    EXPECT_EQ(g_callbacks, 1);
    // Now 3600 ms after the start: since the last pump timer 1 has passed five periods, timer 2
    // three and the callback ten, yet each fires once.
    g_now += 3000;
    PumpPending();
    EXPECT_EQ(wnd.fired, (std::vector<UINT_PTR>{1, 1, 2}));
    EXPECT_EQ(g_callbacks, 2);
    wnd.KillTimer(1);
    EXPECT_TRUE(::KillTimer(nullptr, threadTimer));
    g_now += 5000;
    PumpPending();
    EXPECT_EQ(wnd.fired, (std::vector<UINT_PTR>{1, 1, 2, 2}));
    EXPECT_EQ(g_callbacks, 2);
    wnd.DestroyWindow();
    // Puts the real clock back, which the next test relies on.
    VsSetTickCountHook(nullptr);
}

TEST(WndThread, TimerFiresInAPumpedLoopOnTheRealClock)
{
    CTimerWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    // The clock starts before the timer: a thread held up between the two
    // would otherwise see three ticks in less than three periods. Timers
    // count the tick clock's whole milliseconds, so the start is read as it does.
    const auto start = std::chrono::floor<std::chrono::milliseconds>(std::chrono::steady_clock::now());
    // If the clock reads 100.9 ms, the timer counts from 100 and its third tick is due at 160,
    // only 59.1 ms later.
    wnd.SetTimer(9, 20, nullptr);
    MSG msg;
    while (wnd.fired.size() < 3 && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
        if (GetMessage(&msg, nullptr, 0, 0))
            DispatchMessage(&msg);
    }
    EXPECT_EQ(wnd.fired.size(), 3u);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(60));
}

TEST(WndThread, EventsAndCriticalSections)
{
    CEvent event;
    CCriticalSection section;
    int shared = 0;
    std::thread t([&] {
        // The lock is held until the lambda ends, so the event is set while the section is still
        // taken.
        CSingleLock lock(&section, TRUE);
        ++shared;
        event.SetEvent();
    });
    EXPECT_TRUE(event.Lock(5000));
    // An automatic event lets one waiter through, then it is reset.
    EXPECT_FALSE(event.Lock(0));
    t.join();
    CSingleLock lock(&section, TRUE);
    EXPECT_EQ(shared, 1);
}

}  // namespace wnd_thread_test
