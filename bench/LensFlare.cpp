// A full lens flare over a 1920 × 1080 canvas, on one thread and on the
// worker pool's threads. The pool's goal is a gain of at least 0.6 × the cores.

#include "objects/FlareFx.h"
#include "platform/framework/WorkerPool.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

const int kWidth = 1920, kHeight = 1080;

void BM_LensFlare(benchmark::State& state)
{
    const int threads = static_cast<int>(state.range(0));
    CWorkerPool::Shared().SetThreadCount(threads);
    std::vector<BYTE> canvas(size_t(kWidth) * kHeight * 4);
    for (auto _ : state) {
        CFlareFx fx;
        fx.SetTarget(canvas.data(), kWidth, kHeight);
        fx.m_blendMode = 1;
        fx.m_intensity = 0.8f;
        fx.m_rayCount = 10;
        fx.RenderFlare(600, 700, 180);
    }
    CWorkerPool::Shared().SetThreadCount(0);
    state.counters["threads"] = threads ? threads : CWorkerPool::UsableCores();
}
BENCHMARK(BM_LensFlare)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
