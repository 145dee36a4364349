// Pop art on the 12-megapixel photo-like picture: the colour table alone
// beside one plain 2^18-bucket counting pass over the same pixels (its goal:
// within 2× of that pass), and the whole segmentation.

#include "PhotoPicture.h"
#include "effects/PopArt.h"
#include "effects/PopArtSteps.h"
#include "platform/framework/WorkerPool.h"

#include <benchmark/benchmark.h>

#include <set>
#include <vector>

namespace {

// Measures the colour table, a bare counting pass as its yardstick, and a full CPopArt run, all on
// one picture that is built at first use and then kept. The benchmarks fetch it before their loop
// or while timing is paused, so building it is never timed. Wall-clock time is reported because
// the main thread's CPU time would miss work done on pool threads.
const std::vector<BYTE>& Photo()
{
    static const std::vector<BYTE> photo = bench::PhotoPicture(4);
    return photo;
}

const size_t kPixels = size_t(bench::kPhotoWidth) * bench::kPhotoHeight;

void BM_BucketCountingPass(benchmark::State& state)
{
    const BYTE* pixels = Photo().data();
    std::vector<int> buckets(1 << 18);
    for (auto _ : state) {
        // Clearing is part of the timed pass; without it the counts would grow from one iteration
        // to the next.
        std::fill(buckets.begin(), buckets.end(), 0);
        for (size_t i = 0; i < kPixels; ++i) {
            const BYTE* p = pixels + 4 * i;
            // Eight bits of red, eight of green and the top two of blue make 18 bits: R 50, G 100,
            // B 200 gives 51200 + 400 + 3 = 51603.
            ++buckets[(p[2] << 10) | (p[1] << 2) | (p[0] >> 6)];
        }
        benchmark::DoNotOptimize(buckets.data());
    }
}
BENCHMARK(BM_BucketCountingPass)->Unit(benchmark::kMillisecond)->UseRealTime();

// Arg: the worker pool's threads, 0 for one per core.
void BM_PopArtColourTable(benchmark::State& state)
{
    const int threads = static_cast<int>(state.range(0));
    CWorkerPool::Shared().SetThreadCount(threads);
    const BYTE* pixels = Photo().data();
    size_t colours = 0;
    for (auto _ : state) {
        popart::ColourTable table;
        popart::BuildColourTable(pixels, kPixels, table);
        colours = table.colours;
        benchmark::DoNotOptimize(table.pixelColour.Data());
    }
    // The pool is shared, so the one-thread setting would otherwise carry over into later
    // benchmarks.
    CWorkerPool::Shared().SetThreadCount(0);
    state.counters["colours"] = double(colours);
    state.counters["threads"] = threads ? threads : CWorkerPool::UsableCores();
}
BENCHMARK(BM_PopArtColourTable)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PopArtRun(benchmark::State& state)
{
    std::vector<BYTE> work;
    int attempts = 0, features = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Run writes its result into work, so each iteration needs a fresh copy.
        work = Photo();
        CPopArt popArt;
        attempts = features = 0;
        popArt.SetAttemptObserver([&](int, int, bool accepted) { ++attempts, features += accepted; });
        state.ResumeTiming();
        popArt.Run(work.data(), bench::kPhotoWidth, bench::kPhotoHeight, 2342643);
    }
    std::set<uint32_t> colours;
    for (size_t i = 0; i < work.size(); i += 4) colours.insert(work[i] | work[i + 1] << 8 | work[i + 2] << 16);
    state.counters["attempts"] = attempts;
    state.counters["features"] = features;
    state.counters["colours out"] = double(colours.size());
}
BENCHMARK(BM_PopArtRun)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
