// The noise reduction, sharpening and edge nodes on the benchmarks' 12-
// megapixel picture (4000 × 3000), beside libvips in the same run where it
// has the same operation:
// - Simple Edge Detection (Sobel) against vips_sobel on the same three-band
//   picture, one thread each: goal within 2×.
// - Canny (sigma 3.5) against vips_canny at sigma 3.5 on one band, one
//   thread each: goal no slower.
// - the wavelet noise reduction: goal under 150 ms per megapixel on one thread.
// - Mean Shift at radius 5, reported per megapixel (on a 1-megapixel cut).
// - the pooled runs (wavelets, Mean Shift, Shock Smoothing) at 1 and 4
//   threads: goal at least 3× faster on 4.

#include "VipsPeer.h"
#include "engine/nodes/GraphEdgeNodes.h"
#include "engine/nodes/GraphNoiseNodes.h"
#include "platform/framework/WorkerPool.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace torvane;

namespace {

const int kWidth = bench::kPhotoWidth, kHeight = bench::kPhotoHeight;

using bench::Photo;

// The top-left width × height of the BGRA picture as a node input.
const CQuickBitmap& Input(int width, int height)
{
    static CQuickBitmap bitmap;
    if (bitmap.GetWidth() != width || bitmap.GetHeight() != height) {
        const std::vector<BYTE>& photo = Photo(4);
        bitmap.Create(width, height);
        for (int y = 0; y < height; ++y)
            std::copy_n(photo.data() + size_t(y) * kWidth * 4, size_t(width) * 4,
                        bitmap.GetBits() + size_t(y) * width * 4);
    }
    return bitmap;
}

void Threads(int threads)
{
    bench::SetThreads(threads);
}

// Seconds per megapixel (shown as "m" for milliseconds).
void PerMegapixel(benchmark::State& state, int width, int height)
{
    state.counters["s_per_MP"] = benchmark::Counter(double(width) * height * 1e-6,
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

template <class Node>
void RunNode(benchmark::State& state, Node& node, int width, int height)
{
    const CQuickBitmap& in = Input(width, height);
    for (auto _ : state) {
        if (node.Process(&in) != 1)
            state.SkipWithError("process failed");
        benchmark::DoNotOptimize(node.m_output.GetBits());
    }
    PerMegapixel(state, width, height);
}

// One thread, as our nodes get in these comparisons.
template <class Operation>
void RunVips(benchmark::State& state, int bands, Operation operation)
{
    bench::RunVips(state, 1, bands, operation);
}

// ---- Sobel ---------------------------------------------------------------------------

void BM_Ours_SobelNode(benchmark::State& state)
{
    Threads(1);
    CGraphSobel node;
    RunNode(state, node, kWidth, kHeight);
}
BENCHMARK(BM_Ours_SobelNode)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Vips_Sobel(benchmark::State& state)
{
    RunVips(state, 3, [](VipsImage* in, VipsImage** out) { return vips_sobel(in, out, nullptr); });
}
BENCHMARK(BM_Vips_Sobel)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- Canny ---------------------------------------------------------------------------

void BM_Ours_CannyNode(benchmark::State& state)
{
    Threads(1);
    CGraphSobel node;
    node.SetParamValue(CGraphSobel::kMode, CGraphSobel::kCannyMedium);
    RunNode(state, node, kWidth, kHeight);
}
BENCHMARK(BM_Ours_CannyNode)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Vips_Canny(benchmark::State& state)
{
    RunVips(state, 1, [](VipsImage* in, VipsImage** out) { return vips_canny(in, out, "sigma", 3.5, nullptr); });
}
BENCHMARK(BM_Vips_Canny)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- The pooled nodes, at 1 and 4 threads ------------------------------------------------

void BM_Ours_WaveletMedium(benchmark::State& state)
{
    Threads(int(state.range(0)));
    CGraphDespeckle node;
    node.SetParamValue(CGraphDespeckle::kMethod, CGraphDespeckle::kWaveletMedium);
    RunNode(state, node, kWidth, kHeight);
}
BENCHMARK(BM_Ours_WaveletMedium)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Ours_MeanShiftRadius5(benchmark::State& state)
{
    Threads(int(state.range(0)));
    CGraphMeanShift node; // Radius 50: 5 pixels at 1:1
    RunNode(state, node, 1000, 1000);
}
BENCHMARK(BM_Ours_MeanShiftRadius5)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Ours_ShockSmoothing(benchmark::State& state)
{
    Threads(int(state.range(0)));
    CGraphSmooth node;
    node.SetParamValue(CGraphSmooth::kRecalcWhenNeeded, 0);
    RunNode(state, node, 500, 400);
}
BENCHMARK(BM_Ours_ShockSmoothing)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
