// Drawing objects onto a full-HD memory device context: 50 rendered 400 × 300
// objects with normal mixing may take at most 1.5 times the image store's
// blend of the same pixels alone (the rest is moving the pixels out of and
// into the context). The disc spread of a full-HD alpha plane by 20 pixels
// is reported.

#include "objects/AlphaProcess.h"
#include "objects/DrawObject.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {
constexpr int kCanvasWidth = 1920, kCanvasHeight = 1080;
constexpr int kObjectWidth = 400, kObjectHeight = 300;
constexpr int kObjects = 50;

// Rendered-looking pixels: opaque inside, a soft border and transparent corners.
void FillRendered(CDIBSection& image, int seed)
{
    image.Create(kObjectWidth, kObjectHeight);
    BYTE* p = image.GetBits();
    for (int y = 0; y < kObjectHeight; ++y)
        for (int x = 0; x < kObjectWidth; ++x, p += 4) {
            p[0] = BYTE(x + seed);
            p[1] = BYTE(y * 3 + seed);
            p[2] = BYTE((x ^ y) + seed);
            const int edge = std::min(std::min(x, kObjectWidth - 1 - x), std::min(y, kObjectHeight - 1 - y));
            p[3] = BYTE(edge >= 16 ? 255 : edge * 16);
        }
}

std::vector<std::unique_ptr<CDrawObject>> MakeObjects()
{
    std::vector<std::unique_ptr<CDrawObject>> objects;
    for (int i = 0; i < kObjects; ++i) {
        auto o = std::make_unique<CDrawObject>();
        o->Type = OBJ_BITMAPC;
        o->Box.Set((i * 173) % (kCanvasWidth - kObjectWidth), (i * 97) % (kCanvasHeight - kObjectHeight),
                   kObjectWidth, kObjectHeight, 0);
        o->MixingMode = MODE_NORMAL;
        FillRendered(o->RenderedImage, i);
        objects.push_back(std::move(o));
    }
    return objects;
}

struct MemoryCanvas {
    MemoryCanvas()
    {
        dc.CreateCompatibleDC(nullptr);
        canvas.CreateSection(&dc, kCanvasWidth, kCanvasHeight);
        old = dc.SelectObject(canvas.GetSection());
        canvas.FillOpaque(RGB(230, 230, 230));
    }
    ~MemoryCanvas() { dc.SelectObject(old); }
    CDC dc;
    CDIBSection canvas;
    HGDIOBJ old = nullptr;
};

void BM_DrawObjectsOnMemoryDC(benchmark::State& state)
{
    const auto objects = MakeObjects();
    MemoryCanvas target;
    for (auto _ : state) {
        for (const auto& o : objects) o->Draw(&target.dc, 0, kCanvasWidth, kCanvasHeight, RGB(255, 255, 255), 0, 0);
        GdiFlush();
        benchmark::DoNotOptimize(target.canvas.GetBits());
    }
}
BENCHMARK(BM_DrawObjectsOnMemoryDC)->Unit(benchmark::kMillisecond);

// The same pixels blended by the image store alone, into a canvas image.
void BM_StoreBlendSamePixels(benchmark::State& state)
{
    const auto objects = MakeObjects();
    CDIBSection canvas;
    canvas.Create(kCanvasWidth, kCanvasHeight);
    canvas.FillOpaque(RGB(230, 230, 230));
    for (auto _ : state) {
        for (const auto& o : objects) {
            const CRect outer = o->GetOuterRect();
            canvas.BlendFrom(&o->RenderedImage, outer.left, kCanvasHeight - outer.bottom, MODE_NORMAL);
        }
        benchmark::DoNotOptimize(canvas.GetBits());
    }
}
BENCHMARK(BM_StoreBlendSamePixels)->Unit(benchmark::kMillisecond);

void BM_SpreadAlphaPlane(benchmark::State& state)
{
    CDIBSection image;
    image.Create(kCanvasWidth, kCanvasHeight);
    BYTE* p = image.GetBits();
    for (size_t i = 0; i < image.ByteCount(); i += 4) p[i + 3] = (i / 4) % 97 == 0 ? 255 : BYTE(i % 7);
    const int radius = int(state.range(0));
    for (auto _ : state) {
        CAlphaProcess().Spread(image.GetBits(), kCanvasWidth, kCanvasHeight, radius, 4);
        benchmark::DoNotOptimize(image.GetBits());
    }
}
BENCHMARK(BM_SpreadAlphaPlane)->Arg(20)->Unit(benchmark::kMillisecond);
} // namespace
