// Geometry of CBezier in its unit box: mirror, rotation, skew, refitting the
// box, and the mappings and bounds in pixels.

#include "objects/Bezier.h"
#include "objects/BezierSampling.h"

#include <cmath>

using bezier::DoublePoint;
using bezier::MapCoord;
using bezier::Normalise;
using bezier::Rotation;

// Keeps point indices: result i is stored point i, and the optional closing point comes last. That
// extra point lets a walk in steps of three reach the closing segment. For example, X = 0.5 with w
// = 101 and x0 = 10 gives trunc(51.0) + 10 = 61.
std::vector<CPoint> CBezier::MapPoints(int x0, int y0, int w, int h, bool endClosingSegment) const
{
    w = std::max(w, 1);
    h = std::max(h, 1);
    std::vector<CPoint> pts;
    pts.reserve(Points.size() + 1);
    for (const auto& p : Points) {
        pts.emplace_back(MapCoord(p->X, w, x0), MapCoord(p->Y, h, y0));
    }
    if (endClosingSegment && Closed && !pts.empty()) {
        pts.push_back(pts[0]);
    }
    return pts;
}

// Flips within the unit box, so 0.2 becomes 0.8 and the pixel box stays as it is. Point order is
// kept, so indices remain valid.
void CBezier::Mirror(int vertical)
{
    for (const auto& p : Points) {
        if (vertical) {
            p->Y = 1 - p->Y;
        } else {
            p->X = 1 - p->X;
        }
    }
}

// The box is input and output: points go from the old box to absolute coordinates, turn about (cx,
// cy) in that same system, and are normalised into their new bounds. An empty path leaves the box
// untouched.
void CBezier::Rotate(double* x, double* y, double* w, double* h, double cx, double cy, int degrees)
{
    if (Points.empty()) {
        return;
    }
    const Rotation rotation(degrees, cx, cy);
    std::vector<double> rx, ry;
    for (const auto& p : Points) {
        const double px = *x + *w * p->X;
        const double py = *y + *h * p->Y;
        rx.push_back(rotation.X(px, py));
        ry.push_back(rotation.Y(px, py));
    }
    // The new box holds every rotated point, controls included.
    Bounds<double> b(rx[0], ry[0]);
    for (size_t i = 1; i < rx.size(); ++i) {
        b.Add(rx[i], ry[i]);
    }
    // This needs a second pass because the bounds are known only once all points are rotated. On
    // an axis without extent, points get 0.5, which is harmless as the new size there is 0.
    for (size_t i = 0; i < Points.size(); ++i) {
        Points[i]->X = Normalise(rx[i], b.minX, b.maxX, 0.5);
        Points[i]->Y = Normalise(ry[i], b.minY, b.maxY, 0.5);
    }
    *x = b.minX;
    *y = b.minY;
    *w = b.maxX - b.minX;
    *h = b.maxY - b.minY;
}

// Shifts X by an amount blended from top to bottom, and Y by one blended from left to right. In a
// 100 by 100 box with topDx = 20 and the rest 0, the point (0.5, 0.25) moves to X = (70 * 0.75 +
// 50 * 0.25) / 100 = 0.65. The box is not refitted, so coordinates may leave 0..1.
void CBezier::Skew(int topDx, int rightDy, int bottomDx, int leftDy, int w, int h)
{
    w = std::max(w, 1);
    h = std::max(h, 1);
    for (const auto& p : Points) {
        // Positions snap to whole pixels of the box first.
        const double px = TruncToInt(w * p->X);
        const double py = TruncToInt(h * p->Y);
        const double fx = px / w;
        const double fy = py / h;
        p->X = ((px + topDx) * (1 - fy) + (px + bottomDx) * fy) / w;
        p->Y = ((py + leftDy) * (1 - fx) + (py + rightDy) * fx) / h;
    }
}

