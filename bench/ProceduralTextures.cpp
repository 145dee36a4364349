// Each procedural pattern at 1024 × 1024, in ms per megapixel, beside a loop
// that makes the same kind of libm calls per pixel (sqrt, atan2 and the sines
// and cosines a pattern takes): the factory should stay within 1.5× of it.

#include "objects/TextureFactory.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

const int kSide = 1024;

// Seconds per megapixel (shown with its SI prefix, "m" for ms).
void ReportPerMegapixel(benchmark::State& state)
{
    const double megapixels = double(kSide) * kSide / 1e6;
    state.counters["per_MP"] = benchmark::Counter(double(state.iterations()) * megapixels,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ProceduralPattern(benchmark::State& state)
{
    std::vector<BYTE> pixels(size_t(kSide) * kSide * 4);
    CTextureFactory factory;
    factory.SetTarget(pixels.data(), kSide, kSide);
    factory.SetPattern(int(state.range(0)));
    factory.SetParams(0x50A0C8, 0xB4643C, 0x7896);
    for (auto _ : state) {
        factory.Generate();
        benchmark::DoNotOptimize(pixels.data());
    }
    ReportPerMegapixel(state);
}
BENCHMARK(BM_ProceduralPattern)->DenseRange(0, 13)->Unit(benchmark::kMillisecond);

// The libm floor: sqrt and atan2 of every pixel plus `calls` sines or cosines.
void BM_LibmFloor(benchmark::State& state)
{
    const int calls = int(state.range(0));
    for (auto _ : state) {
        double sum = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const double dx = x - kSide / 2, dy = y - kSide / 2;
                double v = std::sqrt(dx * dx + dy * dy) + std::atan2(dy, dx);
                for (int k = 0; k < calls; ++k) v = std::sin(v * 0.001 + k);
                sum += v;
            }
        benchmark::DoNotOptimize(sum);
    }
    ReportPerMegapixel(state);
}
BENCHMARK(BM_LibmFloor)->Arg(2)->Arg(4)->Arg(6)->Arg(12)->Unit(benchmark::kMillisecond);

} // namespace
