// Bevels and canvas lenses at the sizes users meet: SMOOTH on a 400 × 300
// object must stay under 4 ms (a quarter of a live render's 16 ms); every
// kind at widths 8 and 60 on a full-HD object under 200 ms, when the render
// would show the wait cursor; a 400 × 300 magnifier and defocus lens over a
// full-HD canvas under 16 ms each, as they are recomputed at every draw.

#include "bench/DiscObject.h"
#include "objects/DrawObject.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {
using Object = DiscObject;

void RunBevel(benchmark::State& state, int width, int height)
{
    Object object(width, height);
    object.o.BevelType = int(state.range(0));
    object.o.BevelWidth = int(state.range(1));
    for (auto _ : state) {
        state.PauseTiming();
        object.Reset();
        state.ResumeTiming();
        object.o.ApplyBevel(object.work.data(), object.o.RenderedImage);
        benchmark::DoNotOptimize(object.o.RenderedImage.GetBits());
    }
}

void BM_BevelSmall(benchmark::State& state) { RunBevel(state, 400, 300); }
BENCHMARK(BM_BevelSmall)->Args({SMOOTH, 8})->Unit(benchmark::kMillisecond);

void BM_BevelFullHD(benchmark::State& state) { RunBevel(state, 1920, 1080); }
void FullHDKinds(benchmark::internal::Benchmark* b)
{
    for (int kind = SMOOTH; kind <= BEVEL_SMOOTHV; ++kind) {
        if (kind == BEVEL_FEATHER) continue;
        b->Args({kind, 8});
        b->Args({kind, 60});
    }
}
BENCHMARK(BM_BevelFullHD)->Apply(FullHDKinds)->Unit(benchmark::kMillisecond);

void BM_LensOnCanvas(benchmark::State& state)
{
    const int cw = 1920, ch = 1080;
    std::vector<BYTE> canvas(size_t(cw) * ch * 4);
    for (size_t i = 0; i < canvas.size(); ++i) canvas[i] = BYTE(i * 7 + (i >> 13));
    Object object(400, 300);
    object.o.DropType = int(state.range(0));
    object.o.DropOffset = 10;
    object.o.DropWidthD = 3;
    CDIBSection output;
    output.CopyFrom(&object.o.RenderedImage);
    for (auto _ : state) {
        object.o.CompositeOnto(output, canvas.data(), cw, ch, 700, 400, 0, 0, cw, ch, 0xFFFFFF, 1, 0, 0);
        benchmark::DoNotOptimize(output.GetBits());
    }
}
BENCHMARK(BM_LensOnCanvas)->Arg(EFF_MAGNIF)->Arg(EFF_DEFOCUS)->Unit(benchmark::kMillisecond);
} // namespace
