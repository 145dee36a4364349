// Bevels and canvas lenses at the sizes users meet: SMOOTH on a 400 × 300
// object must stay under 4 ms (a quarter of a live render's 16 ms); every
// kind at widths 8 and 60 on a full-HD object under 200 ms, when the render
// would show the wait cursor; a 400 × 300 magnifier and defocus lens over a
// full-HD canvas under 16 ms each, as they are recomputed at every draw.

#include "objects/DrawObject.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {
// An object whose rendered image is a disc of colours and whose mask covers it.
struct Object {
    Object(int width, int height) : w(width), h(height), mask(size_t(width) * height), image(size_t(width) * height * 4)
    {
        const long long r = std::min(w, h) / 2 - 2;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const long long dx = x - w / 2, dy = y - h / 2;
                const BYTE m = dx * dx + dy * dy <= r * r ? 255 : 0;
                mask[size_t(y) * w + x] = m;
                BYTE* p = &image[(size_t(h - 1 - y) * w + x) * 4];
                p[0] = BYTE(x);
                p[1] = BYTE(y);
                p[2] = 128;
                p[3] = m;
            }
        o.RenderedImage.Create(w, h);
        Reset();
    }
    void Reset()
    {
        std::memcpy(o.RenderedImage.GetBits(), image.data(), image.size());
        work = mask;
    }
    CDrawObject o;
    int w, h;
    std::vector<BYTE> mask, work, image;
};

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
