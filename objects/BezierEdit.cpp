// Hit tests and node editing of CBezier. Indices are point indices; an
// index that names no point makes an operation skip that point.

#include "objects/Bezier.h"
#include "objects/BezierSampling.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

using bezier::SegmentAt;

namespace {

bool IsAnchor(int index) { return index % 3 == 0; }

} // namespace

int CBezier::HitTestPoint(POINT pt, int x0, int y0, int w, int h, int controlsOnly) const
{
    if (Points.empty()) {
        return -1;
    }
    const std::vector<CPoint> pts = MapPoints(x0, y0, w, h, false);
    int result = -2;
    bool firstNodeHit = false;
    for (int i = 0; i < static_cast<int>(pts.size()); ++i) {
        if (std::abs(pt.x - pts[i].x) >= 3 || std::abs(pt.y - pts[i].y) >= 3) {
            continue;
        }
        if (controlsOnly) {
            if (!IsAnchor(i)) {
                result = i;
            }
        } else if (IsAnchor(i)) {
            result = i;
            firstNodeHit = firstNodeHit || i == 0;
        } else if (result == i - 1 && IsAnchor(i - 1)) {
            // A node keeps the hit over its own outgoing control.
        } else if (firstNodeHit) {
            // The first node wins over the controls stacked on it.
            result = 0;
        } else {
            result = i;
        }
    }
    return result;
}

int CBezier::InsertNodeAtPoint(POINT pt, int x0, int y0, int w, int h)
{
    if (Points.empty()) {
        return -1;
    }
    w = std::max(w, 1);
    h = std::max(h, 1);
    const std::vector<CPoint> pts = MapPoints(x0, y0, w, h, true);
    int segmentStart = -1;
    for (size_t s = 0; s + 3 < pts.size() && segmentStart < 0; s += 3) {
        SegmentAt(pts, s).SampleTwenty([&](double sx, double sy) {
            if (segmentStart < 0 && std::abs(RoundSample(sx) - pt.x) < 10 && std::abs(RoundSample(sy) - pt.y) < 10) {
                segmentStart = static_cast<int>(s);
            }
        });
    }
    if (segmentStart < 0) {
        return -1;
    }
    // Incoming control, node and outgoing control all start on the point; the
    // segment's old controls stay, so the curve on either side changes shape.
    const double ux = static_cast<double>(pt.x - x0) / w;
    const double uy = static_cast<double>(pt.y - y0) / h;
    InsertPointsAfter(segmentStart + 1, ux, uy, ux, uy, ux, uy);
    return segmentStart + 4;
}

void CBezier::DeleteNode(int index)
{
    const int n = GetCount();
    if (n < 7 || index < 0 || index >= n) {
        return;
    }
    if (!IsAnchor(index)) {
        // A control retracts onto its anchor.
        const int next = Next(index);
        const int anchor = next >= 0 && IsAnchor(next) ? next : Prev(index);
        if (anchor >= 0) {
            Points[index]->X = Points[anchor]->X;
            Points[index]->Y = Points[anchor]->Y;
        }
        return;
    }
    int doomed[3] = {Prev(index), index, Next(index)};
    if (index == 0) {
        // The next node becomes point 0; in a closed path the control into
        // point 0 takes the place of the deleted control, so the curve into
        // the new first node keeps its shape.
        doomed[0] = 1;
        doomed[2] = 2;
        if (Closed) {
            Points[n - 1]->X = Points[2]->X;
            Points[n - 1]->Y = Points[2]->Y;
        }
    } else if (index == n - 1 && !Closed) {
        doomed[0] = index - 2;
        doomed[2] = index - 1;
    }
    std::sort(std::begin(doomed), std::end(doomed), std::greater<int>());
    for (int k = 0; k < 3; ++k) {
        if (doomed[k] >= 0 && (k == 0 || doomed[k] != doomed[k - 1])) {
            Points.erase(Points.begin() + doomed[k]);
        }
    }
}

void CBezier::MovePoint(int index, int dx, int dy, int w, int h)
{
    if (Points.empty() || (dx == 0 && dy == 0)) {
        return;
    }
    Modified = 1;
    if (GetItem(index) == nullptr) {
        return;
    }
    const double ux = static_cast<double>(dx) / std::max(w, 1);
    const double uy = static_cast<double>(dy) / std::max(h, 1);
    auto move = [&](int i) {
        Points[i]->X += ux;
        Points[i]->Y += uy;
    };
    move(index);
    if (IsAnchor(index)) {
        // The anchor's controls come along; in a tiny closed path both
        // neighbours can be one point, which moves once.
        const int prev = Prev(index);
        const int next = Next(index);
        if (prev >= 0 && prev != index) {
            move(prev);
        }
        if (next >= 0 && next != index && next != prev) {
            move(next);
        }
    }
}

void CBezier::MirrorOppositeControl(int index)
{
    if (GetItem(index) == nullptr || IsAnchor(index)) {
        return;
    }
    int anchor = Next(index);
    int opposite = -1;
    if (anchor >= 0 && IsAnchor(anchor)) {
        opposite = Next(anchor);
    } else {
        anchor = Prev(index);
        if (anchor >= 0 && IsAnchor(anchor)) {
            opposite = Prev(anchor);
        }
    }
    if (opposite < 0) {
        return;
    }
    const CBezierItem& a = *Points[anchor];
    const CBezierItem& p = *Points[index];
    Points[opposite]->X = a.X - (p.X - a.X);
    Points[opposite]->Y = a.Y - (p.Y - a.Y);
}

void CBezier::SetNodeSmooth(int index, int corner)
{
    if (GetItem(index) == nullptr || !IsAnchor(index)) {
        return;
    }
    const int c1 = Prev(index);
    const int c2 = Next(index);
    if (c1 < 0 || c2 < 0) {
        return; // the ends of an open path lack a control
    }
    CBezierItem& anchor = *Points[index];
    CBezierItem& in = *Points[c1];
    CBezierItem& out = *Points[c2];
    if (corner) {
        in.X = out.X = anchor.X;
        in.Y = out.Y = anchor.Y;
        return;
    }
    // Handles parallel to the line joining the neighbouring anchors.
    const int before = Prev(Prev(c1));
    const int after = Next(Next(c2));
    if (before >= 0 && after >= 0 && before != after) {
        const double dx = (Points[after]->X - Points[before]->X) * bezier::kArcControl;
        const double dy = (Points[after]->Y - Points[before]->Y) * bezier::kArcControl;
        if (dx != 0 || dy != 0) {
            in.X = anchor.X - dx;
            in.Y = anchor.Y - dy;
            out.X = anchor.X + dx;
            out.Y = anchor.Y + dy;
            return;
        }
    }
    // One neighbouring anchor on both sides, or none apart: a horizontal
    // handle of 0.2 box widths on each side.
    in.X = anchor.X - 0.2;
    out.X = anchor.X + 0.2;
}
