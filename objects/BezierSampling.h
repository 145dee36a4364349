#pragma once
// Helpers shared by the files of CBezier: mapping into a box, sampling of
// segments and the bounds of a chain.

#include "objects/CurveMath.h"

#include "platform/framework/Constants.h"
#include "platform/framework/Rect.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace bezier {

// Distance of a quarter-circle arc's controls from its ends in a unit-diameter
// circle (half the usual 0.5522847498 factor).
constexpr double kArcControl = 0.2761423749154;

// pixel = trunc(size * coordinate + 0.5) + origin
inline int MapCoord(double unit, int size, int origin) { return TruncToInt(size * unit + 0.5) + origin; }

// Coordinate of a unit point normalised into an extent; zeroExtent where the
// extent is empty.
inline double Normalise(double v, double lo, double hi, double zeroExtent)
{
    return hi - lo != 0 ? (v - lo) / (hi - lo) : zeroExtent;
}

// One cubic segment given by four points in any unit.
struct Segment {
    double x[4];
    double y[4];

    double X(double t) const { return BezierValue(x[0], x[1], x[2], x[3], t); }
    double Y(double t) const { return BezierValue(y[0], y[1], y[2], y[3], t); }

    // Sampling step of about one sample per unit of the control polygon's
    // larger extent. The count is capped so that absurd coordinates from a
    // damaged record cannot make the walk endless.
    double AdaptiveStep() const
    {
        constexpr double kMaxSamples = 65536.0;
        const double ex = *std::max_element(x, x + 4) - *std::min_element(x, x + 4);
        const double ey = *std::max_element(y, y + 4) - *std::min_element(y, y + 4);
        double e = std::max(ex, ey);
        if (e == 0) {
            e = 1;
        }
        return 1.0 / std::min(e, kMaxSamples);
    }

    // Calls visit(x, y) at t = 0, step, 2 step, ... while t < 1.
    template <class Visit>
    void SampleAdaptive(Visit visit) const
    {
        const double step = AdaptiveStep();
        if (!(step > 0)) {
            return;
        }
        for (double t = 0; t < 1; t += step) {
            visit(X(t), Y(t));
        }
    }

    // Calls visit(x, y) at t = 0, 0.05, ..., 0.95.
    template <class Visit>
    void SampleTwenty(Visit visit) const
    {
        for (int j = 0; j < 20; ++j) {
            const double t = j * 0.05;
            visit(X(t), Y(t));
        }
    }
};

struct DoublePoint {
    double x;
    double y;
};

template <class P>
Segment SegmentAt(const std::vector<P>& pts, size_t start)
{
    Segment seg;
    for (int k = 0; k < 4; ++k) {
        seg.x[k] = pts[start + k].x;
        seg.y[k] = pts[start + k].y;
    }
    return seg;
}

inline double KeepSample(double v) { return v; }

// Bounds of the curve drawn through a chain of points (non-empty): seeded by
// the first point, each segment sampled at the adaptive step (each sample
// passed through round), its end point added. Points after the last whole
// segment do not count.
template <class P, class T>
Bounds<T> ChainBounds(const std::vector<P>& pts, T (*round)(double))
{
    Bounds<T> bounds(pts[0].x, pts[0].y);
    for (size_t s = 0; s + 3 < pts.size(); s += 3) {
        SegmentAt(pts, s).SampleAdaptive([&](double x, double y) { bounds.Add(round(x), round(y)); });
        bounds.Add(pts[s + 3].x, pts[s + 3].y);
    }
    return bounds;
}

// The same for whole-pixel points, samples rounded as trunc(v + 0.5).
inline Bounds<int> CurveBounds(const std::vector<CPoint>& pts) { return ChainBounds<CPoint, int>(pts, RoundSample); }

// Rotation by an angle about a pivot: x' = x cos a + y sin a + (cx - cx cos a
// - cy sin a), y' = -x sin a + y cos a + (cy + cx sin a - cy cos a).
struct Rotation {
    double c;
    double s;
    double cx;
    double cy;

    Rotation(int degrees, double pivotX, double pivotY)
        : c(std::cos(degrees * kObjectAnglePi / 180)), s(std::sin(degrees * kObjectAnglePi / 180)), cx(pivotX),
          cy(pivotY)
    {
    }
    double X(double x, double y) const { return x * c + y * s + (cx - cx * c - cy * s); }
    double Y(double x, double y) const { return -x * s + y * c + (cy + cx * s - cy * c); }
};

} // namespace bezier
