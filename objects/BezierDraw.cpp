// Drawing of CBezier: the white mask, the outline, and the mapping the
// brush-stroke painter walks.

#include "objects/Bezier.h"
#include "objects/BezierSampling.h"

#include "platform/gdi/Gdi.h"

using bezier::Rotation;

// The inset pulls each coordinate towards the box middle by the factor f. With w = 200 and inset =
// 10, fx is 0.1 + 20 / 200 = 0.2, so u = 0 becomes 0.1 and lands 20 units inside the edge. A zero
// or negative inset leaves the path at full size. With a non-zero inset, w and h must not be 0
// because both are divisors; the callers here raise them to at least 1.
std::vector<POINT> CBezier::MapInset(int x0, int y0, int w, int h, int inset) const
{
    const double fx = inset == 0 ? 0.0 : inset / 100.0 + 20.0 / w;
    const double fy = inset == 0 ? 0.0 : inset / 100.0 + 20.0 / h;
    // A box thinner than 2 units puts the whole path on its middle line.
    auto map = [inset](double u, double f, int size, int origin) {
        if (size < 2) {
            u = 0.5;
        }
        if (inset > 0) {
            u = (1 - f) * u + f * 0.5;
        }
        return TruncToInt(u * size + 0.5) + origin;
    };
    std::vector<POINT> pts;
    pts.reserve(Points.size() + 1);
    for (const auto& p : Points) {
        pts.push_back({map(p->X, fx, w, x0), map(p->Y, fy, h, y0)});
    }
    // A closed path stores no end for its last segment, while PolyBezier needs 3n + 1 points, so
    // the first point is repeated.
    if (Closed && !pts.empty()) {
        pts.push_back(pts[0]);
    }
    return pts;
}

// Maps at 100 times the scale of the box passed in, which keeps fractions of a unit in whole
// numbers. The inset's fixed share of 10 units a side shrinks accordingly to 0.1 of an input unit.
std::vector<POINT> CBezier::MapForPenStroke(int x, int y, int w, int h, int inset) const
{
    return MapInset(TruncToInt(100.0 * x), TruncToInt(100.0 * y), std::max(TruncToInt(100.0 * w), 1),
                    std::max(TruncToInt(100.0 * h), 1), inset);
}

void CBezier::DrawMask(CDC* dc, int x0, int y0, int w, int h, int inset) const
{
    if (Points.empty()) {
        return;
    }
    const std::vector<POINT> pts = MapInset(x0, y0, std::max(w, 1), std::max(h, 1), inset);
    const int count = static_cast<int>(pts.size());
    if (Closed) {
        // The stock pen and brush stay selected afterwards.
        dc->BeginPath();
        dc->SelectStockObject(WHITE_PEN);
        dc->PolyBezier(pts.data(), count);
        dc->EndPath();
        // FillPath paints with the brush selected at the time of the call, so the white brush has
        // to be in place first.
        dc->SelectStockObject(WHITE_BRUSH);
        dc->FillPath();
        return;
    }
    CPen pen;
    pen.CreatePen(PS_SOLID, LineWidth, RGB(255, 255, 255));
    CPen* previous = dc->SelectObject(&pen);
    dc->PolyBezier(pts.data(), count);
    // The local pen must be out of the device context before its destructor runs.
    dc->SelectObject(previous);
}

CPoint CBezier::DrawRotated(CDC* dc, int x0, int y0, int w, int h, int degrees, double cx, double cy,
                            int rubberBand) const
{
    if (Points.empty()) {
        return CPoint(-1000, -1000);
    }
    // Rotation works on mapped pixels, not on unit coordinates, which would distort the shape
    // wherever w and h differ.
    std::vector<CPoint> pts = MapPoints(x0, y0, w, h, false);
    if (degrees != 0) {
        const Rotation rotation(degrees, cx, cy);
        for (CPoint& p : pts) {
            const double x = p.x;
            const double y = p.y;
            p = CPoint(TruncToInt(rotation.X(x, y)), TruncToInt(rotation.Y(x, y)));
        }
    }
    // Closing after the rotation makes the end point identical to the rotated start.
    if (Closed) {
        pts.push_back(pts[0]);
    }
    const std::vector<POINT> plain(pts.begin(), pts.end());
    CPen pen;
    const int saved = dc->SaveDC();
    CPen* previous = nullptr;
    if (rubberBand) {
        // Drawing the band twice erases it.
        dc->SetROP2(R2_NOTXORPEN);
        dc->SelectStockObject(BLACK_PEN);
    } else {
        pen.CreatePen(PS_SOLID, 1, RGB(0, 128, 0));
        previous = dc->SelectObject(&pen);
    }
    dc->PolyBezier(plain.data(), static_cast<int>(plain.size()));
    if (!rubberBand) {
        dc->SelectObject(previous);
    }
    // Puts back the drawing mode and the stock pen that the rubber band selected.
    dc->RestoreDC(saved);
    return pts[0];
}
