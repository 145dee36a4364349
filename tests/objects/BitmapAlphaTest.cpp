// A bitmap object's image and mask from its bitmap, and the nine-slice remap.

#include "objects/DrawObject.h"
#include "tests/objects/RenderFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {
// A bitmap of w × h whose pixel (x, storage row y) is B = x, G = y, R = 7, A = 10·x + y.
void Pattern(CDIBSection& image, int w, int h)
{
    image.Create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            BYTE* p = image.GetBits() + (size_t(y) * w + x) * 4;
            p[0] = BYTE(x);
            p[1] = BYTE(y);
            p[2] = 7;
            p[3] = BYTE(10 * x + y);
        }
}
} // namespace

TEST(BitmapAlpha, ABitmapOfTheRenderSizeIsCopiedAndGivesTheMask)
{
    const int w = 5, h = 3;
    CDrawObject o;
    o.Type = OBJ_BITMAPC;
    Pattern(o.Bitmap, w, h);
    o.RenderedImage.Create(w, h);
    std::vector<BYTE> mask(size_t(w) * h, 1);
    o.ApplyBitmapAlpha(mask.data(), 0);
    EXPECT_EQ(std::memcmp(o.RenderedImage.GetBits(), o.Bitmap.GetBits(), size_t(w) * h * 4), 0);
    for (int y = 0; y < h; ++y)  // the mask's top row is the image's top row
        for (int x = 0; x < w; ++x) EXPECT_EQ(mask[size_t(y) * w + x], 10 * x + (h - 1 - y)) << x << "," << y;

    // No mask, nothing done.
    o.RenderedImage.FillColor(RGB(1, 1, 1));
    o.ApplyBitmapAlpha(nullptr, 0);
    EXPECT_EQ(o.RenderedImage.GetBits()[0], 1);
}

TEST(BitmapAlpha, WithoutABitmapAPlaceholderIsPainted)
{
    CDrawObject o;
    o.Type = OBJ_BITMAPC;
    o.RenderedImage.Create(4, 4);
    o.RenderedImage.FillOpaque(RGB(100, 0, 0));
    std::vector<BYTE> mask(16, 9);
    o.ApplyBitmapAlpha(mask.data(), 0);
    const BYTE* bits = o.RenderedImage.GetBits();
    EXPECT_EQ(bits[(0 * 4 + 1) * 4 + 0], 255);
    EXPECT_EQ(bits[(0 * 4 + 1) * 4 + 2], 100 / 2 + 128);
    EXPECT_EQ(bits[(2 * 4 + 2) * 4 + 1], 128);  // the diagonal, counted from the bottom
    EXPECT_EQ(mask[0], 9);
}

TEST(BitmapAlpha, TheBitmapAngleTurnsThePicture)
{
    // An opaque square turned by 45° and fitted back: the corners fall
    // outside the turned square and lose their opacity, in mask and image.
    CDrawObject o;
    o.Type = OBJ_BITMAPC;
    Pattern(o.Bitmap, 20, 20);
    o.Bitmap.FillAlpha(255);
    o.BitmapAngle = 45;
    o.RenderedImage.Create(20, 20);
    std::vector<BYTE> mask(400, 7);
    o.ApplyBitmapAlpha(mask.data(), 0);
    for (int corner : {0, 19, 380, 399}) EXPECT_EQ(mask[size_t(corner)], 0) << corner;
    EXPECT_EQ(mask[10 * 20 + 10], 255);
    EXPECT_EQ(RenderedPixel(o, 0, 0)[3], 0);
}

TEST(NineSlice, ColumnsFollowTheSliceLines)
{
    // 100 columns valued by their index; lines at 0.2 and 0.8, scale 0.33:
    // column 20 reads ≈ 9.02, 79 ≈ 89.6 and 80 ≈ 90.4.
    CDrawObject o;
    o.SliceRect[0] = 0.2;
    o.SliceRect[1] = 0;
    o.SliceRect[2] = 0.8;
    o.SliceRect[3] = 1;
    o.SliceScale = 0.33;
    struct Case {
        int column;
        int nearest;
        int bicubic;
    } cases[] = {{0, 0, 0}, {20, 9, 9}, {50, 50, 50}, {79, 89, 90}, {80, 90, 90}, {99, 99, 99}};
    for (int live : {1, 0}) {
        std::vector<BYTE> plane(100);
        for (int x = 0; x < 100; ++x) plane[x] = BYTE(x);
        o.SliceMask(100, 1, plane.data(), live);
        for (const Case& c : cases)
            EXPECT_EQ(plane[c.column], live ? c.nearest : c.bicubic) << c.column << (live ? " live" : " bicubic");
    }

    // The unit slice is the identity; rows count from the bottom.
    CDrawObject unit;
    unit.SliceRect[2] = unit.SliceRect[3] = 1;
    unit.SliceScale = 0.33;
    std::vector<BYTE> mask(6 * 4);
    for (size_t i = 0; i < mask.size(); ++i) mask[i] = BYTE(i * 9);
    const std::vector<BYTE> before = mask;
    unit.SliceMask(6, 4, mask.data(), 0);
    EXPECT_EQ(mask, before);
}

TEST(NineSlice, BicubicSample)
{
    const BYTE plane[4] = {0, 100, 200, 255};
    const int cols[4] = {0, 1, 2, 3}, rows[4] = {0, 0, 0, 0};
    EXPECT_EQ(CDrawObject::SampleBicubic(plane, 4, 1, 1, 0, cols, rows, 1), 100);
    // t = 0.5: −0.125·0 + 0.625·100 + 0.625·200 − 0.125·255 = 155.6 → 156.
    EXPECT_EQ(CDrawObject::SampleBicubic(plane, 4, 1, 1.5, 0, cols, rows, 1), 156);
}
