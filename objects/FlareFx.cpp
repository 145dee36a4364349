// The lens flare and sparkle renderer.

#include "objects/FlareFx.h"

#include "platform/framework/Constants.h"
#include "platform/framework/WorkerPool.h"
#include "platform/windowing/WaitCursor.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kByte = 255.0f;

// Scales 0..255 components down to the 0..1 fractions that Blend multiplies by strength.
CFlareFx::Color ColorOf(int r, int g, int b)
{
    return {float(r) / kByte, float(g) / kByte, float(b) / kByte};
}

struct ReflectionRow {
    int type;
    double k;  // -1 is the flare's centre, 0 the picture's centre
    // Multiplied by the base measure m in SetSizes, not by the radius itself.
    double sizeFactor;
    int r, g, b;
};

// Ghost images of the lens: discs, soft discs, rings and thin circles along
// the line through the flare and the picture's centre.
const ReflectionRow kReflections[CFlareFx::kReflectionCount] = {
    {1, 0.6699, 0.027, 0, 14, 113},  {1, 0.2692, 0.01, 90, 181, 142}, {1, -0.0112, 0.005, 56, 140, 106},
    {2, 0.649, 0.031, 9, 29, 19},    {2, 0.4696, 0.015, 24, 14, 0},   {2, 0.4087, 0.037, 24, 14, 0},
    {2, -0.2003, 0.022, 42, 19, 0},  {2, -0.4103, 0.025, 0, 9, 17},   {2, -0.4503, 0.058, 0, 4, 10},
    {2, -0.5112, 0.017, 5, 5, 14},   {2, -1.496, 0.2, 9, 4, 0},       {2, -1.496, 0.5, 9, 4, 0},
    {3, 0.4487, 0.075, 34, 19, 0},   {3, 1.0, 0.1, 14, 26, 0},        {3, -1.301, 0.039, 10, 25, 13},
    {4, 1.309, 0.19, 9, 0, 17},      {4, 1.309, 0.195, 9, 16, 5},     {4, 1.309, 0.2, 17, 4, 0},
    {4, -1.301, 0.038, 17, 4, 0},
};

// Composites colour (b, g, r) with coverage a (0..255) over the pixel.
void CompositeOver(BYTE* p, int b, int g, int r, int a)
{
    // Zero coverage must leave the pixel untouched, and full coverage needs no mixing, so both
    // skip the division below.
    if (a <= 0) return;
    if (a >= 255) {
        p[0] = BYTE(b);
        p[1] = BYTE(g);
        p[2] = BYTE(r);
        p[3] = 255;
        return;
    }
    const float s = float(a) / kByte;
    const float below = float(p[3]) / kByte;
    // Source-over with straight alpha: o is the resulting coverage, and each colour is weighted by
    // its own share and divided by o. Over a fully transparent pixel, below is 0 and o equals s,
    // so the new colour comes out undimmed by whatever the pixel held.
    const float o = (1.0f - s) * below + s;
    if (!(o > 0.0f)) return;
    const int colour[3] = {b, g, r};
    for (int c = 0; c < 3; ++c) p[c] = BYTE(int((float(p[c]) * below * (1.0f - s) + float(colour[c]) * s) / o));
    // The cap keeps a rounding excess over 255 from wrapping round in the byte.
    p[3] = BYTE(int(std::min(o * kByte, kByte)));
}

float Distance(int x, int y, int cx, int cy)
{
    const float dx = float(x - cx), dy = float(y - cy);
    return std::sqrt(dx * dx + dy * dy);
}

// Rows in bands on the worker pool. A flare pixel costs an arc tangent and
// two dozen square roots, so a few rows already make a band worth taking.
template <class Body>
void ForRows(int first, int last, const Body& body)
{
    // An empty range is normal, as when a sparkle lies wholly above or below the picture. A
    // negative difference would also turn into a huge size_t.
    if (last <= first) return;
    constexpr size_t kRowsPerBand = 4;
    // Bands count from 0, so first is added back to get the picture row. Bodies may run at the
    // same time and must write only to their own row.
    CWorkerPool::Shared().ForBands(size_t(last - first), kRowsPerBand, [&](size_t a, size_t b) {
        for (size_t row = a; row < b; ++row) body(first + int(row));
    });
}

} // namespace

// Star rays: narrow bright wedges around the centre, fading to the ray radius.
struct CFlareFx::Rays {
    int x0 = 0, y0 = 0;
    double radius = 0;
    double turn = 0;  // the ray angle as the rays' formula takes it
    int count = 1;
    int repeat = 0;   // extra narrowing steps; none at sharpness 100 and above
    float intensity = 0;

