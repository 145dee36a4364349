// Colour reduction of a 12-megapixel photo-like picture to 256 colours: the
// principal-axis quantiser beside the octree quantiser (goal: at most twice
// its time).

#include "engine/imaging/MyQuantize.h"
#include "raster/OctreeQuantizer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

const int kWidth = 4000, kHeight = 3000;

// Smooth shading, a few hues and sensor-like noise: several hundred thousand
// distinct colours, as a photograph has.
std::vector<BYTE> Photo(int bytesPerPixel)
{
    std::mt19937 generator(5);
    std::normal_distribution<float> noise(0.0f, 3.0f);
    std::vector<BYTE> pixels(size_t(kWidth) * kHeight * bytesPerPixel);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const float sky = float(y) / kHeight;
            const float ground = 0.5f + 0.5f * std::sin(x * 0.002f + y * 0.001f);
            const float rgb[3] = {40 + 160 * sky + 40 * ground, 70 + 120 * sky * ground, 180 - 140 * sky + 30 * ground};
            BYTE* p = &pixels[(size_t(y) * kWidth + x) * bytesPerPixel];
            for (int c = 0; c < 3; ++c)
                p[c] = BYTE(std::fmin(255.0f, std::fmax(0.0f, rgb[c] + noise(generator))));
            if (bytesPerPixel == 4)
                p[3] = 255;
        }
    return pixels;
}

// Each run works on a fresh copy of the picture; the copy is not timed.
template <class Reduce>
void Run(benchmark::State& state, int bytesPerPixel, Reduce reduce)
{
    const std::vector<BYTE> original = Photo(bytesPerPixel);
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

} // namespace
