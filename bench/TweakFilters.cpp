// The Tweak filters' per-pixel colour kernels on a 12-megapixel picture,
// beside the imaging kit's lookup-table pass (brightness and contrast through
// one table) over the same picture on one thread. Each kernel's goal is
// within 2× of it; the kernels that run on the worker pool are measured on
// one thread too.

#include "effects/FilterFactory.h"
#include "platform/framework/WorkerPool.h"
#include "platform/imaging/KitOperations.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

const int kWidth = 4000, kHeight = 3000;

std::vector<BYTE> Picture()
{
    std::vector<BYTE> p(size_t(kWidth) * kHeight * 4);
    for (size_t i = 0; i < p.size(); ++i)
        p[i] = static_cast<BYTE>(i * 2654435761u >> 24);
    return p;
}

void BM_KitLookupTablePass(benchmark::State& state)
{
    std::vector<BYTE> picture = Picture();
    CWorkerPool::Shared().SetThreadCount(1);
    for (auto _ : state)
        is6_AdjustBrightnessContrast(picture.data(), kWidth, kHeight, 4, kWidth * 4, 0.1, 0.2, 0.5, 0, 1);
    CWorkerPool::Shared().SetThreadCount(0);
}
BENCHMARK(BM_KitLookupTablePass)->Unit(benchmark::kMillisecond);

// Apply restores the picture from its backup, then runs the kernel: the
// restore is part of what the user waits for, so it is measured too.
void BM_TweakColourKernel(benchmark::State& state)
{
    std::vector<BYTE> picture = Picture();
    CFilterFactory f;
    f.SelectFilter(static_cast<int>(state.range(0)));
    f.SetImage(picture.data(), kWidth, kHeight);
    state.SetLabel(f.GetFilterName(static_cast<int>(state.range(0))).ToUtf8());
    for (auto _ : state)
        f.Apply();
}
// Boost, Saturation, Balance, Contrast, Shift, Solarize, Quantize.
BENCHMARK(BM_TweakColourKernel)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(7)->Arg(8)->Arg(9)->Unit(benchmark::kMillisecond);

// Saturation on the pool limited to one thread.
void BM_TweakColourKernelOneThread(benchmark::State& state)
{
    CWorkerPool::Shared().SetThreadCount(1);
    BM_TweakColourKernel(state);
    CWorkerPool::Shared().SetThreadCount(0);
}
BENCHMARK(BM_TweakColourKernelOneThread)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
