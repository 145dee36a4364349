#pragma once
// CWorkerThread: the worker-thread base that the program's and the engine's
// thread classes build on. Start stops a running worker first; Stop raises the
// stop flag that Run polls and waits a bounded time while the waiting thread
// keeps serving its messages (so a worker blocked in SendMessage to one of its
// windows gets its answer); a worker is never killed. Run must return soon
// after it sees the flag.

#include "platform/framework/Types.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

inline constexpr int THREAD_PRIORITY_LOWEST = -2;
inline constexpr int THREAD_PRIORITY_BELOW_NORMAL = -1;
inline constexpr int THREAD_PRIORITY_NORMAL = 0;
inline constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;
inline constexpr int THREAD_PRIORITY_HIGHEST = 2;

class CWorkerThread {
public:
    CWorkerThread();
    // Stops the worker and, should it not end in time, waits for it without
    // limit (serving messages): Run must never outlive its object. A derived
    // class stops its worker in its own destructor, before its members go.
    virtual ~CWorkerThread();
    CWorkerThread(const CWorkerThread&) = delete;
    CWorkerThread& operator=(const CWorkerThread&) = delete;

    // False when a running worker did not end in time or no thread could be made.
    bool Start();
    // True when the worker has ended (or none ran) within the wait.
    bool Stop(DWORD waitMilliseconds = 3000);
    bool IsRunning() const { return m_running; }
    bool StopRequested() const { return m_stop; }
    void RequestStop() { m_stop = true; }
    DWORD GetThreadId() const { return m_threadId; }
    // Waits for the worker to end, dispatching the calling thread's messages;
    // true when the time ran out first.
    bool WaitForThreadWithMessages(DWORD milliseconds);
    // The worker's scheduling priority (THREAD_PRIORITY_...), now or when it
    // starts. False when the system refuses it: raising a thread above the
    // others needs a privilege ordinary users lack, and the worker then runs
    // at normal priority.
    bool SetThreadPriority(int priority);
    int GetThreadPriority() const { return m_priority; }

protected:
    virtual void Run() = 0;
    // Starts body on a thread of its own; a class whose runs belong on a
    // persistent thread hands body to it instead. False when it could not.
    virtual bool Launch(std::function<void()> body);
    // A run in the caller's own thread starts without a stale request.
    void ClearStopRequest() { m_stop = false; }
    // For a stop scope around the work of Run.
    const std::atomic<bool>* StopFlag() const { return &m_stop; }

private:
    struct Shared;
    static void Entry(CWorkerThread* self, std::shared_ptr<Shared> shared);

    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_running{false};
    std::atomic<DWORD> m_threadId{0};
    std::atomic<int> m_priority{THREAD_PRIORITY_NORMAL};
    std::atomic<long> m_kernelThread{0};
    bool ApplyPriority() const;
    std::thread m_thread;
    std::shared_ptr<Shared> m_shared;
};
