// Node paths built from geometry: freehand strokes fitted with curves, arrow
// lines, Bezier point lists and imported node lists. Each leaves its nodes
// in the 0..1000 box of the bounds it answers.

#include "objects/Polynome.h"

#include "objects/Bezier.h"
#include "objects/BezierSampling.h"
#include "objects/CurveFit.h"
#include "objects/CurveMath.h"
#include "objects/PolynomeWalk.h"
#include "platform/framework/Constants.h"
#include "raster/StrokePoint.h"

#include <cmath>

using bezier::Normalise;

namespace {
// Freehand input is thinned to within 0.9 pixel, then fitted with cubic
// pieces whose squared error stays under 80.
constexpr double kFreehandSimplify = 0.9;
constexpr double kFreehandFitError = 80.0;
// Fewer points than this are taken as a click-and-drag, never as a closed loop.
constexpr size_t kFreehandClosable = 6;
// Curve bounds are sampled at t = 0, 0.02, ... 0.98.
constexpr int kBoundSamples = 50;
// Distance from the tip to each barb, in the units of the points passed in.
constexpr double kArrowHead = 12;
// Angle in radians between the head's axis and a barb, about 14 degrees.
constexpr double kArrowBarb = 0.25;

// Places v on the 0..1000 scale between lo and hi: 30 between 20 and 60 gives 250. The last
// argument is divided by 1000 first because the result is scaled back up.
double Thousandths(double v, double lo, double hi, double zeroExtent)
{
    return Normalise(v, lo, hi, zeroExtent / 1000) * 1000;
}

bool IsCurveType(BYTE type) { return type == NODE_CURVE || type == NODE_CURVE_CLOSE; }

// Widens the bounds by points on the curve itself, not by its controls. The end at t = 1 is not
// sampled, so callers add it themselves. The round argument lets integer and floating bounds share
// this loop.
template <class T, class Round>
void AddCurveSamples(Bounds<T>& bounds, const double (&x)[4], const double (&y)[4], Round round)
{
    for (int k = 0; k < kBoundSamples; ++k) {
        const double t = double(k) / kBoundSamples;
        bounds.Add(round(BezierValue(x[0], x[1], x[2], x[3], t)), round(BezierValue(y[0], y[1], y[2], y[3], t)));
    }
}
} // namespace

// Thins the input, fits it, then measures everything before adding a node, because each node is
// scaled by the final bounds. Input that yields too little returns the zero rectangle before the
// path or its open flag is touched.
CRect CPolynome::SetFromFreehand(const CPtrList* list, int closed)
{
    const std::vector<CPoint> input = CBezier::IntegerPoints(list);
    if (input.size() < 2) return CRect(0, 0, 0, 0);
    if (input.size() < kFreehandClosable) closed = 0;

    std::vector<StrokePoint> line;
    line.reserve(input.size());
    for (const CPoint& p : input) line.push_back({double(p.x), double(p.y), STROKE_LINE});
    // Kept aside because the fitted list is read as the segments after the start: its first curve
    // takes this point as its beginning.
    const StrokePoint first = line.front();
    SimplifyPolyline(line, kFreehandSimplify);
    std::vector<StrokePoint> fitted;
    FitCurve(line, fitted, kFreehandFitError);
    if (fitted.size() < 3) return CRect(0, 0, 0, 0);

    // Only whole pieces count: a curve needs both controls and its end.
    size_t used = 0;
    Bounds<double> bounds(first.X, first.Y);
    double startX = first.X;
    double startY = first.Y;
    while (used < fitted.size()) {
        const StrokePoint& p = fitted[used];
        if (IsCurveType(p.Type)) {
            // An incomplete curve at the end stops the count, and the second loop goes only as far
            // as used. With five curve nodes, used stops at 3 and the last two are dropped.
            if (used + 2 >= fitted.size()) break;
            const StrokePoint& end = fitted[used + 2];
            const double x[4] = {startX, p.X, fitted[used + 1].X, end.X};
            const double y[4] = {startY, p.Y, fitted[used + 1].Y, end.Y};
            bounds.Add(startX, startY);
            AddCurveSamples(bounds, x, y, [](double v) { return v; });
            used += 3;
        } else {
            used += 1;
        }
        bounds.Add(fitted[used - 1].X, fitted[used - 1].Y);
        startX = fitted[used - 1].X;
        startY = fitted[used - 1].Y;
    }

    auto add = [&](const StrokePoint& p, BYTE type) {
        AddNode(Thousandths(p.X, bounds.minX, bounds.maxX, 0.5), Thousandths(p.Y, bounds.minY, bounds.maxY, 0.5),
                type);
    };
    add(first, NODE_START);
    for (size_t i = 0; i < used; ++i) {
        if (IsCurveType(fitted[i].Type)) {
            for (size_t k = 0; k < 3; ++k) add(fitted[i + k], NODE_CURVE);
            // Together with the loop's own step this passes the three nodes just added.
            i += 2;
        } else {
            add(fitted[i], NODE_LINE);
        }
    }
    // Closing is recorded by this flag alone; no closing node type is written.
    open = closed ? 0 : 1;
    return CRect(TruncToInt(bounds.minX), TruncToInt(bounds.minY), TruncToInt(bounds.maxX), TruncToInt(bounds.maxY));
}

