#pragma once
// The process's persistent threads for pixel work. Starting threads per
// operation costs more than a whole pass over a large picture, so one pool
// lives for the life of the process and every parallel loop borrows it.
//
// A loop splits its rows into bands whose size the caller chooses from the
// work alone, never from the number of threads, so a result never depends on
// how many threads ran: bands divide the rows, each band is computed the same
// way wherever it runs, and anything combined across bands is combined by the
// caller in band order.
//
// The calling thread takes bands too. A loop started from inside a band (on
// a pool thread) therefore always finishes, even when every other thread is
// busy, and a caller that has no band left to take helps with other loops
// while it waits for its own to end.
//
// A stop scope makes a stop flag the flag of every loop started under it, on
// the thread that opened it and on every pool thread running one of its bands,
// so long work obeys one request to stop without passing the flag down; work
// that runs long outside a loop calls ThrowIfStopping() every few rows or
// passes. A stop so noticed throws Stopped out of the loop or the check: no
// line after it runs, so work cut short never goes on with half-made results
// (a table some bands never filled). Whoever opened the scope catches it and
// throws the unfinished output away.
//
// Posted tasks (a graph run) are work nobody waits for: each starts at once on
// an idle thread, or on a thread started for it when none is idle, since a
// task may run long or wait for another task and must never queue behind
// loops or other tasks. Threads started so stay with the pool; a loop still
// runs on at most ThreadCount() threads.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class CWorkerPool {
public:
    // body(first, last) handles rows first .. last - 1 of one band.
    typedef std::function<void(size_t first, size_t last)> BandBody;

    // The one pool of the process, made on first use.
    static CWorkerPool& Shared();

    // A pool of its own, for tests; 0 threads means one per usable core.
    explicit CWorkerPool(int threads = 0);
    ~CWorkerPool();
    CWorkerPool(const CWorkerPool&) = delete;
    CWorkerPool& operator=(const CWorkerPool&) = delete;

    // How many threads a loop runs on at most, the caller included.
    int ThreadCount() const { return m_threadCount.load(std::memory_order_relaxed); }
    // Changes that number (at least 1; 0 restores one per usable core). Threads
    // are started as needed and kept; only later loops see the change.
    void SetThreadCount(int threads);
    // The cores this process may run on (its CPU affinity), at least 1.
    static int UsableCores();

    // Runs body over rows 0 .. rows - 1 in bands of rowsPerBand rows (the last
    // may be shorter) and returns once every band has ended. Bands may run in
    // any order and side by side. The first exception a band throws comes back
    // to the caller once the running bands have ended; bands not yet started
    // are skipped. The same happens, without an exception, once *stop becomes
    // true: the answer is then false. Once the flag of a stop scope around the
    // caller becomes true, the loop ends the same way and throws Stopped. With
    // a single band, or a single thread, everything runs on the calling thread.
    bool ForBands(size_t rows, size_t rowsPerBand, const BandBody& body, const std::atomic<bool>* stop = nullptr);

    // While one lives on a thread, stop (when not null) ends the loops and
    // Stopping() checks of the work below it; scopes nest, and a stop of any
    // of them counts.
    class StopScope {
    public:
        explicit StopScope(const std::atomic<bool>* stop);
        ~StopScope();
        StopScope(const StopScope&) = delete;
        StopScope& operator=(const StopScope&) = delete;

    private:
        friend class CWorkerPool;
        const std::atomic<bool>* m_stop;
        const StopScope* m_outer;
    };
    // While one lives on a thread, the scopes around it stop nothing: for the
    // short work that must end whole after a stop (putting in order what a
    // stopped run leaves).
    class StopShield {
    public:
        StopShield();
        ~StopShield();
        StopShield(const StopShield&) = delete;
        StopShield& operator=(const StopShield&) = delete;

    private:
        const StopScope* m_hidden;
    };
    // What a loop or ThrowIfStopping() throws once a scope around it stops.
    struct Stopped {};
    // True once a stop flag of a scope around the calling thread's work is set.
    static bool Stopping();
    // Throws Stopped when Stopping(): the check of serial passes.
    static void ThrowIfStopping();

    // Runs task on a pool thread without waiting for it; false when no thread
    // could be started for it. An exception leaving the task is logged and
    // dropped: nobody waits to receive it. A pool being destroyed runs the
    // tasks already posted first.
    bool Post(std::function<void()> task);

    // Rows per band for rows of rowBytes bytes of work each: bands of about
    // 128 KiB, big enough that taking one costs nothing beside its work, small
    // enough that 8 threads share a 12-megapixel picture evenly.
    static size_t RowsPerBand(size_t rowBytes);

private:
    struct Loop;

    void StartThreads(int workers);
    void WorkerMain();
    // Runs one band of some open loop; false when none had a band left.
    bool HelpOnce();
    static void RunBand(Loop& loop, size_t band);
    static bool ScopeStops(const StopScope* scope);
    // Runs one posted task; false when none was waiting.
    bool RunTask();
    bool WorkerHasWork() const;  // under m_mutex

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::shared_ptr<Loop>> m_open;  // loops with bands not yet taken
    std::vector<std::thread> m_threads;
    std::deque<std::function<void()>> m_tasks;  // posted, not yet started
    int m_idle = 0;                              // threads waiting for work
    std::atomic<int> m_threadCount{1};
    bool m_quit = false;
};
