/*
 * Splits row loops into bands shared between the caller and pool threads, and runs posted tasks on
 * the same threads. ForBands queues a Loop in m_open; caller and helpers claim band numbers from
 * its atomic counter, and whoever ends the last band sets done under m_mutex. Workers, idle or
 * not, take posted tasks before helping loops, and they share the m_wake condition with waiting
 * callers. A thread-local chain of stop scopes travels with each loop, so helpers obey the
 * caller's cancellation.
 */
#include "platform/framework/WorkerPool.h"
#include "platform/framework/Log.h"

#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <system_error>

namespace {

// The innermost stop scope of the calling thread's work.
thread_local const CWorkerPool::StopScope* t_scope = nullptr;

} // namespace

// Links itself in front of the thread's current scope. The destructor puts the outer one back, so
// scopes must end in reverse order on the thread that made them.
CWorkerPool::StopScope::StopScope(const std::atomic<bool>* stop) : m_stop(stop), m_outer(t_scope)
{
    t_scope = this;
}

CWorkerPool::StopScope::~StopScope()
{
    t_scope = m_outer;
}

// Hides the whole chain until destruction: Stopping answers false in between, and loops started
// there carry no scope either.
CWorkerPool::StopShield::StopShield() : m_hidden(t_scope)
{
    t_scope = nullptr;
}

CWorkerPool::StopShield::~StopShield()
{
    t_scope = m_hidden;
}

// One set flag anywhere from the innermost scope outwards is enough; scopes with a null flag are
// passed over.
bool CWorkerPool::ScopeStops(const StopScope* scope)
{
    for (; scope; scope = scope->m_outer) {
        if (scope->m_stop && scope->m_stop->load(std::memory_order_relaxed))
            return true;
    }
    return false;
}

bool CWorkerPool::Stopping()
{
    return ScopeStops(t_scope);
}

void CWorkerPool::ThrowIfStopping()
{
    if (Stopping())
        throw Stopped();
}

// Shared state of one ForBands call. It is held by shared_ptr because a helper may still touch the
// counters after the caller has returned. The body, stop and scope pointers are borrowed and used
// only for a claimed band, which the caller waits for.
struct CWorkerPool::Loop {
    const BandBody* body = nullptr;
    const std::atomic<bool>* stop = nullptr;
    const StopScope* scope = nullptr; // the caller's scopes, alive until the loop ends
    size_t rows = 0;
    size_t rowsPerBand = 1;
    size_t bands = 0;
    int maxHelpers = 0;               // threads besides the caller
    // Runs past bands, since a thread learns that nothing is left by claiming a number too high.
    std::atomic<size_t> next{0};      // the next band to take
    // Skipped bands count too; otherwise a stopped or failed loop would never reach the total and
    // its caller would wait forever.
    std::atomic<size_t> ended{0};     // bands run or skipped
    std::atomic<int> helpers{0};
    std::atomic<bool> failed{false};
    std::atomic<bool> stopped{false};   // a band was skipped on the stop flag
    std::atomic<bool> scopeStopped{false}; // a band was skipped on a scope's flag
    bool done = false;                // under the pool's mutex
    std::mutex errorMutex;
    std::exception_ptr error;

    bool HasBands() const { return next.load(std::memory_order_relaxed) < bands; }
};

CWorkerPool& CWorkerPool::Shared()
{
    // Never destroyed: a posted run may still be going while the process ends.
    static CWorkerPool* pool = new CWorkerPool();
    return *pool;
}

CWorkerPool::CWorkerPool(int threads)
{
    SetThreadCount(threads);
}

// Tasks already queued still run, because workers leave only when m_quit is set and the queue is
// empty.
CWorkerPool::~CWorkerPool()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

// The affinity mask counts only the cores this process may use. hardware_concurrency may answer 0,
// hence the minimum of 1.
int CWorkerPool::UsableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0)
            return count;
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

