#pragma once
// Arithmetic shared by the outline paths (Bezier path, node path): cubic
// evaluation, conversion of samples to whole pixels, bounds and the value of
// pi that whole degrees convert with.

#include "platform/framework/Constants.h"
#include "platform/framework/Rect.h"

#include <algorithm>

// Truncation towards zero that stays defined for any double, as coordinates
// read from a damaged record may be: NaN gives 0 and magnitudes are held to
// the limit.
inline int TruncWithin(double v, double limit)
{
    if (!(v == v)) {
        return 0;
    }
    return static_cast<int>(std::clamp(v, -limit, limit));
}

// Pixels are held to 2^26, so that sums with an origin and the 1/16 fixed
// point of curve flattening never overflow. Real coordinates never come close.
inline int TruncToInt(double v) { return TruncWithin(v, 67108864.0); }

// Positions in thousandths of a pixel are held to 2^30.
constexpr double kThousandthsLimit = 1073741824.0;

// Rounds a sample to a device position: add one half and truncate.
inline LONG RoundSample(double v) { return TruncToInt(v + 0.5); }

// Cubic Bezier value at t in power-basis form: a coordinate that is the same
// on all four points comes out exactly, so a flat or vertical path keeps an
// extent of exactly 0.
inline double BezierValue(double p0, double p1, double p2, double p3, double t)
{
    const double a = -p0 + 3 * p1 - 3 * p2 + p3;
    const double b = 3 * p0 - 6 * p1 + 3 * p2;
    const double c = -3 * p0 + 3 * p1;
    return ((a * t + b) * t + c) * t + p0;
}

// Smallest and largest coordinates seen, seeded with a first point.
template <class T>
struct Bounds {
    T minX, minY, maxX, maxY;

    Bounds(T x, T y) : minX(x), minY(y), maxX(x), maxY(y) {}
    void Add(T x, T y)
    {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
    // For whole-pixel bounds.
    CRect Rect() const { return CRect(minX, minY, maxX, maxY); }
};
