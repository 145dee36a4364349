// The local-contrast enhancer on a 12-megapixel picture at the radii the node
// reaches: the recursive filters cost the same per sample whatever the
// radius (goal: radius 200 within 1.2 times radius 10).

#include "engine/imaging/LocalContrast.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

const int kWidth = 4000, kHeight = 3000;

std::vector<BYTE> Picture()
{
    std::vector<BYTE> pixels(size_t(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            BYTE* p = &pixels[(size_t(y) * kWidth + x) * 4];
            const double shade = 0.5 + 0.4 * std::sin(x * 0.003) * std::cos(y * 0.004);
            p[0] = BYTE(shade * 200 + (x * 7 + y * 3) % 40);
            p[1] = BYTE(shade * 180 + (x * 5 + y * 11) % 50);
            p[2] = BYTE(shade * 220 + (x * 13 + y * 7) % 30);
            p[3] = 255;
        }
    return pixels;
}

// The node's call sequence: mode 1, no pre-smoothing, strength 0.6; the
// second argument switches recovery and halo reduction on.
void BM_LocalContrast(benchmark::State& state)
{
    std::vector<BYTE> pixels = Picture();
    const float radius = float(state.range(0));
    const bool full = state.range(1) != 0;
    for (auto _ : state) {
        torvane::CLocalContrast filter;
        filter.SetImage(pixels.data(), kWidth, kHeight);
        filter.SetMode(1);
        filter.SetPreSmooth(0.0f);
        filter.SetRadius(radius);
        filter.SetStrength(0.6f);
        filter.SetHaloReduction(full ? radius : 0.0f);
        filter.SetRecovery(full ? 0.2f : 0.0f, full ? 0.2f : 0.0f);
        filter.Process();
        filter.GetImage(pixels.data(), kWidth, kHeight);
        filter.FreeWork();
    }
}
BENCHMARK(BM_LocalContrast)
    ->Args({10, 0})
    ->Args({200, 0})
    ->Args({10, 1})
    ->Args({200, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