// The count includes the calling thread, so 8 starts 7 workers. A lower count ends no thread; it
// only limits the helpers of later loops.
void CWorkerPool::SetThreadCount(int threads)
{
    if (threads <= 0)
        threads = UsableCores();
    // More threads than this only queue on the cores and cost memory.
    threads = std::min(threads, 256);
    StartThreads(threads - 1);
    m_threadCount.store(threads, std::memory_order_relaxed);
}

void CWorkerPool::StartThreads(int workers)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    while (static_cast<int>(m_threads.size()) < workers)
        m_threads.emplace_back([this] { WorkerMain(); });
}

// Aims at 128 KiB per band: rows of 7680 bytes give 131072 / 7680 = 17 rows. Longer rows than that
// get a band each, and a row size of 0 counts as 1 to avoid dividing by zero.
size_t CWorkerPool::RowsPerBand(size_t rowBytes)
{
    constexpr size_t kBandBytes = size_t(128) << 10;
    return std::max<size_t>(1, kBandBytes / std::max<size_t>(1, rowBytes));
}

// Runs or skips one claimed band and lets no exception from the body out. The two stop causes are
// recorded apart because ForBands returns false for one and throws Stopped for the other.
void CWorkerPool::RunBand(Loop& loop, size_t band)
{
    if (loop.stop && loop.stop->load(std::memory_order_relaxed)) {
        loop.stopped = true;
        return;
    }
    if (ScopeStops(loop.scope)) {
        loop.scopeStopped = true;
        return;
    }
    if (!loop.failed.load(std::memory_order_relaxed)) {
        const size_t first = band * loop.rowsPerBand;
        const size_t last = std::min(loop.rows, first + loop.rowsPerBand);
        // The band's own loops and checks obey the caller's scopes.
        const StopScope* const own = t_scope;
        t_scope = loop.scope;
        try {
            (*loop.body)(first, last);
            t_scope = own;
        } catch (...) {
            t_scope = own;
            std::lock_guard<std::mutex> lock(loop.errorMutex);
            // Only the first exception is kept; failed makes the bands not yet started skip their
            // work.
            if (!loop.error)
                loop.error = std::current_exception();
            loop.failed = true;
        }
    }
}

bool CWorkerPool::HelpOnce()
{
    std::shared_ptr<Loop> loop;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Used-up loops are dropped from the front only; one further back stays queued until it
        // gets there, harmless because HasBands is false for it.
        while (!m_open.empty() && !m_open.front()->HasBands())
            m_open.pop_front();
        for (const std::shared_ptr<Loop>& open : m_open) {
            if (open->HasBands() && open->helpers.load(std::memory_order_relaxed) < open->maxHelpers) {
                loop = open;
                break;
            }
        }
    }
    if (!loop)
        return false;
    loop->helpers.fetch_add(1);
    bool ran = false;
    for (;;) {
        const size_t band = loop->next.fetch_add(1);
        if (band >= loop->bands)
            break;
        RunBand(*loop, band);
        ran = true;
        // Exactly one thread sees the count reach bands. It sets done under the mutex, so the
        // caller cannot miss the change between its check and its sleep.
        if (loop->ended.fetch_add(1) + 1 == loop->bands) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                loop->done = true;
            }
            m_wake.notify_all();
        }
    }
    loop->helpers.fetch_sub(1);
    return ran;
}

// Must be called with m_mutex held, as it reads the queues and m_quit.
bool CWorkerPool::WorkerHasWork() const
{
    if (m_quit || !m_tasks.empty())
        return true;
    for (const std::shared_ptr<Loop>& open : m_open)
        if (open->HasBands() && open->helpers.load(std::memory_order_relaxed) < open->maxHelpers)
            return true;
    return false;
}

// The task is moved out under the lock but runs without it, so it may post further tasks.
// Exceptions stop here, since one leaving a thread's function would end the process.
bool CWorkerPool::RunTask()
{
    std::function<void()> task;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_tasks.empty())
            return false;
        task = std::move(m_tasks.front());
        m_tasks.pop_front();
    }
    try {
        task();
    } catch (const std::exception& e) {
        VsLog(VsLogLevel::Error, "worker pool: a posted task ended with an exception: %s", e.what());
    } catch (...) {
        VsLog(VsLogLevel::Error, "worker pool: a posted task ended with an exception");
    }
    return true;
}

