#include "platform/framework/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <thread>
#include <vector>

namespace worker_pool_test {

// Every row once, whatever the band size and thread count, and the loops of
// one pool (or of the shared one) side by side.
TEST(WorkerPool, BandsCoverEveryRowExactlyOnce)
{
    CWorkerPool pool(8);
    struct Case {
        size_t rows, rowsPerBand;
    } cases[] = {{0, 4}, {1, 4}, {7, 1}, {1000, 3}, {1000, 1000}, {1001, 0}, {3000, 37}};
    for (const Case& c : cases) {
        std::vector<std::atomic<int>> seen(c.rows);
        const bool all = pool.ForBands(c.rows, c.rowsPerBand, [&](size_t first, size_t last) {
            ASSERT_LT(first, last);
            ASSERT_LE(last - first, std::max<size_t>(1, c.rowsPerBand));
            for (size_t row = first; row < last; ++row)
                seen[row].fetch_add(1);
        });
        EXPECT_TRUE(all);
        for (size_t row = 0; row < c.rows; ++row)
            ASSERT_EQ(seen[row].load(), 1) << c.rows << " rows, band " << c.rowsPerBand << ", row " << row;
    }
    EXPECT_GE(CWorkerPool::UsableCores(), 1);
    EXPECT_GE(CWorkerPool::Shared().ThreadCount(), 1);
    EXPECT_EQ(CWorkerPool::RowsPerBand(4000 * 4), 8u);
    EXPECT_EQ(CWorkerPool::RowsPerBand(size_t(1) << 30), 1u);
}

TEST(WorkerPool, LoopsStartedFromBandsFinishEvenWhenEveryThreadIsBusy)
{
    for (int threads : {2, 8}) {
        CWorkerPool pool(threads);
        std::atomic<long> cells{0};
        pool.ForBands(64, 1, [&](size_t, size_t) {
            pool.ForBands(50, 1, [&](size_t, size_t) {
                pool.ForBands(3, 1, [&](size_t first, size_t last) { cells += long(last - first); });
            });
        });
        EXPECT_EQ(cells.load(), 64 * 50 * 3) << threads;
    }
}

TEST(WorkerPool, LoopsFromManyCallersAtOnceAllFinish)
{
    CWorkerPool pool(4);
    std::vector<std::thread> callers;
    std::atomic<long> rows{0};
    for (int c = 0; c < 6; ++c)
        callers.emplace_back([&] {
            for (int i = 0; i < 20; ++i)
                pool.ForBands(500, 7, [&](size_t first, size_t last) { rows += long(last - first); });
        });
    for (std::thread& t : callers)
        t.join();
    EXPECT_EQ(rows.load(), 6 * 20 * 500);
}

TEST(WorkerPool, TheFirstExceptionReachesTheCallerAfterRunningBandsEnd)
{
    for (int threads : {1, 8}) {
        CWorkerPool pool(threads);
        std::atomic<int> running{0};
        std::atomic<int> after{0};
        try {
            pool.ForBands(1000, 1, [&](size_t first, size_t) {
                ++running;
                if (first == 10)
                    throw std::runtime_error("band 10");
                std::this_thread::yield();
                --running;
            });
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "band 10");
            after = running.load();
        }
        // Only the throwing band is still counted: no band runs past the return.
        EXPECT_EQ(after.load(), 1) << threads;

        // The pool serves the next loop normally.
        std::atomic<int> rows{0};
        EXPECT_TRUE(pool.ForBands(100, 1, [&](size_t first, size_t last) { rows += int(last - first); }));
        EXPECT_EQ(rows.load(), 100);
    }
}

TEST(WorkerPool, AStopFlagSkipsTheBandsNotYetStarted)
{
    for (int threads : {1, 8}) {
        CWorkerPool pool(threads);
        std::atomic<bool> stop{false};
        std::atomic<int> bands{0};
        const bool all = pool.ForBands(10000, 1, [&](size_t, size_t) {
            if (++bands == 20)
                stop = true;
        }, &stop);
        EXPECT_FALSE(all);
        EXPECT_GE(bands.load(), 20);
        EXPECT_LT(bands.load(), 10000);

        stop = false;
        bands = 0;
        EXPECT_TRUE(pool.ForBands(100, 1, [&](size_t, size_t) { ++bands; }, &stop));
        EXPECT_EQ(bands.load(), 100);
    }
}

// A stop scope reaches every loop under it without the flag being passed:
// loops on the caller, loops started inside bands on pool threads, and the
// checks of serial passes. A stop so noticed throws, so no line after the
// stopped loop runs (a node would go on with a table some bands never
// filled); an inner scope does not hide the outer one, and a loop after the
// scope has gone runs whole.
TEST(WorkerPool, AStopScopeEndsTheLoopsAndChecksOfTheWorkUnderItByThrowing)
{
    for (int threads : {1, 8}) {
        CWorkerPool pool(threads);
        std::atomic<bool> stop{false};
        std::atomic<bool> inner{false};
        std::atomic<int> nested{0};
        std::atomic<int> afterNested{0};
        bool thrown = false, returned = false;
        {
            const CWorkerPool::StopScope scope(&stop);
            const CWorkerPool::StopScope innerScope(&inner);
            try {
                pool.ForBands(64, 1, [&](size_t, size_t) {
                    pool.ForBands(1000, 1, [&](size_t, size_t) {
                        if (++nested == 50)
                            stop = true;
                    });
                    ++afterNested;
                });
                returned = true;
            } catch (const CWorkerPool::Stopped&) {
                thrown = true;
            }
            EXPECT_THROW(CWorkerPool::ThrowIfStopping(), CWorkerPool::Stopped) << threads;
            // Under a shield the stopped scopes stop nothing: the work that
            // puts a stopped run in order ends whole.
            const CWorkerPool::StopShield shield;
            EXPECT_FALSE(CWorkerPool::Stopping());
            std::atomic<int> shielded{0};
            EXPECT_TRUE(pool.ForBands(100, 1, [&](size_t, size_t) { ++shielded; }));
            EXPECT_EQ(shielded.load(), 100) << threads;
        }
        EXPECT_TRUE(thrown) << threads;
        EXPECT_FALSE(returned) << threads;
        EXPECT_LT(nested.load(), 64 * 1000) << threads;
        EXPECT_LT(afterNested.load(), 64) << threads;
        EXPECT_FALSE(CWorkerPool::Stopping());
        EXPECT_NO_THROW(CWorkerPool::ThrowIfStopping());
        std::atomic<int> bands{0};
        EXPECT_TRUE(pool.ForBands(100, 1, [&](size_t, size_t) { ++bands; }));
        EXPECT_EQ(bands.load(), 100);
    }
}

