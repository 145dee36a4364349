/*
 * Runs an object's Run on a thread of its own and lets other threads start it, ask it to stop and
 * wait for its end. Start sets m_running before the launch, and Entry clears it as its last access
 * to the object. m_stop is only a request that Run has to notice; nothing ends the thread by
 * force. A waiting thread keeps handling its own messages, so a run that sends messages to that
 * thread's windows does not block against it. The waiters live in a separately shared block, which
 * outlasts the object if need be.
 */
#include "platform/windowing/WorkerThread.h"

#include "platform/framework/Exceptions.h"
#include "platform/framework/Log.h"
#include "platform/windowing/ThreadQueue.h"
#include "platform/windowing/WinThread.h"
#include "platform/windowing/WindowApi.h"
#include "platform/windowing/WindowCore.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <exception>
#include <mutex>
#include <vector>

// Threads waiting for the worker; the worker wakes them when Run returns.
struct CWorkerThread::Shared {
    std::mutex mutex;
    // Weak references, so a thread that waited once does not have its queue kept alive; WakeAll
    // passes over queues that are gone.
    std::vector<std::weak_ptr<VsThreadQueue>> waiters;

    void AddWaiter(const std::shared_ptr<VsThreadQueue>& queue)
    {
        std::lock_guard<std::mutex> lock(mutex);
        waiters.push_back(queue);
    }
    void WakeAll()
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (auto& w : waiters) {
            if (auto queue = w.lock())
                queue->Wake();
        }
    }
};

CWorkerThread::CWorkerThread() : m_shared(std::make_shared<Shared>()) {}

// Waits without an overall limit, in rounds of one second, because Entry uses the object until
// m_running is false. The join must follow: destroying a joinable std::thread ends the process.
CWorkerThread::~CWorkerThread()
{
    m_stop = true;
    while (m_running)
        WaitForThreadWithMessages(1000);
    if (m_thread.joinable())
        m_thread.join();
}

// Takes shared by value so that the wake-up still works if a waiter destroys the object as soon as
// m_running is false.
void CWorkerThread::Entry(CWorkerThread* self, std::shared_ptr<Shared> shared)
{
    self->m_threadId = GetCurrentThreadId();
    const long kernelThread = static_cast<long>(syscall(SYS_gettid));
    self->m_kernelThread = kernelThread;
    // A run may be lent a persistent thread: its priority goes back afterwards.
    errno = 0;
    const int niceBefore = getpriority(PRIO_PROCESS, static_cast<id_t>(kernelThread));
    // -1 is a valid niceness as well as the error result of getpriority, so only errno, cleared
    // beforehand, tells whether the value can be restored.
    const bool knowNice = errno == 0;
    if (self->m_priority != THREAD_PRIORITY_NORMAL)
        self->ApplyPriority();
    // Every way out of Run ends the run: a run that throws must not leave the
    // running flag set, or whoever waits for it waits for ever.
    try {
        self->Run();
    } catch (CException* e) {
        VsLog(VsLogLevel::Error, "worker thread: the run ended with an exception");
        e->Delete();
    } catch (const std::exception& e) {
        VsLog(VsLogLevel::Error, "worker thread: the run ended with an exception: %s", e.what());
    }
    // From here on SetThreadPriority only stores its value, so it does not touch a kernel thread
    // whose run is over.
    self->m_kernelThread = 0;
    if (knowNice && getpriority(PRIO_PROCESS, static_cast<id_t>(kernelThread)) != niceBefore)
        setpriority(PRIO_PROCESS, static_cast<id_t>(kernelThread), niceBefore);
    // Nothing may use self after this line. The flag falls before the wake-up, so a woken waiter
    // finds it already false.
    self->m_running = false;
    shared->WakeAll();
}

bool CWorkerThread::ApplyPriority() const
{
    const long thread = m_kernelThread;
    // No run is active; the stored priority is applied by Entry when the next one starts.
    if (thread == 0)
        return true;
    // Each step of priority is five steps of niceness; lower niceness runs first.
    const int nice = -5 * std::clamp(static_cast<int>(m_priority), THREAD_PRIORITY_LOWEST, THREAD_PRIORITY_HIGHEST);
    // Priority 1 becomes niceness -5 and priority -1 becomes 5. The system may refuse to lower
    // niceness without the privilege, and the result is then false.
    return setpriority(PRIO_PROCESS, static_cast<id_t>(thread), nice) == 0;
}

bool CWorkerThread::SetThreadPriority(int priority)
{
    m_priority = priority;
    return ApplyPriority();
}

bool CWorkerThread::Start()
{
    // If the earlier run does not end within Stop's default wait, no new one starts and the stop
    // request stays set.
    if (m_running && !Stop())
        return false;
    // A run that ended by itself leaves a joinable thread, and assigning over one ends the
    // process.
    if (m_thread.joinable())
        m_thread.join();
    m_stop = false;
    m_running = true;
    if (!Launch([this, shared = m_shared] { Entry(this, shared); })) {
        m_running = false;
        return false;
    }
    return true;
}

bool CWorkerThread::Launch(std::function<void()> body)
{
    try {
        m_thread = std::thread(std::move(body));
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

// False means that the wait timed out: the run goes on with its stop request set, and the thread
// is not joined.
bool CWorkerThread::Stop(DWORD waitMilliseconds)
{
    m_stop = true;
    if (m_running && WaitForThreadWithMessages(waitMilliseconds))
        return false;
    if (m_thread.joinable())
        m_thread.join();
    return true;
}

bool CWorkerThread::WaitForThreadWithMessages(DWORD milliseconds)
{
    // Registered before m_running is first tested, so a run ending in between still wakes this
    // queue.
    m_shared->AddWaiter(VsThreadQueue::CurrentShared());
    const auto start = std::chrono::steady_clock::now();
    bool quit = false;
    int quitCode = 0;
    bool timedOut = false;
    while (m_running) {
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        if (milliseconds != INFINITE && elapsed >= static_cast<long long>(milliseconds)) {
            timedOut = true;
            break;
        }
        // Each wait lasts at most 100 ms, after which flag and deadline are checked again. With a
        // limit of 250 ms and 180 elapsed, 70 remain.
        const DWORD left = milliseconds == INFINITE ? 100 : static_cast<DWORD>(milliseconds - elapsed);
        VsWaitForMessage(std::min<DWORD>(left, 100));
        MSG msg;
        while (m_running && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                quit = true;
                quitCode = static_cast<int>(msg.wParam);
                continue;
            }
            if (!AfxPreTranslateMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
        }
    }
    // The outer loop still has to see a quit request that came meanwhile.
    if (quit)
        PostQuitMessage(quitCode);
    // True means the time ran out, false that the run has ended; callers must not read it as
    // success.
    return timedOut;
}