void CWorkerPool::WorkerMain()
{
    for (;;) {
        if (RunTask() || HelpOnce())
            continue;
        std::unique_lock<std::mutex> lock(m_mutex);
        ++m_idle;
        m_wake.wait(lock, [this] { return WorkerHasWork(); });
        --m_idle;
        if (m_quit && m_tasks.empty())
            return;
    }
}

bool CWorkerPool::Post(std::function<void()> task)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_tasks.push_back(std::move(task));
    // Every waiting task is owed a thread of its own.
    if (m_idle >= static_cast<int>(m_tasks.size())) {
        // Loop callers wait on the same condition and never take tasks: wake everyone.
        m_wake.notify_all();
        return true;
    }
    try {
        m_threads.emplace_back([this] { WorkerMain(); });
    } catch (const std::system_error&) {
        // The lock is still held, so the last entry is this task. After false it will not run.
        m_tasks.pop_back();
        return false;
    }
    return true;
}

// Returns true when the bands ran, false when the stop flag cut some off, and throws the body's
// first exception or Stopped. Nested calls cannot starve, as the caller can run all its bands
// alone.
bool CWorkerPool::ForBands(size_t rows, size_t rowsPerBand, const BandBody& body, const std::atomic<bool>* stop)
{
    if (rows == 0)
        return true;
    rowsPerBand = std::max<size_t>(1, rowsPerBand);
    // Rounds up without overflow: 100 rows in bands of 30 give 99 / 30 + 1 = 4, the last holding
    // 10 rows.
    const size_t bands = (rows - 1) / rowsPerBand + 1;
    const int threads = ThreadCount();

    if (bands == 1 || threads == 1) {
        for (size_t band = 0; band < bands; ++band) {
            if (stop && stop->load(std::memory_order_relaxed))
                return false;
            ThrowIfStopping();
            const size_t first = band * rowsPerBand;
            body(first, std::min(rows, first + rowsPerBand));
        }
        return true;
    }

    auto loop = std::make_shared<Loop>();
    loop->body = &body;
    loop->stop = stop;
    loop->scope = t_scope;
    loop->rows = rows;
    loop->rowsPerBand = rowsPerBand;
    loop->bands = bands;
    // The caller works too, so one thread and one band are taken off.
    loop->maxHelpers = static_cast<int>(std::min<size_t>(threads - 1, bands - 1));
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open.push_back(loop);
    }
    if (loop->maxHelpers == 1)
        m_wake.notify_one();
    else
        m_wake.notify_all();

    // The caller's own bands first, then whatever other loop needs hands.
    for (;;) {
        const size_t band = loop->next.fetch_add(1);
        if (band >= bands)
            break;
        RunBand(*loop, band);
        if (loop->ended.fetch_add(1) + 1 == bands) {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Needs no notify: the only thread waiting for this loop's done is this one.
            loop->done = true;
        }
    }
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [&] {
                if (loop->done)
                    return true;
                for (const std::shared_ptr<Loop>& open : m_open)
                    if (open->HasBands() && open->helpers.load(std::memory_order_relaxed) < open->maxHelpers)
                        return true;
                return false;
            });
            if (loop->done)
                break;
        }
        // Called without the lock, which HelpOnce takes itself.
        HelpOnce();
    }

    // Taken out of the loop, which a pool thread may be the last to let go.
    std::exception_ptr error;
    {
        std::lock_guard<std::mutex> lock(loop->errorMutex);
        error = std::move(loop->error);
    }
    // An exception from the body outranks a scope's stop, which outranks the stop flag.
    if (error)
        std::rethrow_exception(error);
    if (loop->scopeStopped)
        throw Stopped();
    return !loop->stopped;
}
