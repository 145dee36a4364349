// The compositing nodes on 12-megapixel pictures (4000 × 3000 RGBA).
// Blend Layers in Multiply beside libvips' composite2 in its multiply mode,
// both in this run at one thread and at four (our worker pool and libvips'
// concurrency alike): the ratio of the two times is the figure to read.
// Harmonic Blend with its peak memory counted in full-size RGBA pictures,
// the two inputs and the output included.

#include "PhotoPicture.h"
#include "ResidentMemory.h"
#include "engine/nodes/GraphBlend.h"
#include "engine/nodes/GraphPyramidBlend.h"
#include "platform/framework/WorkerPool.h"

#include <benchmark/benchmark.h>
#include <vips/vips.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

const int kWidth = bench::kPhotoWidth, kHeight = bench::kPhotoHeight;
const double kImageBytes = double(kWidth) * kHeight * 4;

// The photo and a second picture of it turned around, with varied alpha.
const std::vector<BYTE>& Picture(int which)
{
    static std::vector<BYTE> pictures[2];
    if (pictures[which].empty()) {
        std::vector<BYTE> photo = bench::PhotoPicture(4);
        if (which == 1) {
            std::vector<BYTE> turned(photo.size());
            const size_t n = size_t(kWidth) * kHeight;
            for (size_t i = 0; i < n; ++i) {
                std::memcpy(&turned[i * 4], &photo[(n - 1 - i) * 4], 4);
                turned[i * 4 + 3] = BYTE(128 + (i % 128));
            }
            photo.swap(turned);
        }
        pictures[which] = std::move(photo);
    }
    return pictures[which];
}

void Load(torvane::CQuickBitmap& bitmap, int which)
{
    bitmap.Create(kWidth, kHeight);
    std::memcpy(bitmap.GetBits(), Picture(which).data(), Picture(which).size());
}

void BM_Ours_BlendMultiply(benchmark::State& state)
{
    CWorkerPool::Shared().SetThreadCount(int(state.range(0)));
    torvane::CQuickBitmap a, b;
    Load(a, 1);
    Load(b, 0);
    torvane::CGraphBlend node;
    node.SetParamValue(torvane::CGraphBlend::kType, torvane::CGraphBlend::kMultiply);
    for (auto _ : state)
        benchmark::DoNotOptimize(node.ProcessPair(&a, &b));
    CWorkerPool::Shared().SetThreadCount(0);
}
BENCHMARK(BM_Ours_BlendMultiply)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Vips_Composite2Multiply(benchmark::State& state)
{
    static const bool started = VIPS_INIT("CompositeNodes") == 0;
    if (!started) {
        state.SkipWithError("libvips did not start");
        return;
    }
    vips_cache_set_max(0);
    vips_concurrency_set(int(state.range(0)));
    const std::vector<BYTE>& base = Picture(0);
    const std::vector<BYTE>& overlay = Picture(1);
    VipsImage* bottom = vips_image_new_from_memory(base.data(), base.size(), kWidth, kHeight, 4, VIPS_FORMAT_UCHAR);
    VipsImage* top = vips_image_new_from_memory(overlay.data(), overlay.size(), kWidth, kHeight, 4, VIPS_FORMAT_UCHAR);
    // Colour pictures with alpha, as composite2 expects them.
    for (VipsImage** image : {&bottom, &top}) {
        VipsImage* srgb = nullptr;
        vips_copy(*image, &srgb, "interpretation", VIPS_INTERPRETATION_sRGB, nullptr);
        g_object_unref(*image);
        *image = srgb;
    }
    for (auto _ : state) {
        VipsImage* out = nullptr;
        if (!bottom || !top || vips_composite2(bottom, top, &out, VIPS_BLEND_MODE_MULTIPLY, nullptr) != 0) {
            state.SkipWithError(vips_error_buffer());
            break;
        }
        size_t size = 0;
        void* memory = vips_image_write_to_memory(out, &size);
        benchmark::DoNotOptimize(memory);
        g_free(memory);
        g_object_unref(out);
    }
    if (top)
        g_object_unref(top);
    if (bottom)
        g_object_unref(bottom);
}
BENCHMARK(BM_Vips_Composite2Multiply)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Ours_HarmonicBlend(benchmark::State& state)
{
    CWorkerPool::Shared().SetThreadCount(int(state.range(0)));
    double peakImages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const long long before = StatusKilobytes("VmRSS");
        const bool peakKnown = ResetPeakResident();
        auto a = std::make_unique<torvane::CQuickBitmap>();
        auto b = std::make_unique<torvane::CQuickBitmap>();
        Load(*a, 1);
        Load(*b, 0);
        torvane::CGraphPyramidBlend node;
        state.ResumeTiming();
        benchmark::DoNotOptimize(node.ProcessPair(a.get(), b.get()));
        state.PauseTiming();
        if (peakKnown)
            peakImages = std::max(peakImages, (StatusKilobytes("VmHWM") - before) * 1024.0 / kImageBytes);
        a.reset();
        b.reset();
        node.m_output.Free();
        state.ResumeTiming();
    }
    state.counters["peak_images"] = peakImages;
    CWorkerPool::Shared().SetThreadCount(0);
}
BENCHMARK(BM_Ours_HarmonicBlend)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
