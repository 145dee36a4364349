// A bitmap object's image and mask from its bitmap, and the nine-slice remap.

#include "objects/DrawObject.h"
#include "tests/objects/RenderFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace bitmap_alpha_test {
// A bitmap of w × h whose pixel (x, storage row y) is B = x, G = y, R = 7, A = 10·x + y.
void Pattern(CDIBSection& image, int w, int h)
{
    FillPattern(image, w, h, 1, [](int x, int y) { return 10 * x + y; });
}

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

TEST(BitmapAlpha, APlacementTransformMapsThePictureInstead)
{
    // With the placement switch on, a quarter turn shows the picture turned,
    // the slice is not used and the mask follows the mapped alpha.
    CDrawObject o;
    o.Type = OBJ_BITMAPC;
    Pattern(o.Bitmap, 5, 5);
    o.BitmapTransformOn = 1;
    o.BitmapRotX = 90;
    o.BitmapRotY = 270;
    o.SliceRect[0] = 0.3;
    o.RenderedImage.Create(5, 5);
    std::vector<BYTE> mask(25, 1);
    o.ApplyBitmapAlpha(mask.data(), 0);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            const BYTE* got = o.RenderedImage.GetBits() + (size_t(y) * 5 + x) * 4;
            const BYTE* want = o.Bitmap.GetBits() + (size_t(4 - x) * 5 + y) * 4;
            // A transparent sample takes only its alpha.
            if (want[3] > 0) {
                EXPECT_EQ(std::vector<BYTE>(got, got + 3), std::vector<BYTE>(want, want + 3)) << x << "," << y;
            }
            EXPECT_EQ(got[3], want[3]);
            EXPECT_EQ(mask[size_t(4 - y) * 5 + x], want[3]);
        }

    // Switched on but at the plain placement: the fill goes through the slice.
    CDrawObject plain;
    plain.Type = OBJ_BITMAPC;
    Pattern(plain.Bitmap, 5, 5);
    plain.BitmapTransformOn = 1;
    plain.SliceRect[0] = 0.3;
    plain.RenderedImage.Create(5, 5);
    plain.ApplyBitmapAlpha(mask.data(), 1);
    EXPECT_NE(std::memcmp(plain.RenderedImage.GetBits(), plain.Bitmap.GetBits(), 5 * 5 * 4), 0);
}

TEST(BitmapAlpha, TheEnvelopeBendsThePicture)
{
    // A picture red above and blue below, its envelope's lower edge raised
    // to the middle: the whole picture is squeezed into the upper half, which
    // keeps its order; the lower half is left white and transparent.
    const int n = 20;
    CDrawObject o;
    o.Type = OBJ_BITMAPC;
    o.Bitmap.Create(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            BYTE* p = o.Bitmap.GetBits() + (size_t(y) * n + x) * 4;
            p[y >= n / 2 ? 2 : 0] = 255;  // storage rows from the bottom: the upper half red
            p[3] = 255;
        }
    o.Polynome.envelopeOn = 1;
    for (int i = 4; i < 8; ++i) o.Polynome.envelope[i].y = 0.5;
    o.RenderedImage.Create(n, n);
    std::vector<BYTE> mask(size_t(n) * n, 7);
    o.ApplyBitmapAlpha(mask.data(), 0);
    for (int x = 0; x < n; ++x) {
        for (int y = 0; y < n; ++y) {
            const BYTE* p = RenderedPixel(o, x, y);
            EXPECT_EQ(mask[size_t(y) * n + x], y < n / 2 ? 255 : 0) << x << "," << y;
            if (y < 4) {
                EXPECT_EQ(p[2] * 0x10000 + p[0], 255 * 0x10000) << "red at " << x << "," << y;
            } else if (y >= 6 && y < 10) {
                EXPECT_EQ(p[2] * 0x10000 + p[0], 255) << "blue at " << x << "," << y;
            } else if (y >= 10) {
                EXPECT_EQ(p[0] + p[1] + p[2], 3 * 255) << "white at " << x << "," << y;
            }
        }
    }
}

TEST(BitmapAlpha, SharpeningUnlessThePixelsAreShared)
{
    // A picture with a hard edge: the fill equals the picture sharpened by
    // the paint layer's amounts, except for a bitmap object whose pixels
    // came from another object; a package object is sharpened all the same.
    const int n = 32;
    struct Case {
        const char* name;
        int sharpen, detail, shared, package;
        bool sharpened;
    } const cases[] = {
        {"sharpen", 60, 0, 0, 0, true},         {"detail", 0, 80, 0, 0, true},
        {"both", 60, 80, 0, 0, true},           {"shared", 60, 80, 1, 0, false},
        {"shared package", 60, 80, 1, 1, true}, {"no amounts", 0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        CDrawObject o;
        o.Type = OBJ_BITMAPC;
        o.Bitmap.Create(n, n);
        o.Bitmap.FillOpaque(RGB(60, 60, 60));
        for (int y = 0; y < n; ++y)
            for (int x = (y * 7) % n; x < n; ++x) std::memset(o.Bitmap.GetBits() + (size_t(y) * n + x) * 4, 190, 3);
        o.PaintLayerSharpen = c.sharpen;
        o.PaintLayerDetail = c.detail;
        o.BitmapShared = c.shared;
        if (c.package) o.SetPackageData(reinterpret_cast<const BYTE*>("pk"), 2);
        o.RenderedImage.Create(n, n);
        std::vector<BYTE> mask(size_t(n) * n);
        o.ApplyBitmapAlpha(mask.data(), 0);

        CDIBSection want;
        want.CopyFrom(&o.Bitmap);
        if (c.sharpened && c.sharpen) want.Sharpen(c.sharpen);
        if (c.sharpened && c.detail) want.SharpenDetail(c.detail);
        const size_t bytes = size_t(n) * n * 4;
        EXPECT_EQ(std::memcmp(o.RenderedImage.GetBits(), want.GetBits(), bytes), 0) << c.name;
        EXPECT_EQ(std::memcmp(o.RenderedImage.GetBits(), o.Bitmap.GetBits(), bytes) != 0, c.sharpened) << c.name;
    }
}

}  // namespace bitmap_alpha_test
