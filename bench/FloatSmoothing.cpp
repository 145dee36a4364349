// Neighbourhood operations of the float image and the disc morphology.
// Goals: a box dilation 101 wide on a 4000 × 3000 plane within 1.5× the time
// of one 3 wide; the disc expansion at radius 40 within 2× the time at
// radius 2 on 12 MP BGRA, on one thread and on the worker pool. The streamline smoothing (da 30, 2 MP) is
// reported per direction so that a later regression shows.

#include "engine/imaging/AnisotropicSmoothing.h"
#include "engine/imaging/FloatImg.h"
#include "platform/framework/WorkerPool.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using torvane::CAnisotropicSmoothing;
using torvane::CFloatImg;

// A photograph-like picture: smooth shapes of every size with some grain,
// so that extrema neither sit still nor change at every step.
float Scene(int x, int y, int c)
{
    const float fx = float(x), fy = float(y);
    const float shapes = 90.0f * std::sin(fx * 0.013f + c) * std::cos(fy * 0.021f) +
                         50.0f * std::sin((fx + fy) * 0.11f) + 30.0f * std::cos(fx * 0.7f - fy * 0.3f);
    const float grain = float((unsigned(x * 7919 + y * 104729 + c * 31) * 2654435761u) >> 28);
    return 128.0f + shapes * 0.9f + grain;
}

std::vector<BYTE> ScenePixels(int w, int h)
{
    std::vector<BYTE> p(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) {
                const float v = Scene(x, y, c);
                p[(size_t(y) * w + x) * 4 + c] = BYTE(v < 0 ? 0 : v > 255 ? 255 : v);
            }
    return p;
}

void BM_DilateBox(benchmark::State& state)
{
    const int w = 4000, h = 3000;
    CFloatImg plane(w, h, 1, 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            plane.GetData()[size_t(y) * w + x] = Scene(x, y, 0);
    const unsigned size = unsigned(state.range(0));
    for (auto _ : state) {
        plane.Dilate(size, size, 1);
        benchmark::DoNotOptimize(plane.GetData());
    }
    state.SetItemsProcessed(state.iterations() * w * h);
}
BENCHMARK(BM_DilateBox)->Arg(3)->Arg(101)->Unit(benchmark::kMillisecond);

// Arguments: radius, threads (0 for one per core).
void BM_DiscExpand(benchmark::State& state)
{
    CWorkerPool::Shared().SetThreadCount(int(state.range(1)));
    const int w = 4000, h = 3000;
    const std::vector<BYTE> original = ScenePixels(w, h);
    std::vector<BYTE> pixels = original;
    const int radius = int(state.range(0));
    // Once untimed, so that every radius meets the pixel allocator with its
    // buffers of this size already mapped, as repeated use does.
    CAnisotropicSmoothing().Expand(pixels.data(), w, h, radius, 1, 4);
    for (auto _ : state) {
        state.PauseTiming();
        pixels = original;
        state.ResumeTiming();
        CAnisotropicSmoothing().Expand(pixels.data(), w, h, radius, 1, 4);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * w * h);
    CWorkerPool::Shared().SetThreadCount(0);
}
BENCHMARK(BM_DiscExpand)->ArgsProduct({{2, 40}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BlurAnisotropicStreamlines(benchmark::State& state)
{
    const int w = 1732, h = 1155; // 2 MP
    const std::vector<BYTE> pixels = ScenePixels(w, h);
    CFloatImg original;
    original.FromBGRA(pixels.data(), w, h);
    CFloatImg tensors;
    original.GetDiffusionTensors(tensors, 0.6f, 0.3f, 0.6f, 1.1f, true);
    const float da = 30.0f;
    const int directions = 12;
    for (auto _ : state) {
        state.PauseTiming();
        CFloatImg image = original;
        state.ResumeTiming();
        image.BlurAnisotropic(tensors, 60.0f, 0.8f, da, 1.45f, 0, true);
        benchmark::DoNotOptimize(image.GetData());
    }
    state.counters["per_direction"] = benchmark::Counter(
        directions, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * w * h);
}
BENCHMARK(BM_BlurAnisotropicStreamlines)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DiffusionTensors(benchmark::State& state)
{
    const int w = 1732, h = 1155;
    const std::vector<BYTE> pixels = ScenePixels(w, h);
    CFloatImg original;
    original.FromBGRA(pixels.data(), w, h);
    for (auto _ : state) {
        CFloatImg tensors;
        original.GetDiffusionTensors(tensors, 0.6f, 0.3f, 0.6f, 1.1f, true);
        benchmark::DoNotOptimize(tensors.GetData());
    }
    state.SetItemsProcessed(state.iterations() * w * h);
}
BENCHMARK(BM_DiffusionTensors)->Unit(benchmark::kMillisecond);

} // namespace
