#include "engine/Thread.h"

#include "platform/framework/Log.h"
#include "platform/framework/WorkerPool.h"
#include "platform/windowing/WindowApi.h"

#include <cstdio>

namespace torvane {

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
    VsLog(VsLogLevel::Warning, "engine: the graph's worker still runs %u ms after the stop request; it ends on its own",
          static_cast<unsigned>(milliseconds));
    return false;
}

// A run goes to the process's worker pool: it starts at once on an idle pool
// thread (or one started for it), and the loops it runs take bands itself. A
// run asked to start below normal priority gets a thread of its own, since
// without privilege a pool thread could not be raised back after it.
bool CThread::Launch(std::function<void()> body)
{
    if (GetThreadPriority() < THREAD_PRIORITY_NORMAL)
        return CWorkerThread::Launch(std::move(body));
    return CWorkerPool::Shared().Post(std::move(body));
}

} // namespace torvane
