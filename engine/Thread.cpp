#include "engine/Thread.h"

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
    if (CWorkerThread::Stop(milliseconds))
        return true;
    std::fprintf(stderr, "engine: the graph's worker still runs %u ms after the stop request; it ends on its own\n",
                 static_cast<unsigned>(milliseconds));
    return false;
}

bool CThread::Launch(std::function<void()> body)
{
    return CWorkerThread::Launch(std::move(body));
}

} // namespace torvane
