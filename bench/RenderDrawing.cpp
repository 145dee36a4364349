// Composing a drawing: a 1920 × 1080 canvas with 50 objects of 300 × 200 to
// 800 × 600 whose images are already rendered (soft edges, so the blends do
// real work). Targets: RenderToBitmap within 1.2× of the same blends called
// directly on the same rectangles, and no slower than libvips' composite of
// the same layers (over, at the same places) in the same run.

#include "document/VistrelDoc.h"

#include <benchmark/benchmark.h>
#include <vips/vips.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 1920, kHeight = 1080, kObjects = 50;

// An opaque middle fading to transparent over the outer eighth of each side.
void FillSoftPicture(CDIBSection& image, int seed)
{
    const int w = image.GetWidth(), h = image.GetHeight();
    BYTE* p = image.GetBits();
    const int fadeX = std::max(1, w / 8), fadeY = std::max(1, h / 8);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x, p += 4) {
            const int edge = std::min({x * 255 / fadeX, (w - 1 - x) * 255 / fadeX, y * 255 / fadeY,
                                       (h - 1 - y) * 255 / fadeY, 255});
            p[0] = BYTE(x * 3 + seed * 17);
            p[1] = BYTE(y * 5 + seed * 29);
            p[2] = BYTE((x + y) + seed * 41);
            p[3] = BYTE(edge);
        }
    }
}

CVistrelDoc& Drawing()
{
    static CVistrelDoc* doc = [] {
        auto* d = new CVistrelDoc;
        d->CanvasSize = CSize(kWidth, kHeight);
        for (int k = 0; k < kObjects; ++k) {
            const int w = 300 + (k * 101) % 501, h = 200 + (k * 67) % 401;
            auto o = std::make_unique<CDrawObject>();
            o->Type = OBJ_BEZIER;
            o->Box.Set((k * 173) % (kWidth - w), (k * 97) % (kHeight - h), w, h, 0);
            o->RenderedImage.Create(w, h);
            FillSoftPicture(o->RenderedImage, k);
            o->MixingMode = MODE_NORMAL;
            d->Objects.push_back(std::move(o));
        }
        return d;
    }();
    return *doc;
}

void BM_RenderToBitmap(benchmark::State& state)
{
    CVistrelDoc& doc = Drawing();
    CDIBSection target;
    for (auto _ : state) {
        doc.RenderToBitmap(target, FALSE, RGB(255, 255, 255));
        benchmark::DoNotOptimize(target.GetBits());
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_RenderToBitmap)->Unit(benchmark::kMillisecond);

// The same image made by the blends alone: fill, then each object in order.
void BM_DirectBlends(benchmark::State& state)
{
    CVistrelDoc& doc = Drawing();
    CDIBSection target;
    for (auto _ : state) {
        target.Create(kWidth, kHeight);
        target.FillOpaque(RGB(255, 255, 255));
        target.FillAlpha(255);
        for (const auto& o : doc.Objects) {
            const CRect outer = o->GetOuterRect();
            target.BlendFrom(&o->RenderedImage, outer.left, kHeight - outer.bottom, MODE_NORMAL);
        }
        benchmark::DoNotOptimize(target.GetBits());
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_DirectBlends)->Unit(benchmark::kMillisecond);

// libvips' composite of the same layers over the same background, computed into memory.
// A 4-band picture over the caller's memory, taken as sRGB with alpha.
VipsImage* VipsLayer(const void* pixels, size_t bytes, int width, int height)
{
    VipsImage* raw = vips_image_new_from_memory(pixels, bytes, width, height, 4, VIPS_FORMAT_UCHAR);
    VipsImage* layer = nullptr;
    vips_copy(raw, &layer, "interpretation", VIPS_INTERPRETATION_sRGB, nullptr);
    g_object_unref(raw);
    return layer;
}

void BM_VipsComposite(benchmark::State& state)
{
    static const bool initialised = [] {
        VIPS_INIT("RenderDrawing");
        vips_cache_set_max(0);
        return true;
    }();
    (void)initialised;
    CVistrelDoc& doc = Drawing();
    std::vector<BYTE> background(size_t(kWidth) * kHeight * 4, 255);
    std::vector<VipsImage*> layers;
    std::vector<int> xs, ys;
    layers.push_back(VipsLayer(background.data(), background.size(), kWidth, kHeight));
    for (const auto& o : doc.Objects) {
        const CDIBSection& image = o->RenderedImage;
        layers.push_back(VipsLayer(image.GetBits(), image.ByteCount(), image.GetWidth(), image.GetHeight()));
        const CRect outer = o->GetOuterRect();
        xs.push_back(outer.left);
        ys.push_back(kHeight - outer.bottom);
    }
    std::vector<int> modes(size_t(kObjects), VIPS_BLEND_MODE_OVER);
    VipsArrayInt* x = vips_array_int_new(xs.data(), kObjects);
    VipsArrayInt* y = vips_array_int_new(ys.data(), kObjects);
    for (auto _ : state) {
        VipsImage* out = nullptr;
        if (vips_composite(layers.data(), &out, int(layers.size()), modes.data(), "x", x, "y", y, nullptr) != 0) {
            state.SkipWithError(vips_error_buffer());
            break;
        }
        VipsImage* bytes = nullptr;
        vips_cast_uchar(out, &bytes, nullptr);
        size_t size = 0;
        void* memory = vips_image_write_to_memory(bytes, &size);
        benchmark::DoNotOptimize(memory);
        g_free(memory);
        g_object_unref(bytes);
        g_object_unref(out);
    }
    vips_area_unref(VIPS_AREA(x));
    vips_area_unref(VIPS_AREA(y));
    for (VipsImage* layer : layers) g_object_unref(layer);
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_VipsComposite)->Unit(benchmark::kMillisecond);

} // namespace
