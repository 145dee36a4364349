#pragma once
// The engine's worker-thread base: the graph master evaluates on it. A run
// goes to a thread of the process's worker pool, never a thread made for
// it. Stopping is cooperative: the stop flag, then a bounded wait that keeps
// serving the caller's messages (a worker blocked in a message sent to one of
// the caller's windows gets its answer and sees the flag). A worker that does
// not end in time is left to end on its own; it is never killed, and the
// object waits for it before it goes.

#include "platform/windowing/WorkerThread.h"

namespace torvane {

class CThread : public CWorkerThread {
public:
    static constexpr DWORD kStopWait = 3000;
    static constexpr DWORD kShortStopWait = 1000;

    CThread() = default;
    ~CThread() override;

    // Stops a running worker first; false when it did not end or no run could start.
    virtual bool Start();
    // True when the worker has ended (or none ran) within the wait; false,
    // logged, when it still runs.
    virtual bool Stop();
    virtual bool StopShort();

protected:
    void Run() override {}
    bool Launch(std::function<void()> body) override;

private:
    bool StopWithin(DWORD milliseconds);
};

} // namespace torvane
