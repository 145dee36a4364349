// Shape builders of CBezier: the fixed shapes and the paths made from the
// view's freehand, path-tool and polyline input.

#include "objects/Bezier.h"
#include "objects/BezierSampling.h"

#include "platform/framework/Collections.h"
#include "platform/framework/Constants.h"

#include <cmath>
#include <cstdlib>

using bezier::kArcControl;
using bezier::Normalise;
using bezier::SegmentAt;

namespace {

struct UnitPoint {
    double x;
    double y;
};

// Four straight sides, each segment's controls on its ends.
const UnitPoint kRectangle[12] = {
    {0, 0}, {0, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 1},
    {1, 1}, {1, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 0},
};

// Four quarter arcs from the middle of the left side through the top, right
// and bottom middles.
constexpr double kNear = 0.5 - kArcControl;
constexpr double kFar = 0.5 + kArcControl;
const UnitPoint kEllipse[12] = {
    {0, 0.5}, {0, kNear}, {kNear, 0}, {0.5, 0}, {kFar, 0}, {1, kNear},
    {1, 0.5}, {1, kFar}, {kFar, 1}, {0.5, 1}, {kNear, 1}, {0, kFar},
};

// Appends the first count points normalised to the bounds (0.5 for an empty
// extent) and returns the bounds.
CRect AppendNormalised(CBezier& path, const std::vector<CPoint>& pts, size_t count, const Bounds<int>& b)
{
    for (size_t i = 0; i < count; ++i) {
        path.AppendPoint(Normalise(pts[i].x, b.minX, b.maxX, 0.5), Normalise(pts[i].y, b.minY, b.maxY, 0.5));
    }
    return b.Rect();
}

} // namespace

void CBezier::MakeRectangle()
{
    RemoveAll();
    for (const UnitPoint& p : kRectangle) {
        Append(p.x, p.y);
    }
}

void CBezier::MakeEllipse()
{
    RemoveAll();
    for (const UnitPoint& p : kEllipse) {
        Append(p.x, p.y);
    }
}

void CBezier::MakeRoundRect(double radius, int w, int h)
{
    w = std::max(w, 1);
    h = std::max(h, 1);
    // The vertical radius follows the width so that the corners are circular
    // in pixels.
    const double rx = std::min(radius, 0.5);
    const double ry = std::min(radius * w / h, 0.5);
    const double kx = rx * kArcControl;
    const double ky = ry * kArcControl;
    const UnitPoint points[24] = {
        {0, ry}, {0, ky}, {kx, 0}, {rx, 0}, {0.5, 0}, {0.5, 0},
        {1 - rx, 0}, {1 - kx, 0}, {1, ky}, {1, ry}, {1, 0.5}, {1, 0.5},
        {1, 1 - ry}, {1, 1 - ky}, {1 - kx, 1}, {1 - rx, 1}, {0.5, 1}, {0.5, 1},
        {rx, 1}, {kx, 1}, {0, 1 - ky}, {0, 1 - ry}, {0, 0.5}, {0, 0.5},
    };
    RemoveAll();
    for (const UnitPoint& p : points) {
        Append(p.x, p.y);
    }
}

void CBezier::MakeStar(int points, int ratio)
{
    RemoveAll();
    Closed = 1;
    const double r = std::max(ratio, 1);
    if (points > 0) {
        const double step = 2 * kPi / points;
        for (int i = 0; i < points; ++i) {
            const double a = i * step;
            const UnitPoint outer = {std::cos(a) * 0.5 + 0.5, std::sin(a) * 0.5 + 0.5};
            const UnitPoint inner = {std::cos(a + step / 2) / (2 * r) + 0.5, std::sin(a + step / 2) / (2 * r) + 0.5};
            for (int k = i == 0 ? 1 : 0; k < 3; ++k) {
                Append(outer.x, outer.y);
            }
            for (int k = 0; k < 3; ++k) {
                Append(inner.x, inner.y);
            }
        }
    }
    const CBezierItem* first = GetItem(0);
    Append(first ? first->X : 0.0, first ? first->Y : 0.0);
}

