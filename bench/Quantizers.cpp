// Colour reduction of a 12-megapixel photo-like picture to 256 colours: the
// principal-axis quantiser beside the octree quantiser (goal: at most twice
// its time); the octree and the kit's median cut each with the GIF write, on
// one thread and on eight (goal: under 1 s on one thread).

#include "PhotoPicture.h"
#include "engine/imaging/MyQuantize.h"
#include "platform/framework/WorkerPool.h"
#include "platform/imaging/ImagingKit.h"
#include "raster/OctreeQuantizer.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

const int kWidth = bench::kPhotoWidth, kHeight = bench::kPhotoHeight;
using bench::PhotoPicture;

// Each run works on a fresh copy of the picture; the copy is not timed.
template <class Reduce>
void Run(benchmark::State& state, int bytesPerPixel, Reduce reduce)
{
    const std::vector<BYTE> original = PhotoPicture(bytesPerPixel);
    std::vector<BYTE> pixels;
    for (auto _ : state) {
        state.PauseTiming();
        pixels = original;
        state.ResumeTiming();
        reduce(pixels.data());
    }
}

void BM_PrincipalAxisQuantizer(benchmark::State& state)
{
    Run(state, 3, [](BYTE* rgb) { torvane::CMyQuantize().Quantize(rgb, kWidth, kHeight, 256); });
}
BENCHMARK(BM_PrincipalAxisQuantizer)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OctreeQuantizer(benchmark::State& state)
{
    Run(state, 4, [](BYTE* bgra) { OctreeQuantize(bgra, kWidth, kHeight, 256); });
}
BENCHMARK(BM_OctreeQuantizer)->Unit(benchmark::kMillisecond)->UseRealTime();

// The 256 colours of the reduced picture as the GIF writer takes them.
void WriteGif(const BYTE* indices, const RGBQUAD* palette)
{
    HISDEST dest = _is6_OpenMemoryDest(nullptr, 0, 0);
    _is6_WriteGIF(dest, indices, kWidth, kHeight, kWidth, 256, -1, 8, palette, 0);
    _is6_CloseDest(dest);
}

void BM_OctreeWithGif(benchmark::State& state)
{
    CWorkerPool::Shared().SetThreadCount(int(state.range(0)));
    std::vector<BYTE> indices(size_t(kWidth) * kHeight);
    Run(state, 4, [&](BYTE* bgra) {
        BYTE entries[256 * 4];
        OctreeQuantize(bgra, kWidth, kHeight, 256, entries);
        RGBQUAD palette[256];
        for (int i = 0; i < 256; ++i)
            palette[i] = RGBQUAD{entries[i * 4], entries[i * 4 + 1], entries[i * 4 + 2], 0};
        // The octree maps to colours; the GIF needs their indices.
        std::vector<BYTE> indexOf(size_t(1) << 24, 0);
        for (int i = 255; i >= 0; --i)
            indexOf[size_t(entries[i * 4]) | size_t(entries[i * 4 + 1]) << 8 | size_t(entries[i * 4 + 2]) << 16] = BYTE(i);
        for (size_t p = 0; p < indices.size(); ++p) {
            const BYTE* px = bgra + p * 4;
            indices[p] = indexOf[size_t(px[0]) | size_t(px[1]) << 8 | size_t(px[2]) << 16];
        }
        WriteGif(indices.data(), palette);
    });
}
BENCHMARK(BM_OctreeWithGif)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MedianCutWithGif(benchmark::State& state)
{
    CWorkerPool::Shared().SetThreadCount(int(state.range(0)));
    std::vector<BYTE> indices(size_t(kWidth) * kHeight);
    Run(state, 3, [&](BYTE* rgb) {
        RGBQUAD palette[256];
        _is6_QuantizeRGBTo8Bit(rgb, kWidth, kHeight, kWidth * 3, indices.data(), kWidth, 256, palette, 0, 0, 0);
        WriteGif(indices.data(), palette);
    });
}
BENCHMARK(BM_MedianCutWithGif)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