    // Copies the centre and ray radius out of fx, so those must be set before the rays are built.
    Rays(const CFlareFx& fx, float strength)
        : x0(fx.m_x0), y0(fx.m_y0), radius(fx.m_rayRadius), intensity(strength)
    {
        int angle = fx.m_rayAngle % 180;
        // Brings a negative remainder into 0..179: -30 becomes 330, then 150.
        if (angle < 0) angle = (angle + 360) % 180;
        turn = angle * kFlareAnglePi / 180;
        count = std::max(fx.m_rayCount, 1);
        // Counts the factors of 0.8 that lead from 100 down to the sharpness: 10 gives 10.3, cut
        // to 10 steps. The lower limit of 1 keeps the logarithm finite, and values above 100 give
        // zero or a negative count, so the loop in Draw does not run.
        repeat = int(std::log(std::max(fx.m_raySharpness, 1) / 100.0) / std::log(0.8));
    }

    void Draw(BYTE* p, int x, int y) const
    {
        const double dx = x - x0, dy = y - y0;
        const double phi = (std::atan2(-dy, dx) + turn) / kFlareTurn;
        // Subtracting the floor wraps negative angles too: -0.25 becomes 0.75, where fmod would
        // keep the sign.
        const double f = phi - std::floor(phi);
        const double half = 1.0 / (2 * count);
        // Splits the range 0..1 into count sectors; u is 0 in the middle of a sector, where the
        // ray is brightest, and 1 at its edges. With 8 rays, half is 0.0625, so f = 0.0625 gives 0
        // and f = 0.125 gives 1.
        const double u = std::fabs((std::fmod(f, 2 * half) - half) / half);
        // No ray without a ray radius.
        const double r = radius > 0 ? std::clamp(std::sqrt(dx * dx + dy * dy) / radius, 0.0, 1.0) : 1.0;
        // The loop raises 1 - u to the power repeat + 1. With 10 steps, u = 0.1 leaves about 0.31,
        // while u = 0.5 drops below 0.01 on the sixth step and is cut to nothing.
        double w = 1 - u;
        for (int i = 0; i < repeat; ++i) {
            w *= 1 - u;
            if (w < 0.01) {
                w = 0;
                break;
            }
        }
        // Intensities above 1 saturate at full cover.
        const int a = std::min(int(std::clamp((1 - r) * w / 255, 0.0, 1.0) * intensity * 255 * 255), 255);
        // Rays are composited in white whatever the blend mode. Halfway out on a ray's axis at
        // intensity 0.25, the coverage is 0.5 * 0.25 * 255, cut to 31.
        CompositeOver(p, 255, 255, 255, a);
    }
};

// Keeps the pointer without copying, so the buffer must hold width * height * 4 bytes and stay
// alive through the rendering.
void CFlareFx::SetTarget(BYTE* pixels, int width, int height)
{
    m_pixels = pixels;
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
}

// Reads the target size and the flare centre, so both must be set first.
void CFlareFx::SetSizes(int radius)
{
    // m is chosen so that the glow radius equals the given radius. For 100, m is 1280, giving core
    // 48, glow 100, inner 230, outer 430 and halo 108.
    const int m = int(radius / 0.078125);
    m_coreRadius = float(m * 0.0375);
    m_glowRadius = float(m * 0.078125);
    m_innerRadius = float(m * 0.1796875);
    m_outerRadius = float(m * 0.3359375);
    m_haloRadius = float(m * 0.084375);
    const int cx = m_width / 2, cy = m_height / 2;
    m_reflectionCount = kReflectionCount;
    for (int i = 0; i < kReflectionCount; ++i) {
        const ReflectionRow& row = kReflections[i];
        Reflection& r = m_reflections[i];
        r.type = row.type;
        // With the picture's centre at 400 and the flare at 100, k = -1 gives 100, k = 0 gives 400
        // and k = 1 gives the mirrored point 700.
        r.x = int((cx - m_x0) * row.k + cx);
        r.y = int((cy - m_y0) * row.k + cy);
        r.size = float(m * row.sizeFactor);
        r.color = ColorOf(row.r, row.g, row.b);
    }
}

void CFlareFx::Blend(BYTE* p, const Color& c, float t) const
{
    // Moves each channel part of the way to 255, so it cannot overflow while t and the colour stay
    // within 0..1: 100 at t = 0.5 with a full channel becomes 177. Alpha is left as it is.
    if (m_blendMode == 1) {
        const float channel[3] = {c.b, c.g, c.r};
        for (int i = 0; i < 3; ++i) p[i] = BYTE(int(float(255 - p[i]) * t * channel[i] + float(p[i])));
        return;
    }
    // Coverage follows the colour's mean brightness as well as t, so the dark outer colour (69,
    // 59, 64) covers only about 64 of 255 even at full strength.
    const int a = std::clamp(int((c.r + c.g + c.b) / 3.0f * t * kByte), 0, 255);
    CompositeOver(p, int(c.b * kByte), int(c.g * kByte), int(c.r * kByte), a);
}

