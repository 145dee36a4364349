#include "engine/Thread.h"

#include "platform/windowing/WindowApi.h"

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>

namespace torvane {

namespace {

// Threads that host runs, kept for the life of the process: a run is handed
// to an idle one, and a thread is made only when every one is busy (a second
// graph running at once). The process's worker pool runs loops over bands
// that its caller waits for; it has no way yet to take a task the caller does
// not wait for, which a run is.
class CRunHost {
public:
    static CRunHost& Shared()
    {
        // Never destroyed: its threads may still wait on it while the process ends.
        static CRunHost* host = new CRunHost();
        return *host;
    }

    bool Post(std::function<void()> task)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_tasks.push_back(std::move(task));
        if (m_idle >= static_cast<int>(m_tasks.size())) {
            m_wake.notify_one();
            return true;
        }
        try {
            std::thread(&CRunHost::Main, this).detach();
        } catch (const std::system_error&) {
            m_tasks.pop_back();
            return false;
        }
        return true;
    }

private:
    void Main()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            ++m_idle;
            m_wake.wait(lock, [this] { return !m_tasks.empty(); });
            --m_idle;
            std::function<void()> task = std::move(m_tasks.front());
            m_tasks.pop_front();
            lock.unlock();
            task();
            task = nullptr;
            lock.lock();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_tasks;
    int m_idle = 0;
};

} // namespace

CThread::~CThread()
{
    Stop();
}

bool CThread::Start()
{
    if (IsRunning() && !Stop())
        return false;
    return CWorkerThread::Start();
}

bool CThread::Stop()
{
    return StopWithin(kStopWait);
}

bool CThread::StopShort()
{
    return StopWithin(kShortStopWait);
}

bool CThread::StopWithin(DWORD milliseconds)
{
    // A node on the worker may ask for the stop itself (a script stopping its
    // effect): it cannot wait for its own end, the run ends at the next node.
    if (IsRunning() && GetThreadId() == ::GetCurrentThreadId()) {
        RequestStop();
        return false;
    }
    if (CWorkerThread::Stop(milliseconds))
        return true;
    std::fprintf(stderr, "engine: the graph's worker still runs %u ms after the stop request; it ends on its own\n",
                 static_cast<unsigned>(milliseconds));
    return false;
}

bool CThread::Launch(std::function<void()> body)
{
    return CRunHost::Shared().Post(std::move(body));
}

} // namespace torvane
