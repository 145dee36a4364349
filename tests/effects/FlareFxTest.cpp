#include "objects/FlareFx.h"

#include "common/PinnedPictures.h"
#include "platform/framework/WorkerPool.h"

#include <gtest/gtest.h>

#include <vector>

namespace flare_fx_test {

struct Canvas {
    int width, height;
    std::vector<BYTE> pixels;
    Canvas(int w, int h, BYTE alpha) : width(w), height(h), pixels(size_t(w) * h * 4, 0)
    {
        for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = alpha;
    }
    const BYTE* At(int x, int y) const { return &pixels[(size_t(y) * width + x) * 4]; }
    bool Touched(int x, int y) const
    {
        const BYTE* p = At(x, y);
        return p[0] || p[1] || p[2] || p[3];
    }
};

// Alpha on a circle around the centre, every 3 degrees.
std::vector<int> AlphaRing(const Canvas& c, int cx, int cy, int radius)
{
    std::vector<int> alpha;
    for (int a = 0; a < 360; a += 3) {
        const double t = a * M_PI / 180;
        alpha.push_back(c.At(cx + int(radius * std::cos(t)), cy + int(radius * std::sin(t)))[3]);
    }
    return alpha;
}


TEST(FlareFx, NothingWithoutATarget)
{
    CFlareFx fx;
    EXPECT_EQ(fx.RenderFlare(1, 1, 10), 0);
    EXPECT_EQ(fx.RenderSparkle(1, 1, 10, 0xFFFFFF), 0);
}

TEST(FlareFx, SparkleCentreIsOpaqueWhiteAndTheSquareStopsShortOfTheBorder)
{
    Canvas c(40, 30, 0);
    CFlareFx fx;
    fx.SetTarget(c.pixels.data(), c.width, c.height);
    fx.m_intensity = 1.0f;
    ASSERT_EQ(fx.RenderSparkle(30, 20, 10, RGB(255, 255, 255)), 1);
    const BYTE* centre = c.At(30, 20);
    EXPECT_EQ(centre[0], 255);
    EXPECT_EQ(centre[1], 255);
    EXPECT_EQ(centre[2], 255);
    EXPECT_EQ(centre[3], 255);
    // e = 16: rows 4 .. 28 and columns 14 .. 38, the last row and column left out.
    for (int x = 0; x < c.width; ++x) EXPECT_FALSE(c.Touched(x, c.height - 1)) << x;
    for (int y = 0; y < c.height; ++y) EXPECT_FALSE(c.Touched(c.width - 1, y)) << y;
    EXPECT_FALSE(c.Touched(13, 20));
    EXPECT_FALSE(c.Touched(30, 3));
    EXPECT_TRUE(c.Touched(38, 20));
}

TEST(FlareFx, RayCountAndSharpness)
{
    // Outside the glow (radius 10 → glow 10) only the rays light the ring at 12 pixels.
    auto ring = [](int count, int sharpness) {
        Canvas c(64, 64, 0);
        CFlareFx fx;
        fx.SetTarget(c.pixels.data(), c.width, c.height);
        fx.m_rayCount = count;
        fx.m_raySharpness = sharpness;
        fx.m_rayAngle = 0;
        fx.RenderSparkle(32, 32, 20, RGB(0, 0, 0));
        return AlphaRing(c, 32, 32, 12);
    };
    // Lit stretches of the circle: one per ray.
    auto rays = [](const std::vector<int>& v) {
        int n = 0;
        for (size_t i = 0; i < v.size(); ++i) n += v[i] > 0 && v[(i + v.size() - 1) % v.size()] == 0;
        return n;
    };
    EXPECT_EQ(ring(0, 10), ring(1, 10)) << "no rays are drawn as one";
    EXPECT_EQ(rays(ring(1, 10)), 1);
    EXPECT_EQ(rays(ring(4, 10)), 4);
    // Above 100 the rays are triangles in angle, dark only next to where two meet.
    const std::vector<int> triangle = ring(2, 101);
    const std::vector<int> sharp = ring(2, 10);
    int dark = 0, darkSharp = 0;
    for (size_t i = 0; i < triangle.size(); ++i) {
        dark += triangle[i] == 0;
        darkSharp += sharp[i] == 0;
    }
    EXPECT_LT(dark, int(triangle.size()) / 10);
    EXPECT_GT(darkSharp, int(sharp.size()) / 2);
    EXPECT_EQ(ring(2, 101), ring(2, 100)) << "no narrowing from 100 up";
}

TEST(FlareFx, FlareLightsTheCentreAndIsTheSameOnOneThreadAndOnMany)
{
    auto render = [](int threads) {
        CWorkerPool::Shared().SetThreadCount(threads);
        Canvas c(96, 64, 255);
        CFlareFx fx;
        fx.SetTarget(c.pixels.data(), c.width, c.height);
        fx.m_blendMode = 1;
        fx.m_intensity = 0.8f;
        fx.m_rayCount = 6;
        fx.RenderFlare(30, 40, 20);
        return c;
    };
    const Canvas one = render(1);
    const Canvas many = render(6);
    CWorkerPool::Shared().SetThreadCount(0);
    EXPECT_TRUE(one.pixels == many.pixels);
    const BYTE* centre = one.At(30, 40);
    EXPECT_GT(centre[2], 230);
    // Light only adds: alpha stays as it was everywhere.
    for (size_t i = 3; i < one.pixels.size(); i += 4) ASSERT_EQ(one.pixels[i], 255);

    // The reflection of factor 1 sits at the mirror image of the centre
    // through the picture's centre; sizes are radius × 12.8 times their factor.
    CFlareFx fx;
    std::vector<BYTE> tiny(5 * 4 * 4, 0);
    fx.SetTarget(tiny.data(), 5, 4);
    fx.RenderFlare(0, 1, 20);
    EXPECT_EQ(fx.m_reflections[13].x, 4);
    EXPECT_EQ(fx.m_reflections[13].y, 3);
    EXPECT_EQ(fx.m_reflections[0].x, int((2 - 0) * 0.6699 + 2));
    EXPECT_FLOAT_EQ(fx.m_coreRadius, float(256 * 0.0375));
    EXPECT_FLOAT_EQ(fx.m_reflections[11].size, float(256 * 0.5));
}

}  // namespace flare_fx_test