// Replaces the nodes with two figures: the head, drawn barb to tip to barb, and the shaft from the
// tip through shaftEnd to bend.
CRect CPolynome::MakeArrow(POINT tip, POINT shaftEnd, POINT bend)
{
    DeleteNodes();
    drawnPerMille = 1000;
    // The y difference is reversed because canvas y grows downwards. For a tip at (100, 50) and a
    // shaft end at (0, 50) the axis points left, back along the shaft, and the barbs land at about
    // (88, 52) and (88, 48).
    const double phi = std::atan2(double(tip.y - shaftEnd.y), double(shaftEnd.x - tip.x)) + kPolynomeHalfPi;
    const POINT barb1{TruncToInt(tip.x + kArrowHead * std::sin(phi + kArrowBarb)),
                      TruncToInt(tip.y + kArrowHead * std::cos(phi + kArrowBarb))};
    // The second barb mirrors the first about the head's axis.
    const double axisX = tip.x + kArrowHead * std::sin(phi);
    const double axisY = tip.y + kArrowHead * std::cos(phi);
    const POINT barb2{TruncToInt(2 * axisX - barb1.x), TruncToInt(2 * axisY - barb1.y)};

    Bounds<LONG> bounds(barb1.x, barb1.y);
    for (const POINT& p : {barb2, tip, shaftEnd, bend}) bounds.Add(p.x, p.y);
    auto add = [&](POINT p, BYTE type) {
        AddNode(Thousandths(p.x, bounds.minX, bounds.maxX, 500), Thousandths(p.y, bounds.minY, bounds.maxY, 500),
                type);
    };
    add(barb1, NODE_START);
    add(tip, NODE_LINE);
    add(barb2, NODE_LINE);
    add(tip, NODE_START);
    add(shaftEnd, NODE_LINE);
    // A bend equal to shaftEnd means a straight shaft and would only add a segment of no length.
    if (bend.x != shaftEnd.x || bend.y != shaftEnd.y) add(bend, NODE_LINE);
    open = 1;
    return bounds.Rect();
}

// Appends one figure whose points after the first are read in threes as curve nodes, so 4 points
// make one curve and 7 make two. The box is at least 1 wide and high to keep the divisions valid.
void CPolynome::SetFromBezierPoints(const POINT* points, int count, int left, int top, int width, int height)
{
    if (points == nullptr || count < 2) return;
    const double w = std::max(width, 1);
    const double h = std::max(height, 1);
    auto add = [&](POINT p, BYTE type) { AddNode((p.x - left) / w * 1000, (p.y - top) / h * 1000, type); };
    add(points[0], NODE_START);
    for (int i = 1; i < count; ++i) add(points[i], NODE_CURVE);
    // A count divisible by 3 leaves the last curve without its end: it closes
    // back on the first point.
    if (count % 3 == 0) add(points[0], NODE_CURVE);
}

// Measures the outline first, then appends every point scaled to those bounds. Since the bounds
// follow the curve and not its controls, a control may land outside 0..1000: with bounds from 20
// to 60, a control at 70 becomes 1250.
CRect CPolynome::FitPoints(const std::vector<StrokePoint>& points, double originX, double originY)
{
    if (points.empty()) return CRect(0, 0, 0, 0);
    // Bounds in whole thousandths of a canvas unit.
    std::vector<POINT> fixed;
    std::vector<BYTE> types;
    fixed.reserve(points.size());
    types.reserve(points.size());
    for (const StrokePoint& p : points) {
        // Scaling by 1000 keeps fractions in integer bounds: 12.3456 becomes 12345.
        fixed.push_back({TruncToInt((p.X - originX) * 1000), TruncToInt((p.Y - originY) * 1000)});
        types.push_back(p.Type);
    }
    Bounds<LONG> bounds(fixed[0].x, fixed[0].y);
    CPolynomeWalker walk(types.data(), int(types.size()));
    while (walk.Next()) {
        const int i = walk.index;
        if (walk.kind == CPolynomeWalker::Line || walk.kind == CPolynomeWalker::Start) {
            bounds.Add(fixed[size_t(i)].x, fixed[size_t(i)].y);
        } else if (walk.kind == CPolynomeWalker::Curve && i > 0) {
            // The four points run from the node before the curve to its end at i + 2, so this
            // relies on the walker reporting only whole curves.
            const POINT* q = &fixed[size_t(i) - 1];
            const double x[4] = {double(q[0].x), double(q[1].x), double(q[2].x), double(q[3].x)};
            const double y[4] = {double(q[0].y), double(q[1].y), double(q[2].y), double(q[3].y)};
            bounds.Add(q[0].x, q[0].y);
            AddCurveSamples(bounds, x, y, RoundSample);
            bounds.Add(q[3].x, q[3].y);
        }
    }
    const double left = bounds.minX / 1000.0;
    const double right = bounds.maxX / 1000.0;
    const double top = bounds.minY / 1000.0;
    const double bottom = bounds.maxY / 1000.0;
    for (const StrokePoint& p : points) {
        // Without any extent there is nothing to divide by, so all points go to the far edge,
        // 1000.
        const double x = right != left ? (p.X - originX - left) * 1000 / (right - left) : 1000;
        const double y = bottom != top ? (p.Y - originY - top) * 1000 / (bottom - top) : 1000;
        AddNode(x, y, p.Type);
    }
    // Half a unit is added on each side before truncation: 10.2 to 20.7 becomes 9 to 21.
    return CRect(TruncToInt(left - 0.5), TruncToInt(top - 0.5), TruncToInt(right + 0.5), TruncToInt(bottom + 0.5));
}

// Takes the points as they are, curve controls included. Without points it answers a 100 by 10
// box, not an empty one.
CRect CPolynome::GetPointsBounds(const POINT* points, int count)
{
    if (points == nullptr || count < 1) return CRect(0, 0, 100, 10);
    Bounds<LONG> bounds(points[0].x, points[0].y);
    for (int i = 1; i < count; ++i) bounds.Add(points[i].x, points[i].y);
    return bounds.Rect();
}
