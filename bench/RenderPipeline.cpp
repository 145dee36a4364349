// Whole renders of a drawing object through the stage table: the live-render
// limit (16 ms) for an ordinary object with a gradient or a texture, and the
// wait-cursor threshold (200 ms) for a full-screen textured object. fill: 0
// built-in linear gradient, 1 still texture, 2 still texture under a
// two-stop multi-point gradient, 3 texture turned, scaled and tilted.

#include "app/VistrelApp.h"
#include "objects/DrawObject.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {
enum Fill { kLinearGradient, kStillTexture, kTextureAndGradient, kTurnedTexture };

// A 256 × 256 texture in the registry, named "project-texture".
CString RegisterTexture()
{
    CTextureBank& bank = GetVistrelApp()->m_TextureBank;
    bank.RemoveAll();
    std::vector<BYTE> pixels(256 * 256 * 4);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = BYTE(i * 7 + (i >> 10));
    return bank.AddPastedTexture(pixels.data(), 256, 256);
}

std::unique_ptr<CDrawObject> MakeObject(Fill fill, int width, int height)
{
    auto o = std::make_unique<CDrawObject>();
    o->Type = OBJ_BEZIER;
    o->Bezier.MakeEllipse();
    o->Box.Set(0, 0, width, height, o->GetOutlineMargin());
    if (fill == kLinearGradient) {
        o->sTextureName = u"Linear Gradient.tmb";
        o->GradientAngle = 30;
    } else {
        o->sTextureName = RegisterTexture();
        o->ColorFill = 180;
    }
    if (fill == kTextureAndGradient) {
        o->Gradient.stops.push_back({0.1, 0.1, 250, 10, 10});
        o->Gradient.stops.push_back({0.9, 0.8, 10, 10, 250});
    }
    if (fill == kTurnedTexture) {
        o->TextureAngleX = 30;
        o->TextureAngleY = 30;
        o->TextureScaleX = 1.5;
        o->TextureDepth = 0.7;
    }
    return o;
}

void BM_Render(benchmark::State& state)
{
    const auto fill = static_cast<Fill>(state.range(0));
    auto o = MakeObject(fill, int(state.range(1)), int(state.range(2)));
    for (auto _ : state) {
        o->Render();
        benchmark::DoNotOptimize(o->RenderedImage.GetBits());
    }
}
} // namespace

BENCHMARK(BM_Render)
    ->ArgNames({"fill", "w", "h"})
    ->ArgsProduct({{kLinearGradient, kStillTexture, kTextureAndGradient, kTurnedTexture}, {400}, {300}})
    ->Args({kStillTexture, 1920, 1080})
    ->Args({kTurnedTexture, 1920, 1080})
    ->Args({kLinearGradient, 1920, 1080})
    ->Unit(benchmark::kMillisecond);
