// The generator and cell nodes on a 12-megapixel picture (4000 × 3000), on
// one thread and on four. Fractal Noise evaluates four octaves of Perlin
// noise per pixel; its time per octave is read beside libvips' Perlin noise
// (one octave) computed into memory in the same run. The other counters give
// seconds per megapixel.

#include "PhotoPicture.h"
#include "engine/nodes/GraphGradientNodes.h"
#include "engine/nodes/GraphMosaic.h"
#include "engine/nodes/GraphNoise.h"
#include "engine/nodes/GraphScreenNodes.h"
#include "platform/framework/WorkerPool.h"

#include <benchmark/benchmark.h>
#include <vips/vips.h>

#include <memory>

namespace {

using namespace torvane;

const int kWidth = bench::kPhotoWidth, kHeight = bench::kPhotoHeight;
// The product is formed in int before the division: 4000 × 3000 = 12,000,000 fits, and dividing by
// 1e6 gives 12.0.
constexpr double kMegapixels = kWidth * kHeight / 1e6;

// Builds the picture on the first call and hands the same bitmap to every later one. Callers fetch
// it before their timing loop, so the building is not measured.
const CQuickBitmap& Photo()
{
    static CQuickBitmap picture;
    if (!picture.IsValid()) {
        const std::vector<BYTE> pixels = bench::PhotoPicture(4);
        picture.FromBGRA(pixels.data(), kWidth, kHeight);
    }
    return picture;
}

void Threads(benchmark::State& state)
{
    // Both settings are process-wide and outlive the benchmark, so each benchmark has to set them
    // again before it times anything.
    CWorkerPool::Shared().SetThreadCount(int(state.range(0)));
    vips_concurrency_set(int(state.range(0)));
}

template <class Node>
void RunNode(benchmark::State& state, Node& node)
{
    Threads(state);
    const CQuickBitmap& in = Photo();
    for (auto _ : state)
        benchmark::DoNotOptimize(node.Process(&in));
    // The rate is megapixels times iterations over elapsed time, then inverted: 10 iterations in 6
    // s give 12 × 10 / 6 = 20 per second, shown as 0.05 s.
    state.counters["s_per_MP"] =
        benchmark::Counter(kMegapixels, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Keeps its own loop instead of RunNode because it counts octaves: a 2 s iteration reads as 0.5 s
// per octave for the whole picture.
void FractalNoise(benchmark::State& state)
{
    CGraphFractalNoise node;
    node.SetParamValue(CGraphFractalNoise::kVariant, CGraphFractalNoise::kPerlin);
    Threads(state);
    const CQuickBitmap& in = Photo();
    for (auto _ : state)
        benchmark::DoNotOptimize(node.Process(&in));
    // Four octaves a pixel: seconds per octave.
    state.counters["s_per_octave"] =
        benchmark::Counter(4, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void VipsPerlin(benchmark::State& state)
{
    static const bool started = VIPS_INIT("GeneratorNodes") == 0;
    (void)started;
    // With the operation cache off, no iteration can be served from an earlier one's result.
    vips_cache_set_max(0);
    Threads(state);
    for (auto _ : state) {
        VipsImage* image = nullptr;
        if (vips_perlin(&image, kWidth, kHeight, "uchar", TRUE, nullptr) != 0) {
            state.SkipWithError("vips_perlin failed");
            return;
        }
        size_t bytes = 0;
        // libvips evaluates lazily: the call above only sets up the operation, and the pixels are
        // computed here. Without this step the loop would time almost nothing.
        void* memory = vips_image_write_to_memory(image, &bytes);
        benchmark::DoNotOptimize(memory);
        // The caller owns the buffer, so it is released on each pass, as is the image reference.
        g_free(memory);
        g_object_unref(image);
    }
    state.counters["s_per_octave"] =
        benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void Gradient(benchmark::State& state)
{
    CGraphGradient node;
    node.SetParamValue(CGraphGradient::kAngle, 30);
    RunNode(state, node);
}

void Halftone(benchmark::State& state)
{
    CGraphHalftone node;
    node.SetParamValue(CGraphHalftone::kDotSize, 8);
    RunNode(state, node);
}

void Mosaic(benchmark::State& state)
{
    CGraphMosaic node;
    node.SetParamValue(CGraphMosaic::kShape, CGraphMosaic::kHexagons);
    node.SetParamValue(CGraphMosaic::kSize, 10);
    RunNode(state, node);
}

} // namespace

// Arg supplies the thread count read through state.range(0). Wall time is needed because the main
// thread's CPU time leaves out work done on pool threads.
BENCHMARK(FractalNoise)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(VipsPerlin)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Gradient)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Halftone)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Mosaic)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
