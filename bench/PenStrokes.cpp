// Brush strokes of a node path: an ellipse filling a 1920 x 1080 stroke image,
// stroked with a 40-pixel brush. Reported per stamped segment.

#include "bench/EllipsePath.h"
#include "objects/Bezier.h"
#include "objects/BrushStamp.h"
#include "objects/DrawObject.h"
#include "objects/PolynomeMapping.h"
#include "objects/PolynomeWalk.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {
// Times DrawPenStrokesPath on one image shared by all iterations, then derives the cost of a
// single segment. The divisor comes from CountSegments, which maps, walks and flattens the same
// ellipse and stamps it into a scratch buffer after the timed loop. The result is meaningful only
// while that count follows the same steps as the drawing.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kBrushWidth = 120;
constexpr int kBrushHeight = 40;

// Three variants of a bristly brush: a fixed pseudo-random texture.
std::vector<BYTE> MakeBrush()
{
    std::vector<BYTE> brush(size_t(kBrushWidth) * kBrushHeight * 3);
    uint32_t x = 12345;
    for (BYTE& b : brush) {
        // Unsigned arithmetic wraps modulo 2^32, so each run gets the same bytes; the top byte is
        // used because the low bits of such a generator repeat quickly.
        x = x * 1664525u + 1013904223u;
        b = BYTE(x >> 24);
    }
    return brush;
}

void MakeEllipse(CDrawObject& o)
{
    MakeEllipsePath(o.Polynome);
    o.Type = OBJ_POLYNOME;
    o.PathProgress = 1000;
    o.Box.Set(0, 0, kWidth, kHeight, o.GetOutlineMargin());
}

// How many segments one stroke stamps: the same walk, counted.
int CountSegments(CDrawObject& o, const std::vector<BYTE>& brush)
{
    const int m = o.GetOutlineMargin();
    // The factor 100 puts the path in hundredths of a pixel, inset by the margin on each side.
    const MappedPath mapped =
        MapPolynomeNodes(o.Polynome, 0, o.Polynome.GetCount(), m * 100, m * 100, (kWidth - 2 * m) * 100,
                         (kHeight - 2 * m) * 100, 0);
    std::vector<BYTE> scratch(size_t(kWidth) * kHeight * 4);
    CBrushStamp stamp(scratch.data(), kWidth, kHeight, brush.data(), kBrushWidth, kBrushHeight, FALSE);
    CBrushStamp::State state;
    int segments = 0;
    POINT previous{0, 0};
    int offset = 0;
    CPolynomeWalker walk(mapped.types.data(), mapped.Count());
    while (walk.Next()) {
        if (walk.kind == CPolynomeWalker::Start) previous = mapped.points[size_t(walk.index)];
        if (walk.kind != CPolynomeWalker::Curve) continue;
        // The curve begins at the node before walk.index.
        for (const POINT& q : CBezier::Flatten(&mapped.points[size_t(walk.index) - 1], 4)) {
            const int next = stamp.Stamp(previous.x, previous.y, q.x, q.y, offset, state);
            // A negative result is not counted and leaves previous and offset alone, so the next
            // point is tried from the same place.
            if (next < 0) continue;
            ++segments;
            previous = q;
            offset = next;
        }
    }
    return segments;
}

void BM_DrawPenStrokesPath(benchmark::State& state)
{
    CDrawObject o;
    MakeEllipse(o);
    const std::vector<BYTE> brush = MakeBrush();
    CDIBSection stroke;
    stroke.Create(kWidth, kHeight);
    for (auto _ : state) {
        o.DrawPenStrokesPath(stroke, brush.data(), kBrushWidth, kBrushHeight, FALSE, 0);
        benchmark::DoNotOptimize(stroke.GetBits());
    }
    const int segments = CountSegments(o, brush);
    state.counters["segments"] = segments;
    // Seconds over iterations times segments: 10 iterations in 0.5 s with 1000 segments give 50
    // µs.
    state.counters["per_segment"] =
        benchmark::Counter(double(segments), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK(BM_DrawPenStrokesPath)->Unit(benchmark::kMillisecond);
