// Resampling a 12-megapixel RGBA picture (4000 × 3000): bilinear reduction to
// a quarter of the pixels and 2× enlargement, bicubic 2× enlargement.
#include "platform/framework/PixelMemory.h"
#include "raster/ResizeBiCubic.h"
#include "raster/TwoPassScale.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

// Times two scalers on the same generated picture. Source and target are allocated and filled
// before each timed loop, so the loop holds scaler work alone, and the two bilinear cases share
// one helper and differ only in target size.
constexpr UINT kWidth = 4000;
constexpr UINT kHeight = 3000;

VsPixelBuffer Picture()
{
    VsPixelBuffer picture(size_t(kWidth) * kHeight * 4);
    // The fixed seed gives every run the same bytes; the unsigned product wraps, and the shift
    // skips the low bits, which repeat quickly in such a generator.
    unsigned seed = 1;
    BYTE* bits = picture.Data();
    for (size_t i = 0; i < size_t(kWidth) * kHeight * 4; ++i)
        bits[i] = static_cast<BYTE>((seed = seed * 1103515245u + 12345u) >> 16);
    return picture;
}

void Bilinear(benchmark::State& state, UINT targetWidth, UINT targetHeight)
{
    const VsPixelBuffer source = Picture();
    VsPixelBuffer target(size_t(targetWidth) * targetHeight * 4);
    // Touches the target's pages beforehand, so first-use page faults stay out of the timing.
    std::memset(target.Data(), 0, size_t(targetWidth) * targetHeight * 4);
    for (auto _ : state) {
        C2PassScale<CBilinearFilter, CDataRGBA_UBYTE> scaler;
        benchmark::DoNotOptimize(
            scaler.Scale(source.Data(), kWidth, kHeight, target.Data(), targetWidth, targetHeight));
    }
}

void BM_BilinearReduceToQuarter(benchmark::State& state)
{
    // 2000 × 1500: half of each side.
    Bilinear(state, kWidth / 2, kHeight / 2);
}

void BM_BilinearEnlarge2x(benchmark::State& state)
{
    Bilinear(state, kWidth * 2, kHeight * 2);
}

void BM_BicubicEnlarge2x(benchmark::State& state)
{
    const VsPixelBuffer source = Picture();
    // 16 is 4 bytes per pixel times 4 for doubling both sides: 8000 × 6000 × 4 = 192,000,000
    // bytes.
    VsPixelBuffer target(size_t(kWidth) * kHeight * 16);
    std::memset(target.Data(), 0, size_t(kWidth) * kHeight * 16);
    CResizeBiCubic resizer;
    resizer.SetBytesPerPixel(4);
    for (auto _ : state) {
        resizer.Resize(source.Data(), kWidth, kHeight, target.Data(), kWidth * 2, kHeight * 2);
        // Keeps the compiler from discarding the writes, as nothing reads the target.
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(BM_BilinearReduceToQuarter)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BilinearEnlarge2x)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BicubicEnlarge2x)->Unit(benchmark::kMillisecond)->UseRealTime();
