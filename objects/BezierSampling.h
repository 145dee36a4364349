#pragma once
// Helpers shared by the files of CBezier (and the stroke list): conversions
// to whole pixels, cubic evaluation, sampling and bounds.

#include "platform/framework/Rect.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace bezier {

// Distance of a quarter-circle arc's controls from its ends in a unit-diameter
// circle (half the usual 0.5522847498 factor).
constexpr double kArcControl = 0.2761423749154;

// Truncation towards zero that stays defined for any double: NaN gives 0 and
// magnitudes are held to 2^26, so that sums with an origin and the fixed
// point of Flatten (x 16) never overflow. Real coordinates never come close.
inline int TruncToInt(double v)
{
    constexpr double kLimit = 67108864.0;
    if (!(v == v)) {
        return 0;
    }
    return static_cast<int>(std::clamp(v, -kLimit, kLimit));
}

// pixel = trunc(size * coordinate + 0.5) + origin
inline int MapCoord(double unit, int size, int origin) { return TruncToInt(size * unit + 0.5) + origin; }

// Power-basis form: a coordinate that is the same on all four points comes
// out exactly, so a flat or vertical path keeps an extent of exactly 0.
inline double CubicAt(double p0, double p1, double p2, double p3, double t)
{
    const double a = -p0 + 3 * p1 - 3 * p2 + p3;
    const double b = 3 * p0 - 6 * p1 + 3 * p2;
    const double c = -3 * p0 + 3 * p1;
    return ((a * t + b) * t + c) * t + p0;
}

// Coordinate of a unit point normalised into an extent; zeroExtent where the
// extent is empty.
inline double Normalise(double v, double lo, double hi, double zeroExtent)
{
    return hi - lo != 0 ? (v - lo) / (hi - lo) : zeroExtent;
}

template <class T>
struct Bounds {
    T minX, minY, maxX, maxY;

    Bounds(T x, T y) : minX(x), minY(y), maxX(x), maxY(y) {}
    void Add(T x, T y)
    {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    CRect Rect() const { return CRect(minX, minY, maxX, maxY); }
};

// One cubic segment given by four points in any unit.
struct Segment {
    double x[4];
    double y[4];

    double X(double t) const { return CubicAt(x[0], x[1], x[2], x[3], t); }
    double Y(double t) const { return CubicAt(y[0], y[1], y[2], y[3], t); }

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

// Sample coordinates are rounded as trunc(v + 0.5).
inline int RoundSample(double v) { return TruncToInt(v + 0.5); }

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
inline Bounds<int> CurveBounds(const std::vector<CPoint>& pts) { return ChainBounds(pts, RoundSample); }

// Rotation by an angle about a pivot: x' = x cos a + y sin a + (cx - cx cos a
// - cy sin a), y' = -x sin a + y cos a + (cy + cx sin a - cy cos a).
struct Rotation {
    double c;
    double s;
    double cx;
    double cy;

    // Integer degrees of object settings convert with this value of pi.
    Rotation(int degrees, double pivotX, double pivotY)
        : c(std::cos(degrees * 3.1415926535 / 180)), s(std::sin(degrees * 3.1415926535 / 180)), cx(pivotX),
          cy(pivotY)
    {
    }
    double X(double x, double y) const { return x * c + y * s + (cx - cx * c - cy * s); }
    double Y(double x, double y) const { return -x * s + y * c + (cy + cx * s - cy * c); }
};

} // namespace bezier