std::vector<CPoint> CBezier::IntegerPoints(const CPtrList* points)
{
    std::vector<CPoint> result;
    if (points == nullptr) {
        return result;
    }
    POSITION pos = points->GetHeadPosition();
    while (pos != nullptr) {
        const auto* item = static_cast<const CBezierItem*>(points->GetNext(pos));
        if (item != nullptr) {
            result.emplace_back(TruncToInt(item->X), TruncToInt(item->Y));
        }
    }
    return result;
}

CRect CBezier::SetFromFreehand(const CPtrList* points, int closed)
{
    const std::vector<CPoint> input = IntegerPoints(points);
    if (input.empty()) {
        return CRect();
    }
    if (input.size() < 6) {
        closed = 0;
    }
    // Keep the first two points, then only points that moved at least 5
    // pixels in x or y from the last kept one.
    std::vector<CPoint> kept;
    for (const CPoint& p : input) {
        if (kept.size() >= 2 && std::abs(p.x - kept.back().x) < 5 && std::abs(p.y - kept.back().y) < 5) {
            continue;
        }
        kept.push_back(p);
    }
    // The last point is repeated so that the chain fills whole segments. Three
    // copies rather than two: when m + 2 is divisible by 3, q = m + 2 names a
    // point one past two copies, which the closing copy or an open path's end
    // needs.
    const size_t m = kept.size();
    kept.insert(kept.end(), 3, kept.back());
    const size_t q = (m + 2) / 3 * 3;
    if (closed) {
        kept[q] = kept[0];
    }
    // The sampled points are the control polygon itself; bounds follow the
    // drawn curve.
    Bounds<int> bounds(kept[0].x, kept[0].y);
    for (size_t s = 0; s < q; s += 3) {
        SegmentAt(kept, s).SampleTwenty([&](double x, double y) { bounds.Add(RoundSample(x), RoundSample(y)); });
        bounds.Add(kept[s + 3].x, kept[s + 3].y);
    }
    const CRect rect = AppendNormalised(*this, kept, closed ? q : q + 1, bounds);
    Closed = closed;
    return rect;
}

CRect CBezier::SetFromNodeList(const CPtrList* points, int closed)
{
    const std::vector<CPoint> input = IntegerPoints(points);
    if (input.size() < 2) {
        return CRect();
    }
    // Drop the first node's incoming control. An open path drops the last
    // node's outgoing control too; a closed one gets point 0 twice: as the
    // control into point 0 and as the end of the closing segment.
    std::vector<CPoint> work(input.begin() + 1, input.end());
    if (closed) {
        work.push_back(work[0]);
        work.push_back(work[0]);
    } else {
        work.pop_back();
        if (work.empty()) {
            return CRect();
        }
    }
    const size_t keptCount = closed ? work.size() - 1 : work.size();
    const CRect rect = AppendNormalised(*this, work, keptCount, bezier::CurveBounds(work));
    Closed = closed;
    return rect;
}

CRect CBezier::SetFromPolyline(const POINT* points, int count, int closed)
{
    if (points == nullptr || count <= 0) {
        return CRect();
    }
    Bounds<int> bounds(points[0].x, points[0].y);
    for (int i = 1; i < count; ++i) {
        bounds.Add(points[i].x, points[i].y);
    }
    // Every segment is straight: each node carries its controls on itself.
    std::vector<CPoint> chain;
    chain.reserve(static_cast<size_t>(count) * 3 + 1);
    chain.insert(chain.end(), 2, points[0]);
    for (int i = 1; i < count; ++i) {
        chain.insert(chain.end(), 3, points[i]);
    }
    if (closed) {
        chain.push_back(points[0]);
    } else {
        // An incoming control and a last node on the same spot: the open
        // path ends with a zero-length segment.
        chain.insert(chain.end(), 2, points[count - 1]);
    }
    const CRect rect = AppendNormalised(*this, chain, chain.size(), bounds);
    Closed = closed;
    return rect;
}
