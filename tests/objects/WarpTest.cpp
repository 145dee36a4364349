// The Liquify warp, its samplers and the perspective stage on small pictures.

#include "objects/DrawObject.h"
#include "tests/objects/DrawObjectFixtures.h"
#include "tests/objects/RenderFixtures.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

namespace warp_test {
std::vector<float> ConstantGrid(int w, int h, float dx, float dy)
{
    std::vector<float> grid(size_t(w) * h * 2);
    for (size_t i = 0; i < grid.size(); i += 2) {
        grid[i] = dx;
        grid[i + 1] = dy;
    }
    return grid;
}

// A 32-bit image whose blue byte is 10·x + 100·y (storage rows), alpha 200.
void Ramp(CDIBSection& image, int w, int h)
{
    image.Create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            BYTE* p = image.GetBits() + (size_t(y) * w + x) * 4;
            p[0] = BYTE(10 * x + 100 * y);
            p[1] = p[2] = 0;
            p[3] = 200;
        }
}
const BYTE* Stored(const CDIBSection& image, int x, int y)
{
    return image.GetBits() + (size_t(y) * image.GetWidth() + x) * 4;
}

TEST(Warp, StartLiquifyGrowsTheBorderAndMakesAZeroGrid)
{
    auto o = PlacedObject(OBJ_SQUARE, 0, 0, 50, 30, 0);
    const int before = o->GetOutlineMargin();
    o->StartLiquify();
    ASSERT_TRUE(o->WarpGrid);
    const int m = before + 50 / 5;  // the margin of an object with a grid
    EXPECT_EQ(o->GetOutlineMargin(), m);
    EXPECT_EQ(o->Box.Border, m);
    EXPECT_EQ(o->Box.BorderTwice, 2 * m);
    EXPECT_EQ(o->WarpGridCols, 50 + 2 * m);
    EXPECT_EQ(o->WarpGridRows, 30 + 2 * m);
    for (int i = 0; i < o->WarpGridCols * o->WarpGridRows * 2; ++i) ASSERT_EQ(o->WarpGrid[i], 0.0f);
    EXPECT_EQ(o->RenderedImage.GetWidth(), o->GetOuterWidth());

    // A second call keeps the grid the user painted.
    o->WarpGrid[0] = 4;
    o->StartLiquify();
    EXPECT_EQ(o->WarpGrid[0], 4.0f);
    EXPECT_EQ(o->Box.Border, m);
}

TEST(Warp, WarpByGridKeepsDisplacementsInProportion)
{
    CDrawObject o;
    const std::vector<float> grid = ConstantGrid(10, 10, 10, 4);
    o.SetWarpGrid(grid.data(), 10, 10);
    std::vector<float> out(20 * 5 * 2, -1);
    o.WarpByGrid(out.data(), 20, 5);
    for (size_t i = 0; i < out.size(); i += 2) {
        ASSERT_FLOAT_EQ(out[i], 20);
        ASSERT_FLOAT_EQ(out[i + 1], 2);
    }
    // No grid, no output buffer: nothing is written.
    CDrawObject none;
    none.WarpByGrid(out.data(), 20, 5);
    EXPECT_FLOAT_EQ(out[0], 20);
    o.WarpByGrid(nullptr, 20, 5);
}

TEST(Warp, SamplingTheGrid)
{
    // 3 × 3 items; dx = column, dy = 10 × row.
    std::vector<float> grid(18);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            grid[(y * 3 + x) * 2] = float(x);
            grid[(y * 3 + x) * 2 + 1] = float(10 * y);
        }
    struct Case {
        double x, y, dx, dy;
    } cases[] = {
        {0, 0, 0, 0},     {1, 1, 1, 10},   {0.5, 0.25, 0.5, 2.5}, {1.5, 1.5, 1.5, 15},
        {2, 1, 0, 0},     {1, 2, 0, 0},    // the last column and row give nothing
        {-0.5, 1, 0, 0},  {1, 7, 0, 0},    // outside the grid
    };
    for (const Case& c : cases) {
        double dx = -1, dy = -1;
        CDrawObject::SampleWarpGrid(grid.data(), 3, 3, c.x, c.y, dx, dy);
        EXPECT_DOUBLE_EQ(dx, c.dx) << c.x << "," << c.y;
        EXPECT_DOUBLE_EQ(dy, c.dy) << c.x << "," << c.y;
    }
}

TEST(Warp, PlaneAndPixelSamplersClampToTheImage)
{
    const BYTE plane[6] = {0, 100, 200, 50, 150, 250};  // 3 × 2
    struct Case {
        double x, y;
        int value;
    } cases[] = {{0, 0, 0}, {0.5, 0, 50}, {1.5, 0.5, 175}, {2, 1, 250}, {9, 9, 250}, {-9, -9, 0}, {2.7, 0, 200}};
    for (const Case& c : cases)
        EXPECT_EQ(CDrawObject::SamplePlaneBilinear(plane, 3, 2, c.x, c.y), c.value) << c.x << "," << c.y;

    CDIBSection image;
    Ramp(image, 3, 2);
    BYTE bgr[3];
    CDrawObject::SamplePixelBilinear(image.GetBits(), 3, 2, 1.5, 0.5, bgr);
    EXPECT_EQ(bgr[0], 65);  // (10 + 20 + 110 + 120) / 4
}

