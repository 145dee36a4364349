// A full-HD bitmap object's bitmap alpha with a nine-slice: the live
// (nearest) form must stay under the live-render limit of 16 ms; the bicubic
// form, the Liquify warp of an image of the same size and the bitmap layer
// mapped through a placement transform are reported.

#include "objects/DrawObject.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {
constexpr int kWidth = 1920, kHeight = 1080;

void MakeSlicedBitmap(CDrawObject& o)
{
    o.Type = OBJ_BITMAPC;
    o.Bitmap.Create(kWidth, kHeight);
    BYTE* bits = o.Bitmap.GetBits();
    for (size_t i = 0; i < size_t(kWidth) * kHeight * 4; ++i) bits[i] = BYTE(i * 13 + (i >> 12));
    o.SliceRect[0] = 0.2;
    o.SliceRect[1] = 0.1;
    o.SliceRect[2] = 0.8;
    o.SliceRect[3] = 0.9;
    o.SliceScale = 0.33;
    o.RenderedImage.Create(kWidth, kHeight);
}

void BM_BitmapAlphaSliced(benchmark::State& state)
{
    CDrawObject o;
    MakeSlicedBitmap(o);
    std::vector<BYTE> mask(size_t(kWidth) * kHeight);
    const int live = int(state.range(0));
    for (auto _ : state) {
        o.ApplyBitmapAlpha(mask.data(), live);
        benchmark::DoNotOptimize(mask.data());
    }
    state.SetLabel(live ? "live (nearest)" : "bicubic");
}
BENCHMARK(BM_BitmapAlphaSliced)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_WarpImageByGrid(benchmark::State& state)
{
    CDrawObject o;
    MakeSlicedBitmap(o);
    // A swirl-like field: every pixel displaced by a few pixels.
    std::vector<float> grid(size_t(kWidth) * kHeight * 2);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            grid[(size_t(y) * kWidth + x) * 2] = float((y % 17) - 8) * 0.7f;
            grid[(size_t(y) * kWidth + x) * 2 + 1] = float((x % 13) - 6) * 0.9f;
        }
    for (auto _ : state) {
        o.WarpImageByGrid(grid.data(), o.RenderedImage, kWidth, kHeight);
        benchmark::DoNotOptimize(o.RenderedImage.GetBits());
    }
}
BENCHMARK(BM_WarpImageByGrid)->Unit(benchmark::kMillisecond);

// A picture layer turned, tilted and scaled over a full-HD fill (the picture
// of another size, so each render resamples it first).
void BM_MapBitmapLayer(benchmark::State& state)
{
    CDrawObject o;
    MakeSlicedBitmap(o);
    CDIBSection picture;
    picture.Create(int(state.range(0)), int(state.range(1)));
    picture.FillOpaque(RGB(200, 120, 40));
    o.Bitmap.Assign(picture);
    o.Type = OBJ_BEZIER;
    o.BitmapRotX = 20;
    o.BitmapRotY = 340;
    o.BitmapDepth = 0.7;
    o.BitmapRotZ = 30;
    o.BitmapWidthScale = o.BitmapHeightScale = 0.8;
    for (auto _ : state) {
        o.MapBitmapLayer(nullptr, o.RenderedImage, 0, nullptr);
        benchmark::DoNotOptimize(o.RenderedImage.GetBits());
    }
}
BENCHMARK(BM_MapBitmapLayer)->Args({800, 600})->Args({kWidth, kHeight})->Unit(benchmark::kMillisecond);
} // namespace
