// The appearance stages of a drawing object: the multi-point gradient, the
// perspective warp and the lighting model, each on one core; the warp on the
// worker pool too.

#include "objects/MultiGradient.h"
#include "objects/PerspectiveTrans.h"
#include "objects/SurfaceLight.h"
#include "platform/framework/WorkerPool.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

std::vector<BYTE> Picture(int width, int height, int bytesPerPixel)
{
    std::vector<BYTE> p(size_t(width) * height * bytesPerPixel);
    // Multiplying by a large odd constant and keeping bits 24 to 31 scatters neighbouring indices
    // while giving the same bytes on every run: i = 1 gives 158, i = 2 gives 60.
    for (size_t i = 0; i < p.size(); ++i)
        p[i] = static_cast<BYTE>(i * 2654435761u >> 24);
    return p;
}

// Target: at most 5 ns per pixel and stop.
void BM_MultiGradientApply(benchmark::State& state)
{
    const int width = 1000, height = 1000, stops = 8;
    CMultiGradient gradient;
    gradient.falloffMode = static_cast<int>(state.range(0));
    gradient.strength = 0.75;
    // With k from 0 to 7 the positions run from (0.1, 0.9) to (0.8, 0.13), and the largest colour
    // term is 30 * 7 = 210, so no channel wraps in its BYTE.
    for (int k = 0; k < stops; ++k)
        gradient.stops.push_back({0.1 + 0.1 * k, 0.9 - 0.11 * k, BYTE(30 * k), BYTE(255 - 30 * k), BYTE(90 + k)});
    std::vector<BYTE> image = Picture(width, height, 4);
    // The image is not refilled between iterations, so whatever Apply writes is the next
    // iteration's input.
    for (auto _ : state) {
        gradient.Apply(image.data(), width, height);
        benchmark::ClobberMemory();
    }
    // A rate that is then inverted reads as seconds per pixel and stop. One iteration counts 8
    // million of them, so 40 ms per iteration shows as 5 ns.
    state.counters["per_pixel_stop"] = benchmark::Counter(
        double(width) * height * stops * state.iterations(),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MultiGradientApply)->Arg(0)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

// Target: at most 150 ms for 4000 × 3000 with bilinear sampling on one
// thread. Argument: threads, 0 for one per core.
void BM_PerspectiveBilinear(benchmark::State& state)
{
    CWorkerPool::Shared().SetThreadCount(int(state.range(0)));
    const int width = 4000, height = 3000;
    const std::vector<BYTE> source = Picture(width, height, 4);
    const std::vector<BYTE> sourceAlpha = Picture(width, height, 1);
    std::vector<BYTE> destination(source.size()), destinationAlpha(sourceAlpha.size());
    for (auto _ : state) {
        CPerspectiveTrans().Apply(sourceAlpha.data(), destinationAlpha.data(), source.data(), destination.data(),
                                  width, height, 0.1f, 0.05f, 0.85f, 0.0f, 0.0f, 1.0f, 1.0f, 0.9f);
        benchmark::ClobberMemory();
    }
    state.counters["per_pixel"] = benchmark::Counter(double(width) * height * state.iterations(),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // The pool is shared by the whole process, so the count goes back to one per core; otherwise
    // later benchmarks would inherit this argument.
    CWorkerPool::Shared().SetThreadCount(0);
}
// Wall time is needed because the default CPU time covers the benchmark's own thread and would
// miss work done on pool threads. The per_pixel rate follows the same clock.
BENCHMARK(BM_PerspectiveBilinear)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// Three lights (directional, point, spot) over a bumpy height map.
void BM_SurfaceLightShade(benchmark::State& state)
{
    const int width = 1000, height = 1000, lightCount = 3;
    CSurfaceLight model;
    for (int type : {1, 2, 3}) {
        CSurfaceLightItem light;
        light.type = type;
        light.azimuth = 0.5 * type;
        light.elevation = 1.5;
        light.cone = 0.8;
        light.intensity = 0.6;
        model.lights.push_back(light);
    }
    std::vector<BYTE> heights(size_t(width) * height);
    // The product of sine and cosine stays within -1 to 1, so heights stay within 0 to 255 and fit
    // a BYTE.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            heights[size_t(y) * width + x] = BYTE(127.5 + 127.5 * std::sin(x * 0.05) * std::cos(y * 0.03));
    // Set once ahead of the loop, so the timing leaves out the cost of taking in the height map.
    model.SetHeightMap(heights.data(), width, height);
    const std::vector<BYTE> original = Picture(width, height, 4);
    std::vector<BYTE> image = original;
    for (auto _ : state) {
        // Each iteration must shade the same pixels, so the picture is restored first, with the
        // clock stopped to keep the copy out of the result.
        state.PauseTiming();
        image = original;
        state.ResumeTiming();
        model.Shade(image.data(), width, height);
        benchmark::ClobberMemory();
    }
    state.counters["per_pixel_light"] = benchmark::Counter(
        double(width) * height * lightCount * state.iterations(),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SurfaceLightShade)->Unit(benchmark::kMillisecond);

} // namespace