// A disc whose strength falls off as the square of the distance to its rim.
void CFlareFx::DiscSquared(BYTE* p, float d, float radius, const Color& c) const
{
    if (!(radius > 0)) return;
    const float t = (radius - d) / radius;
    // The sign is tested before squaring, since a pixel outside the disc would otherwise get a
    // positive strength.
    if (t > 0) Blend(p, c, t * t);
}

// Layers build on what the earlier ones left in the pixel, so changing their order changes the
// picture.
void CFlareFx::FlarePixel(BYTE* p, int x, int y, const Rays& rays) const
{
    const float d = Distance(x, y, m_x0, m_y0);
    rays.Draw(p, x, y);
    DiscSquared(p, d, m_coreRadius, m_core);
    DiscSquared(p, d, m_glowRadius, m_glow);
    DiscSquared(p, d, m_innerRadius, m_inner);
    if (m_outerRadius > 0) {
        const float t = (m_outerRadius - d) / m_outerRadius;
        if (t > 0) Blend(p, m_outer, t);
    }
    if (m_haloRadius > 0) {
        // The ring fades to nothing 7 percent of its radius to either side: about 7.6 pixels for a
        // radius of 108.
        const float h = std::fabs((d - m_haloRadius) / (m_haloRadius * 0.07f));
        if (h < 1) Blend(p, m_halo, 1 - h);
    }
    for (int i = 0; i < m_reflectionCount; ++i) {
        const Reflection& r = m_reflections[i];
        if (!(r.size > 0)) continue;
        const float dr = Distance(x, y, r.x, r.y);
        float t = 0;
        switch (r.type) {
        case 1:
            t = (r.size - dr) / r.size;
            if (t > 0) Blend(p, r.color, t * t);
            break;
        case 2:
            // Full strength up to 85 percent of the size, then a linear fade: at size 100,
            // distance 92.5 gives 0.5.
            t = (r.size - dr) / (r.size * 0.15f);
            if (t > 0) Blend(p, r.color, std::min(t, 1.0f));
            break;
        case 3:
            // The outer 12 percent ramps up from the rim. Further in, strength starts at 0.88 and
            // falls to 0 at the centre, where t is 1 / 0.12.
            t = (r.size - dr) / (r.size * 0.12f);
            if (t > 0) Blend(p, r.color, t <= 1 ? t : 1 - 0.12f * t);
            break;
        default:
            t = std::fabs((dr - r.size) / (r.size * 0.04f));
            if (t < 1) Blend(p, r.color, 1 - t);
            break;
        }
    }
}

// Unlike in a flare, the rays go over the glow and the core goes over the rays.
void CFlareFx::SparklePixel(BYTE* p, int x, int y, const Rays& rays) const
{
    const float d = Distance(x, y, m_x0, m_y0);
    DiscSquared(p, d, m_glowRadius, m_glow);
    rays.Draw(p, x, y);
    DiscSquared(p, d, m_coreRadius, m_core);
}

int CFlareFx::RenderFlare(int x0, int y0, int radius)
{
    if (!m_pixels) return 0;
    CWaitCursor wait;
    m_core = ColorOf(239, 239, 239);
    m_glow = ColorOf(245, 245, 245);
    m_inner = ColorOf(255, 38, 43);
    m_outer = ColorOf(69, 59, 64);
    m_halo = ColorOf(80, 15, 4);
    m_x0 = x0;
    m_y0 = y0;
    m_rayRadius = int(radius * 1.6);
    // Needs the centre stored above; the rays built next need the ray radius.
    SetSizes(radius);
    const Rays rays(*this, m_intensity * 0.25f);
    ForRows(0, m_height, [&](int y) {
        // Finding the row's address from y alone lets bands start anywhere; size_t keeps the
        // product from overflowing int.
        BYTE* p = m_pixels + size_t(y) * m_width * 4;
        for (int x = 0; x < m_width; ++x, p += 4) FlarePixel(p, x, y, rays);
    });
    return 1;
}

int CFlareFx::RenderSparkle(int x0, int y0, int radius, COLORREF color)
{
    if (!m_pixels) return 0;
    m_x0 = x0;
    m_y0 = y0;
    m_rayRadius = radius;
    m_core = ColorOf(255, 255, 255);
    m_glow = ColorOf(GetRValue(color), GetGValue(color), GetBValue(color));
    // Also fills in the reflections, which SparklePixel does not read.
    SetSizes(radius);
    // Glow and rays end at one radius and the core at about half of it, so the square leaves a
    // margin around them.
    const double e = radius * 1.6;
    // The square stops one short of the last row and column, as it always has.
    const int top = std::max(int(y0 - e), 0), bottom = std::min(m_height - 1, int(y0 + e));
    const int left = std::max(int(x0 - e), 0), right = std::min(int(x0 + e), m_width - 1);
    const Rays rays(*this, m_intensity);
    ForRows(top, bottom, [&](int y) {
        BYTE* p = m_pixels + (size_t(y) * m_width + left) * 4;
        for (int x = left; x < right; ++x, p += 4) SparklePixel(p, x, y, rays);
    });
    return 1;
}
