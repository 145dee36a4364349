/*
 * Converts one colour at a time between RGB and HSV by the usual six hue sectors. Each direction
 * works in doubles and cuts only its results to integers, and neither checks its input ranges.
 */
#include "objects/RgbHsv.h"

#include "objects/CurveMath.h"

#include <algorithm>

namespace {
// Inputs are bytes in every real use; the limit only keeps a stray value defined.
int Trunc(double v) { return TruncWithin(v, 1e9); }
} // namespace

// For (200, 0, 100) the range is 200 and x is -0.5, so the hue is -30 + 360 = 330, with saturation
// 255 and value 200. Greys return early, which also keeps black from dividing by zero.
void RgbToHsv(int red, int green, int blue, int& hue, int& saturation, int& value)
{
    const double r = red, g = green, b = blue;
    const double high = std::max({r, g, b});
    const double low = std::min({r, g, b});
    value = Trunc(high);
    if (high == low) {
        hue = saturation = 0;
        return;
    }
    const double range = high - low;
    saturation = Trunc(range / high * 255);
    double x;
    if (r == high)
        x = (g - b) / range;
    else if (g == high)
        x = (b - r) / range + 2;
    else
        x = (r - g) / range + 4;
    double degrees = x * 60;
    if (degrees < 0) degrees += 360;
    // Adding 360 to a tiny negative angle can round to exactly 360, which must read as 0.
    if (degrees == 360) degrees = 0;
    hue = Trunc(degrees);
}

void HsvToRgb(int hue, int saturation, int value, int& red, int& green, int& blue)
{
    const double h = hue, v = value;
    // c is the spread between the highest and lowest channel and m the lowest. Hue 30, saturation
    // 255, value 200 gives c = 200, m = 0 and (200, 100, 0).
    const double c = double(saturation) * v / 255;
    const double m = v - c;
    const double k = h / 60;
    double r, g, b;
    if (hue <= 60 || hue >= 301) {
        r = v;
        if (hue < 301) {
            b = m;
            g = k * c + m;
        } else {
            g = m;
            b = m - (h - 360) / 60 * c;
        }
    } else if (hue >= 180) {
        b = v;
        const double t = (k - 4) * c;
        if (hue >= 240) {
            g = m;
            r = t + m;
        } else {
            r = m;
            g = m - t;
        }
    } else {
        g = v;
        const double t = (k - 2) * c;
        if (hue >= 120) {
            r = m;
            b = t + m;
        } else {
            b = m;
            r = m - t;
        }
    }
    red = Trunc(r);
    green = Trunc(g);
    blue = Trunc(b);
}