TEST(Warp, ConstantDisplacementMovesTheMaskLeft)
{
    const int w = 8, h = 3;
    std::vector<BYTE> plane(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) plane[size_t(y) * w + x] = BYTE(10 * x + 100 * y);
    const std::vector<BYTE> original = plane;
    const std::vector<float> grid = ConstantGrid(w, h, 3, 0);
    CDrawObject::WarpPlaneByGrid(grid.data(), plane.data(), w, h);
    // Rows of the grid count from the bottom: the plane's bottom row (storage
    // row 0) lies on the grid's first row and is displaced; the top row is
    // the grid's last and is not.
    for (int x = 0; x < w; ++x) {
        const int bottom = (h - 1) * w;
        const int expected = x == w - 1 ? original[bottom + x] : original[bottom + std::min(x + 3, w - 1)];
        EXPECT_EQ(plane[bottom + x], expected) << x;
        EXPECT_EQ(plane[x], original[x]) << x;
    }
}

TEST(Warp, MovedPixelsLoseTheirAlpha)
{
    const int w = 6, h = 4;
    CDIBSection image;
    Ramp(image, w, h);
    std::vector<float> grid(size_t(w) * h * 2, 0.0f);
    grid[(1 * w + 1) * 2] = 2;       // (1, 1) reads (3, 1)
    grid[(2 * w + 2) * 2 + 1] = -1;  // (2, 2) reads (2, 1)
    CDrawObject o;
    o.WarpImageByGrid(grid.data(), image, w, h);
    EXPECT_EQ(Stored(image, 1, 1)[0], 10 * 3 + 100);
    EXPECT_EQ(Stored(image, 1, 1)[3], 0);
    EXPECT_EQ(Stored(image, 2, 2)[0], 10 * 2 + 100);
    EXPECT_EQ(Stored(image, 2, 2)[3], 0);
    EXPECT_EQ(Stored(image, 0, 0)[0], 0);
    EXPECT_EQ(Stored(image, 0, 0)[3], 200);

    // An image of another size is left alone.
    CDIBSection other;
    Ramp(other, w, h);
    o.WarpImageByGrid(grid.data(), other, w + 1, h);
    EXPECT_EQ(Stored(other, 1, 1)[3], 200);
}

TEST(Warp, AHostileGridMovesNothingUndefined)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const float values[] = {nan, inf, -inf, FLT_MAX, -FLT_MAX, 1e30f, -1e30f, 2147483648.0f};
    const int w = 5, h = 4;
    for (float v : values) {
        const std::vector<float> grid = ConstantGrid(w, h, v, v);
        std::vector<BYTE> plane(size_t(w) * h, 77);
        plane[0] = 1;
        CDrawObject::WarpPlaneByGrid(grid.data(), plane.data(), w, h);
        CDIBSection image;
        Ramp(image, w, h);
        CDrawObject o;
        o.WarpImageByGrid(grid.data(), image, w, h);
        if (!std::isfinite(v)) {
            // Not a number: no displacement, every pixel kept with its alpha.
            EXPECT_EQ(Stored(image, 1, 1)[0], 110) << v;
            EXPECT_EQ(Stored(image, 1, 1)[3], 200) << v;
        } else {
            // Far out of the image: the clamped edge is read.
            const BYTE edge = v > 0 ? BYTE(10 * (w - 1) + 100 * (h - 1)) : 0;
            EXPECT_EQ(Stored(image, 1, 1)[0], edge) << v;
            EXPECT_EQ(Stored(image, 1, 1)[3], 0) << v;
        }
        // Resizing such a grid scales by 2: beyond the float range it becomes 0.
        o.SetWarpGrid(grid.data(), w, h);
        std::vector<float> out(size_t(2 * w) * h * 2);
        o.WarpByGrid(out.data(), 2 * w, h);
        for (float f : out) ASSERT_TRUE(std::isfinite(f)) << v;
    }
}

TEST(Warp, PerspectiveSoftensTheEdgeAndMapsTheCorners)
{
    const int w = 6, h = 5;
    CDrawObject o;
    o.RenderedImage.Create(w, h);
    o.RenderedImage.FillOpaque(RGB(1, 2, 3));
    const float unit[8] = {0, 1, 0, 1, 0, 0, 1, 1};
    std::copy(unit, unit + 8, o.PerspectiveCorners);
    std::vector<BYTE> mask(size_t(w) * h, 255);
    o.ApplyPerspective(mask.data());
    auto expected = [&](int x, int y) {
        const bool outer = x == 0 || y == 0 || x == w - 1 || y == h - 1;
        if (outer) return 0;
        const bool nextX = x == 1 || x == w - 2, nextY = y == 1 || y == h - 2;
        return nextX && nextY ? 113 : nextX || nextY ? 170 : 255;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            EXPECT_EQ(RenderedPixel(o, x, y)[3], expected(x, y)) << x << "," << y;
            const bool outer = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            EXPECT_EQ(mask[size_t(y) * w + x], outer ? 0 : 255) << x << "," << y;
        }

    // Left and right swapped: a mirror image (corner x = 1 lands on the
    // image's right edge, so column x shows source column w - x).
    CDrawObject m;
    Ramp(m.RenderedImage, w, h);
    const float mirrored[8] = {1, 0, 1, 0, 0, 0, 1, 1};
    std::copy(mirrored, mirrored + 8, m.PerspectiveCorners);
    std::vector<BYTE> mirrorMask(size_t(w) * h, 255);
    m.ApplyPerspective(mirrorMask.data());
    for (int x = 1; x < w; ++x) EXPECT_EQ(Stored(m.RenderedImage, x, 2)[0], 10 * (w - x) + 200) << x;
}

}  // namespace warp_test
