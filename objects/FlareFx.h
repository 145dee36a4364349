#pragma once
// Lens flare and sparkle drawn into a 32-bit picture (blue, green, red,
// alpha; bottom row first). A flare is a bright core, a glow, a coloured
// inner disc, an outer disc, a halo ring, 19 reflections on the line through
// the flare and the picture's centre, and star rays; a sparkle is only the
// glow, the rays and the core, in a square around its centre. Each rendering
// uses an instance of its own.

#include "platform/framework/Object.h"
#include "platform/framework/Types.h"

class CFlareFx : public CObject {
public:
    static constexpr int kReflectionCount = 19;

    struct Color {
        float r = 0, g = 0, b = 0;
    };
    struct Reflection {
        Color color;
        float size = 0;
        int x = 0;
        int y = 0;
        int type = 1;  // 1 disc, 2 soft-edged disc, 3 ring dark in the middle, 4 thin circle
    };

    CFlareFx() = default;

    void SetTarget(BYTE* pixels, int width, int height);
    // Draws a whole flare centred at (x0, y0), row 0 the bottom row, over
    // every pixel. 0 without a target, else 1. Rows run in bands on the
    // worker pool; every pixel depends on itself alone, so the result is the
    // same on any number of threads.
    int RenderFlare(int x0, int y0, int radius);
    // Draws a sparkle in the square of 1.6 radii around (x0, y0), the glow in
    // the given colour. 0 without a target, else 1.
    int RenderSparkle(int x0, int y0, int radius, COLORREF color);

    // What callers set before rendering.
    float m_intensity = 1.0f;
    int m_blendMode = 0;  // 0 composites over the pixel, 1 adds light to the colour
    int m_rayCount = 8;
    int m_raySharpness = 10;
    int m_rayAngle = 30;  // degrees

    // Set by the renderings; open for tests.
    float m_coreRadius = 0, m_glowRadius = 0, m_innerRadius = 0, m_outerRadius = 0, m_haloRadius = 0;
    int m_rayRadius = 0;
    int m_x0 = 0, m_y0 = 0;
    int m_reflectionCount = 0;
    Reflection m_reflections[kReflectionCount];
    Color m_core, m_glow, m_inner, m_outer, m_halo;

private:
    struct Rays;
    void SetSizes(int radius);
    void Blend(BYTE* p, const Color& c, float t) const;
    void DiscSquared(BYTE* p, float d, float radius, const Color& c) const;
    void FlarePixel(BYTE* p, int x, int y, const Rays& rays) const;
    void SparklePixel(BYTE* p, int x, int y, const Rays& rays) const;

    BYTE* m_pixels = nullptr;
    int m_width = 0;
    int m_height = 0;
};
