// libFuzzer target for the Bezier path record an object record embeds. A
// record that loads stores again to a record that loads to the same bytes,
// and whatever coordinates it holds, the path is mapped, measured, drawn,
// hit-tested and flattened, then mirrored, rotated, skewed and refitted.
// Build and run as fuzz/KitReadersFuzz.cpp describes, with the target
// fuzz_BezierRecordFuzz.

#include "objects/Bezier.h"

#include "FuzzSupport.h"
#include "tests/platform/GdiTestCanvas.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

void Use(CBezier& path)
{
    static GdiTestCanvas canvas(32, 24);
    CDC* dc = CDC::FromHandle(canvas.dc);
    const int x0 = 3, y0 = 2, w = 640, h = 480;
    std::vector<POINT> mapped(size_t(path.GetCount()) + 1);
    path.MapToPoints(mapped.data(), x0, y0, w, h);
    CBezier::Flatten(mapped.data(), path.GetSegmentPointCount());
    path.GetPixelBounds(w, h);
    path.GetCurveBounds(x0, y0, w, h);
    path.MapForPenStroke(0, 0, 64000, 48000, 10);
    path.HitTestPoint(POINT{20, 20}, x0, y0, w, h, 0);
    path.DrawMask(dc, 0, 0, 32, 24, 0);
    path.DrawMask(dc, 0, 0, 32, 24, 15);
    path.DrawRotated(dc, 0, 0, 32, 24, 33, 16, 12, 0);

    path.Mirror(1);
    path.Skew(3, -2, 5, 1, w, h);
    double x = 10, y = 20, bw = 300, bh = 200;
    path.Rotate(&x, &y, &bw, &bh, 150, 100, 45);
    path.FitBoxToCurve(&x, &y, &bw, &bh);
    path.FitBoxToAnchors(0, 0, w, h);
    path.InsertNodeAtPoint(POINT{100, 100}, x0, y0, w, h);
    path.MovePoint(0, 5, -5, w, h);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CBezier path;
    if (!fuzz::LoadAndStoreAgain(path, data, size)) return 0;
    Use(path);
    return 0;
}
