// The heavy nodes of the effect engine on the benchmarks' 12-megapixel
// picture (4000 × 3000), beside libvips in the same run:
// - FFT Convolution at "Radius" 100 (a 400-pixel kernel) on one thread
//   against libvips' frequency-domain convolution of the same kernel
//   (vips_fwfft of the kernel, vips_freqmult, which transforms the picture
//   and back): goal within 2×; on 4 pool threads: goal 3× faster than on
//   one; peak memory reported in megabytes.
// - Little Planet (bicubic) against vips_mapim with a bicubic interpolator
//   over the same coordinates, one thread each: goal within 2×.
// - Segmentation reported per megapixel, its peak memory in bytes per pixel
//   beside the 60 of an edge list (four 12-byte edges a pixel) and three
//   float planes.

#include "ResidentMemory.h"
#include "VipsPeer.h"
#include "engine/nodes/GraphFFTNodes.h"
#include "engine/nodes/GraphRemapNodes.h"
#include "engine/nodes/GraphSegmentNodes.h"
#include "platform/framework/WorkerPool.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace torvane;

namespace {

const int kWidth = bench::kPhotoWidth, kHeight = bench::kPhotoHeight;
const int kKernel = 400; // 4000 × 100% × 0.1

const CQuickBitmap& Picture()
{
    static CQuickBitmap bitmap;
    if (!bitmap.IsValid())
        bitmap.FromBGRA(bench::Photo(4).data(), kWidth, kHeight);
    return bitmap;
}

// A soft-edged disc, the usual bokeh kernel.
float DiscValue(int x, int y, int size)
{
    const double r = size / 2.0, d = std::hypot(x + 0.5 - r, y + 0.5 - r);
    return static_cast<float>(std::clamp(r - d, 0.0, 1.0));
}

const CQuickBitmap& Kernel()
{
    static CQuickBitmap bitmap;
    if (!bitmap.IsValid()) {
        bitmap.Create(kKernel, kKernel);
        for (int y = 0; y < kKernel; ++y)
            for (int x = 0; x < kKernel; ++x) {
                BYTE* p = bitmap.GetBits() + (size_t(y) * kKernel + x) * 4;
                p[0] = p[1] = p[2] = static_cast<BYTE>(DiscValue(x, y, kKernel) * 255);
                p[3] = 255;
            }
    }
    return bitmap;
}

void PerMegapixel(benchmark::State& state)
{
    state.counters["s_per_MP"] = benchmark::Counter(double(kWidth) * kHeight * 1e-6,
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

// ---- FFT Convolution ------------------------------------------------------------------

void BM_Ours_FFTConvolution(benchmark::State& state)
{
    bench::SetThreads(int(state.range(0)));
    const CQuickBitmap& a = Picture();
    const CQuickBitmap& b = Kernel();
    double peakMB = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CGraphFFT node;
        node.SetViewContext(kWidth, kHeight, kWidth, kHeight, 0, 0, 1, 1, 1.0);
        node.SetParamValue(CGraphFFT::kRadius, 100);
        node.SetParamValue(CGraphFFT::kRecalcWhenNeeded, 0);
        const long long before = StatusKilobytes("VmRSS");
        const bool peakKnown = ResetPeakResident();
        state.ResumeTiming();
        if (node.ProcessPair(&a, &b) != 1)
            state.SkipWithError("process failed");
        state.PauseTiming();
        if (peakKnown)
            peakMB = std::max(peakMB, (StatusKilobytes("VmHWM") - before) / 1024.0);
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = peakMB;
    PerMegapixel(state);
    CWorkerPool::Shared().SetThreadCount(0);
}
BENCHMARK(BM_Ours_FFTConvolution)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Vips_FreqConvolution(benchmark::State& state)
{
    // The same disc, centred on a picture-sized three-band plane, as the mask's source.
    std::vector<float> padded(size_t(kWidth) * kHeight * 3, 0.0f);
    float sum = 0;
    for (int y = 0; y < kKernel; ++y)
        for (int x = 0; x < kKernel; ++x)
            sum += DiscValue(x, y, kKernel);
    for (int y = 0; y < kKernel; ++y)
        for (int x = 0; x < kKernel; ++x)
            for (int k = 0; k < 3; ++k)
                padded[(size_t(y + (kHeight - kKernel) / 2) * kWidth + x + (kWidth - kKernel) / 2) * 3 + k] =
                    DiscValue(x, y, kKernel) / sum;
    bench::RunVips(state, 1, 3, [&](VipsImage* in, VipsImage** out) {
        VipsImage* kernel = vips_image_new_from_memory(padded.data(), padded.size() * sizeof(float), kWidth,
                                                       kHeight, 3, VIPS_FORMAT_FLOAT);
        VipsImage* mask = nullptr;
        int failed = vips_fwfft(kernel, &mask, nullptr);
        if (!failed)
            failed = vips_freqmult(in, mask, out, nullptr);
        if (mask)
            g_object_unref(mask);
        g_object_unref(kernel);
        return failed;
    });
    PerMegapixel(state);
}
BENCHMARK(BM_Vips_FreqConvolution)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- Little Planet ------------------------------------------------------------------------

void BM_Ours_LittlePlanet(benchmark::State& state)
{
    bench::SetThreads(1);
    const CQuickBitmap& in = Picture();
    CGraphLittlePlanet node;
    node.SetParamValue(CGraphLittlePlanet::kBlendEdges, 0);
    for (auto _ : state) {
        if (node.Process(&in) != 1)
            state.SkipWithError("process failed");
        benchmark::DoNotOptimize(node.m_output.GetBits());
    }
    PerMegapixel(state);
    CWorkerPool::Shared().SetThreadCount(0);
}
BENCHMARK(BM_Ours_LittlePlanet)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Vips_MapimBicubic(benchmark::State& state)
{
    // The planet's coordinates (zoom 10, no rotation), computed beforehand.
    std::vector<float> index(size_t(kWidth) * kHeight * 2);
    const double cx = (kWidth - 1) / 2.0, cy = (kHeight - 1) / 2.0, g = 10.0 / 90, pi = 3.14159265358979323846;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const double dx = x - cx, dy = y - cy, rho = std::hypot(dx, dy);
            const double c = 2 * std::atan2(rho, (kHeight - 1) * g);
            const double lambda = std::atan2(std::sin(c) * dx, std::sin(c) * dy);
            const double phi = rho > 0 ? std::asin(-std::cos(c)) : -pi / 2;
            float* p = &index[(size_t(y) * kWidth + x) * 2];
            p[0] = static_cast<float>(std::fmod(lambda * cx / pi + cx, kWidth - 1));
            p[1] = static_cast<float>(phi * (2 / pi) * cy + cy);
        }
    VipsInterpolate* bicubic = vips_interpolate_new("bicubic");
    bench::RunVips(state, 1, 4, [&](VipsImage* in, VipsImage** out) {
        VipsImage* map = vips_image_new_from_memory(index.data(), index.size() * sizeof(float), kWidth, kHeight,
                                                    2, VIPS_FORMAT_FLOAT);
        const int failed = vips_mapim(in, out, map, "interpolate", bicubic, nullptr);
        g_object_unref(map);
        return failed;
    });
    g_object_unref(bicubic);
    PerMegapixel(state);
}
BENCHMARK(BM_Vips_MapimBicubic)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- Segmentation --------------------------------------------------------------------------

void BM_Ours_Segmentation(benchmark::State& state)
{
    bench::SetThreads(1);
    const CQuickBitmap& in = Picture();
    double peakBytesPerPixel = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CGraphSegmentation node;
        const long long before = StatusKilobytes("VmRSS");
        const bool peakKnown = ResetPeakResident();
        state.ResumeTiming();
        if (node.Process(&in) != 1)
            state.SkipWithError("process failed");
        state.PauseTiming();
        // Beyond the output picture (4 bytes a pixel), which any node makes.
        if (peakKnown)
            peakBytesPerPixel = std::max(peakBytesPerPixel, (StatusKilobytes("VmHWM") - before) * 1024.0 /
                                                                    (double(kWidth) * kHeight) - 4);
        state.ResumeTiming();
    }
    state.counters["peak_B_per_px"] = peakBytesPerPixel;
    state.counters["budget_B_per_px"] = 60;
    PerMegapixel(state);
    CWorkerPool::Shared().SetThreadCount(0);
}
BENCHMARK(BM_Ours_Segmentation)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace
