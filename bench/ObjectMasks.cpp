// The four coverage-mask builders of drawing objects at EdgeMode 3.

#include "objects/DrawObject.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {
// Times one mask builder per run. The enumerator travels as the first benchmark argument; BM_Mask
// casts it back, has MakeObject prepare an object to suit it and calls the matching method again
// and again on one buffer. Object and buffer are made before the loop, so their setup stays out of
// the timing.
enum Builder { kBezier, kPath, kSubpath, kBall };

std::unique_ptr<CDrawObject> MakeObject(Builder builder, int width, int height)
{
    auto o = std::make_unique<CDrawObject>();
    o->Type = builder == kPath || builder == kSubpath ? OBJ_POLYNOME : OBJ_BEZIER;
    o->EdgeMode = 3;
    o->PathProgress = 1000;
    if (o->Type == OBJ_BEZIER) o->Bezier.MakeEllipse();
    if (builder == kBall) o->BevelType = BEVEL_3DBALL;
    CPolynome& p = o->Polynome;
    p.AddNode(0, 500, NODE_START);
    p.AddNode(0, 0, NODE_CURVE);
    p.AddNode(1000, 0, NODE_CURVE);
    p.AddNode(1000, 500, NODE_CURVE);
    p.AddNode(600, 1000, NODE_LINE_CLOSE);
    if (builder == kSubpath) {
        o->PathParts = 2;
        // Separates the two outlines; PathParts above counts both, so a further part needs another
        // such node and a higher count.
        p.AddNode(0, 0, NODE_PART + 5);
        p.AddNode(300, 300, NODE_START);
        p.AddNode(700, 300, NODE_LINE);
        p.AddNode(500, 700, NODE_LINE_CLOSE);
    }
    // Set last, because the margin is asked of the object with its type, bevel and path in place.
    o->Box.Set(0, 0, width, height, o->GetOutlineMargin());
    return o;
}

void BM_Mask(benchmark::State& state)
{
    const auto builder = static_cast<Builder>(state.range(0));
    const int width = static_cast<int>(state.range(1));
    const int height = static_cast<int>(state.range(2));
    auto o = MakeObject(builder, width, height);
    // One byte per pixel without row padding: 400 × 300 takes 120,000 bytes.
    std::vector<BYTE> mask(size_t(width) * size_t(height));
    for (auto _ : state) {
        int made = 0;
        switch (builder) {
        case kBezier: made = o->BuildBezierMask(mask.data()); break;
        case kPath: made = o->BuildPathMask(mask.data()); break;
        case kSubpath: made = o->BuildSubpathMask(mask.data()); break;
        case kBall: made = o->BuildBallMask(mask.data()); break;
        }
        if (!made) state.SkipWithError("no drawing surface");
        benchmark::DoNotOptimize(mask.data());
    }
}
} // namespace

BENCHMARK(BM_Mask)
    ->ArgNames({"builder", "w", "h"})
    ->ArgsProduct({{kBezier, kPath, kSubpath, kBall}, {400}, {300}})
    ->Args({kBezier, 1300, 1000})
    ->Args({kPath, 1300, 1000})
    ->Args({kSubpath, 1300, 1000})
    ->Args({kBall, 1300, 1000})
    ->Unit(benchmark::kMillisecond);