// A loop's own stop flag still ends it with false, not a throw, under a
// scope that has not stopped.
TEST(WorkerPool, ALoopsOwnStopFlagUnderAScopeAnswersFalse)
{
    for (int threads : {1, 8}) {
        CWorkerPool pool(threads);
        std::atomic<bool> scopeFlag{false}, own{false};
        const CWorkerPool::StopScope scope(&scopeFlag);
        std::atomic<int> bands{0};
        bool all = true;
        EXPECT_NO_THROW(all = pool.ForBands(
                            1000, 1,
                            [&](size_t, size_t) {
                                if (++bands == 10)
                                    own = true;
                            },
                            &own));
        EXPECT_FALSE(all) << threads;
        EXPECT_LT(bands.load(), 1000) << threads;
    }
}

// A sum kept per band and added in band order: the same bits at any thread
// count, though floating-point addition is not associative.
TEST(WorkerPool, ResultsDoNotDependOnTheThreadCount)
{
    const size_t rows = 3000;
    auto run = [&](int threads) {
        CWorkerPool pool(threads);
        const size_t perBand = 16;
        std::vector<double> partial((rows + perBand - 1) / perBand);
        pool.ForBands(rows, perBand, [&](size_t first, size_t last) {
            double sum = 0;
            for (size_t row = first; row < last; ++row)
                sum += 1.0 / double(row + 1);
            partial[first / perBand] = sum;
        });
        double total = 0;
        for (double p : partial)
            total += p;
        return total;
    };
    const double one = run(1);
    EXPECT_EQ(one, run(3));
    EXPECT_EQ(one, run(8));
}

TEST(WorkerPool, ThreadCountChangesAndRestores)
{
    CWorkerPool pool(1);
    EXPECT_EQ(pool.ThreadCount(), 1);
    pool.SetThreadCount(6);
    EXPECT_EQ(pool.ThreadCount(), 6);
    std::atomic<int> inside{0};
    std::atomic<int> most{0};
    pool.ForBands(600, 1, [&](size_t, size_t) {
        const int now = ++inside;
        int seen = most.load();
        while (now > seen && !most.compare_exchange_weak(seen, now)) {
        }
        std::this_thread::sleep_for(std::chrono::microseconds(50));
        --inside;
    });
    EXPECT_LE(most.load(), 6);
    pool.SetThreadCount(0);
    EXPECT_EQ(pool.ThreadCount(), CWorkerPool::UsableCores());
}

// Posted tasks never queue: tasks that wait for each other all start, though
// there are more of them than threads, and a task posted while every thread
// is inside a loop's bands starts before those bands end.
TEST(WorkerPool, PostedTasksStartAtOnceWhateverTheThreadsAreDoing)
{
    using Clock = std::chrono::steady_clock;
    CWorkerPool pool(2);
    const int kTasks = 5;
    std::atomic<int> arrived{0};
    std::atomic<int> finished{0};
    for (int i = 0; i < kTasks; ++i) {
        ASSERT_TRUE(pool.Post([&] {
            ++arrived;
            const auto deadline = Clock::now() + std::chrono::seconds(10);
            while (arrived.load() < kTasks && Clock::now() < deadline)
                std::this_thread::yield();
            ++finished;
        }));
    }
    while (finished.load() < kTasks)
        std::this_thread::yield();
    EXPECT_EQ(arrived.load(), kTasks);

    std::atomic<bool> taskRan{false};
    std::atomic<bool> posted{false};
    std::atomic<int> waitedOut{0};
    pool.ForBands(2, 1, [&](size_t first, size_t) {
        if (first == 0 && !posted.exchange(true))
            pool.Post([&] { taskRan = true; });
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (!taskRan.load() && Clock::now() < deadline)
            std::this_thread::yield();
        if (!taskRan.load())
            ++waitedOut;
    });
    EXPECT_TRUE(taskRan.load());
    EXPECT_EQ(waitedOut.load(), 0);
}

// A task runs loops on its own pool; an exception leaving a task costs nothing
// but the task; a pool being destroyed first runs what was posted.
TEST(WorkerPool, PostedTasksRunLoopsSurviveExceptionsAndRunBeforeThePoolGoes)
{
    std::atomic<long> rows{0};
    std::atomic<int> ran{0};
    {
        CWorkerPool pool(4);
        EXPECT_TRUE(pool.Post([] { throw std::runtime_error("posted"); }));
        for (int i = 0; i < 8; ++i)
            EXPECT_TRUE(pool.Post([&] {
                pool.ForBands(300, 7, [&](size_t first, size_t last) { rows += long(last - first); });
                ++ran;
            }));
    }
    EXPECT_EQ(ran.load(), 8);
    EXPECT_EQ(rows.load(), 8 * 300);
}

}  // namespace worker_pool_test
