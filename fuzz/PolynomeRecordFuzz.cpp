// libFuzzer target for the node path record (nodes, envelope, flags) an
// object or keyframe record embeds. A record that loads stores again to a
// record that loads to the same bytes, and whatever nodes, types and
// envelope it holds, the path is measured, mapped, drawn (whole and part by
// part), warped through its envelope and hit-tested, then transformed.
// Build and run as fuzz/KitReadersFuzz.cpp describes, with the target
// fuzz_PolynomeRecordFuzz.

#include "objects/Polynome.h"

#include "FuzzSupport.h"
#include "tests/platform/GdiTestCanvas.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

void Use(CPolynome& path)
{
    static GdiTestCanvas canvas(32, 24);
    CDC* dc = CDC::FromHandle(canvas.dc);
    const int left = 3, top = 2, w = 640, h = 480;
    path.CountSubpaths();
    const int parts = path.CountPartMarkers();
    std::vector<POINT> points(size_t(path.GetCount()) + 1);
    std::vector<BYTE> types(points.size());
    path.GetScaledPoints(points.data(), types.data(), left, top, w, h);
    path.MapPointsThroughEnvelope(points.data(), path.GetCount(), left, top, w, h);
    path.GetDeviceBounds(left, top, w, h);
    path.GetNodeBounds(w, h);
    path.GetEnvelopeBounds(w, h);
    path.HitTestNode(POINT{40, 40}, left, top, w, h, TRUE);
    path.HitTestEnvelopeHandle(POINT{40, 40}, left, top, w, h, TRUE);
    path.DrawMask(dc, 0, 0, 32, 24, 0, 1);
    path.DrawMask(dc, 0, 0, 32, 24, 20, 0);
    for (int part = 1; part <= parts && part <= 4; ++part) path.DrawPart(dc, 0, 0, 32, 24, 0, part);
    path.DrawOutlineRotated(dc, 0, 0, 32, 24, 30, 16, 12, FALSE);
    std::vector<BYTE> source(7 * 5 * 4, 0x5A), warped(9 * 6 * 4);
    path.WarpBitmapThroughEnvelope(warped.data(), source.data(), 9, 6, 7, 5);

    double x = 10, y = 20, bw = 300, bh = 200;
    path.GetTightBounds(x, y, bw, bh);
    path.Rotate(x, y, bw, bh, 150, 100, 30);
    path.Skew(3, -2, 5, 1, w, h);
    path.Mirror(TRUE);
    path.FitEnvelopeToBounds(x, y, bw, bh);
    path.SubdivideCurves();
    path.ApplyEnvelope();
    path.InsertPointAt(POINT{100, 100}, left, top, w, h, FALSE);
    path.MoveNode(0, 4, -4, w, h);
    path.DeleteNode(1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CPolynome path;
    if (!fuzz::LoadAndStoreAgain(path, data, size)) return 0;
    Use(path);
    return 0;
}
