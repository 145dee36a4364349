/*
 * Converts colours to hue, saturation and lightness and back. The constructor compares face and
 * ink once and keeps their lightness, and operator() uses these to remap each designed colour, so
 * an object does not follow a later palette change.
 */
#include "platform/windowing/DesktopShade.h"

#include "platform/windowing/SystemMetrics.h"

#include <algorithm>
#include <cmath>

namespace {

struct Hsl {
    double h;  // 0..6, a sixth of the circle per unit
    double s;
    double l;
};

Hsl ToHsl(COLORREF c)
{
    const double r = GetRValue(c) / 255.0, g = GetGValue(c) / 255.0, b = GetBValue(c) / 255.0;
    const double hi = std::max({r, g, b}), lo = std::min({r, g, b}), range = hi - lo;
    Hsl out{0, 0, (hi + lo) / 2};
    if (range <= 0)
        return out;
    // A range above zero means the lightness is strictly between 0 and 1, so the divisor cannot be
    // zero.
    out.s = range / (1 - std::fabs(2 * out.l - 1));
    if (hi == r)
        out.h = std::fmod((g - b) / range + 6, 6);
    else if (hi == g)
        out.h = (b - r) / range + 2;
    else
        out.h = (r - g) / range + 4;
    return out;
}

COLORREF FromHsl(const Hsl& c)
{
    const double chroma = (1 - std::fabs(2 * c.l - 1)) * c.s;
    const double x = chroma * (1 - std::fabs(std::fmod(c.h, 2) - 1));
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(c.h) % 6) {
    case 0: r = chroma, g = x; break;
    case 1: r = x, g = chroma; break;
    case 2: g = chroma, b = x; break;
    case 3: g = x, b = chroma; break;
    case 4: r = x, b = chroma; break;
    default: r = chroma, b = x; break;
    }
    const double m = c.l - chroma / 2;
    auto channel = [m](double v) { return static_cast<int>(std::lround(std::clamp(v + m, 0.0, 1.0) * 255)); };
    return RGB(channel(r), channel(g), channel(b));
}

double Lightness(COLORREF c)
{
    return ToHsl(c).l;
}

}  // namespace

CDesktopShade::CDesktopShade() : CDesktopShade(GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOWTEXT)) {}

CDesktopShade::CDesktopShade(COLORREF face, COLORREF ink)
    : m_dark(Lightness(face) < Lightness(ink)), m_faceLightness(Lightness(face)), m_inkLightness(Lightness(ink))
{
}

COLORREF CDesktopShade::operator()(COLORREF designed) const
{
    if (!m_dark)
        return designed;
    Hsl c = ToHsl(designed);
    // With a face of lightness 0.12 and ink of 0.86, white (1) becomes 0.12, black (0) becomes
    // 0.86 and a middle grey (0.5) becomes 0.49.
    c.l = m_faceLightness + (m_inkLightness - m_faceLightness) * (1 - c.l);
    return FromHsl(c);
}