// Unlike Rotate, this fits the box to samples of the drawn curve, so controls may end up outside
// 0..1.
void CBezier::FitBoxToCurve(double* x, double* y, double* w, double* h)
{
    if (Points.empty()) {
        return;
    }
    const double bw = std::max(*w, 0.01);
    const double bh = std::max(*h, 0.01);
    std::vector<DoublePoint> pts;
    for (const auto& p : Points) {
        pts.push_back({*x + bw * p->X, *y + bh * p->Y});
    }
    // Without this point the closing segment would not count towards the bounds. It is not written
    // back: the loop below stops at Points.size().
    if (Closed) {
        pts.push_back(pts[0]);
    }
    const Bounds<double> b = bezier::ChainBounds(pts, bezier::KeepSample);
    for (size_t i = 0; i < Points.size(); ++i) {
        Points[i]->X = Normalise(pts[i].x, b.minX, b.maxX, 1.0);
        Points[i]->Y = Normalise(pts[i].y, b.minY, b.maxY, 1.0);
    }
    *x = b.minX;
    *y = b.minY;
    *w = b.maxX - b.minX;
    *h = b.maxY - b.minY;
}

CRect CBezier::FitBoxToAnchors(int x, int y, int w, int h)
{
    w = std::max(w, 1);
    h = std::max(h, 1);
    if (Points.empty()) {
        return CRect(x, y, w, h);
    }
    // floor rounds evenly on both sides of zero, where truncation would not: -12.6 + 0.5 = -12.1
    // gives -13, not -12.
    auto pixelX = [&](const CBezierItem& p) { return TruncToInt(std::floor(w * p.X + 0.5)) + x; };
    auto pixelY = [&](const CBezierItem& p) { return TruncToInt(std::floor(h * p.Y + 0.5)) + y; };
    Bounds<int> b(pixelX(*Points[0]), pixelY(*Points[0]));
    // Anchors sit at every third index; the points between them are controls.
    for (size_t i = 3; i < Points.size(); i += 3) {
        b.Add(pixelX(*Points[i]), pixelY(*Points[i]));
    }
    // The anchors span exactly 0..1 afterwards; controls may leave that range.
    const double minU = static_cast<double>(b.minX - x) / w;
    const double maxU = static_cast<double>(b.maxX - x) / w;
    const double minV = static_cast<double>(b.minY - y) / h;
    const double maxV = static_cast<double>(b.maxY - y) / h;
    for (const auto& p : Points) {
        p->X = Normalise(p->X, minU, maxU, 1.0);
        p->Y = Normalise(p->Y, minV, maxV, 1.0);
    }
    return b.Rect();
}

CPoint CBezier::GetPointPixel(int index, int w, int h) const
{
    const CBezierItem* p = GetItem(index);
    if (p == nullptr) {
        return CPoint(-1, -1);
    }
    return CPoint(MapCoord(p->X, std::max(w, 1), 0), MapCoord(p->Y, std::max(h, 1), 0));
}

// The caller's array must hold one entry per stored point; no closing point is written.
void CBezier::MapToPoints(POINT* out, int x0, int y0, int w, int h) const
{
    const std::vector<CPoint> pts = MapPoints(x0, y0, w, h, false);
    std::copy(pts.begin(), pts.end(), out);
}

// Covers controls as well as anchors, relative to the box origin, so it can be larger than what
// GetCurveBounds finds.
CRect CBezier::GetPixelBounds(int w, int h) const
{
    const std::vector<CPoint> pts = MapPoints(0, 0, w, h, false);
    if (pts.empty()) {
        return CRect();
    }
    Bounds<int> b(pts[0].x, pts[0].y);
    for (const CPoint& p : pts) {
        b.Add(p.x, p.y);
    }
    return b.Rect();
}

CRect CBezier::GetCurveBounds(int x0, int y0, int w, int h) const
{
    if (Points.empty()) {
        return CRect(x0, y0, std::max(w, 1), std::max(h, 1));
    }
    // An open path needs four points for one segment. A closed one manages with three, since
    // MapPoints supplies the fourth.
    if (!Closed && GetCount() < 4) {
        return CRect();
    }
    return bezier::CurveBounds(MapPoints(x0, y0, w, h, true)).Rect();
}
