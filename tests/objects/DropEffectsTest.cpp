// The drop image of every shadow kind, the cut-out shading, the sparkle and
// the bitmap overlay (knockout and X-ray).

#include "objects/DrawObject.h"
#include "objects/LensFlareLayer.h"
#include "tests/objects/BevelFixtures.h"
#include "tests/objects/DrawObjectFixtures.h"
#include "tests/objects/RenderFixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace drop_effects_test {
// A W × H object, opaque in its square (inset 4 and 3), with a drop setting.
struct DropPicture : BevelPicture {
    DropPicture(int width, int height, int kind) : BevelPicture(width, height, false, RGB(90, 120, 150))
    {
        o.DropType = kind;
        o.DropIntensity = 255;
        o.DropWidthD = 0;
        o.DropColor = RGB(10, 20, 30);
    }
    // Alpha of the drop image at (i, j), j from the top.
    int DropAlpha(int i, int j) const
    {
        const CDIBSection& d = o.DropImage;
        return d.GetBits()[(size_t(d.GetHeight() - 1 - j) * d.GetWidth() + i) * 4 + 3];
    }
    std::vector<int> DropColumn(int i) const
    {
        std::vector<int> v;
        for (int j = 0; j < o.DropImage.GetHeight(); ++j) v.push_back(DropAlpha(i, j));
        return v;
    }
    uint64_t DropAlphaDigest() const
    {
        std::vector<BYTE> alpha;
        for (int j = 0; j < o.DropImage.GetHeight(); ++j)
            for (int i = 0; i < o.DropImage.GetWidth(); ++i) alpha.push_back(BYTE(DropAlpha(i, j)));
        return Digest(alpha.data(), alpha.size());
    }
};

TEST(DropMask, HardNormalShadowOfFullStrength)
{
    // 255 × 255 >> 8 = 254, and width 0 leaves the shape hard.
    DropPicture p(12, 10, EFF_NORMALDROP);
    p.o.CreateDropMask(p.mask.data(), 0);
    ASSERT_EQ(p.o.DropImage.GetWidth(), 32);
    ASSERT_EQ(p.o.DropImage.GetHeight(), 30);
    for (int j = 0; j < 30; ++j)
        for (int i = 0; i < 32; ++i) {
            const bool inside = i >= 14 && i < 18 && j >= 13 && j < 17;
            ASSERT_EQ(p.DropAlpha(i, j), inside ? 254 : 0) << i << "," << j;
        }
    const BYTE* colour = p.o.DropImage.GetBits();
    EXPECT_EQ(RGB(colour[2], colour[1], colour[0]), RGB(10, 20, 30));
}

TEST(DropMask, SunShadowStandsNearTheBottom)
{
    // Margin 10 and scale 1: the object's bottom row lands on plane row
    // H2 − 12; rows read bottom-up from the image leave the last one visited.
    DropPicture p(8, 8, EFF_SUNSHADOW);
    std::fill(p.mask.begin(), p.mask.end(), 255);
    p.o.RenderedImage.SetAlphaFromMask(p.mask.data());
    p.o.CreateDropMask(p.mask.data(), 0);
    const int H2 = 28;
    std::vector<int> expected(H2, 0);
    expected[H2 - 12] = expected[H2 - 13] = 254;
    EXPECT_EQ(p.DropColumn(12), expected);
    EXPECT_EQ(p.DropColumn(5), std::vector<int>(H2, 0));
}

TEST(DropMask, BorderLensShadowIgnoresTheDropSettings)
{
    DropPicture lens(20, 16, EFF_BORDERLENS);
    lens.o.DropIntensity = 50;
    lens.o.DropWidthD = 0;
    lens.o.CreateDropMask(lens.mask.data(), 0);
    DropPicture drop(20, 16, EFF_NORMALDROP);
    drop.o.DropIntensity = 200;
    drop.o.DropWidthD = 3.0;
    drop.o.CreateDropMask(drop.mask.data(), 0);
    EXPECT_EQ(lens.DropAlphaDigest(), drop.DropAlphaDigest());
    EXPECT_GT(lens.DropAlpha(20, 18), 0);
}

TEST(DropMask, KnockoutCutsTheShadowWhereTheObjectStood)
{
    // Offset 3 at angle 0: of the 8 shadow columns only the 3 the object
    // no longer covers stay; the object itself keeps alpha 1.
    DropPicture p(16, 10, EFF_KNOCKOUT);
    p.o.DropOffset = 3;
    p.o.DropAngle = 0;
    p.o.CreateDropMask(p.mask.data(), 0);
    std::vector<int> row;
    for (int i = 0; i < p.o.DropImage.GetWidth(); ++i) row.push_back(p.DropAlpha(i, 15));
    std::vector<int> expected(row.size(), 0);
    for (int i = 19; i < 22; ++i) expected[i] = 254;
    EXPECT_EQ(row, expected);
    for (size_t i = 3; i < p.o.RenderedImage.ByteCount(); i += 4) ASSERT_EQ(p.o.RenderedImage.GetBits()[i], 1);
}

TEST(DropMask, KnockoutShowsTheBitmapLayer)
{
    DropPicture p(16, 10, EFF_KNOCKOUT);
    p.o.Bitmap.Create(8, 5);
    p.o.Bitmap.FillOpaque(RGB(1, 2, 3));
    p.o.Bitmap.FillAlpha(100);
    p.o.CreateDropMask(p.mask.data(), 0);
    const BYTE* in = p.Pixel(6, 4);
    const BYTE* out = p.Pixel(1, 1);
    EXPECT_EQ(RGB(in[2], in[1], in[0]), RGB(1, 2, 3));
    EXPECT_EQ(in[3], 100) << "min(mask, bitmap alpha)";
    EXPECT_EQ(out[3], 0);
    EXPECT_EQ(p.o.Bitmap.GetWidth(), 8) << "the object keeps its bitmap";
}

TEST(DropMask, GradientDropFadesInAlongTheDirection)
{
    // Angle 0 on a plane 100 wide: the ramp climbs by 1159 a column and
    // passes 198 (× 256) at column 43, about 44 percent of the width.
    DropPicture p(80, 12, EFF_DROPGRAD);
    std::fill(p.mask.begin(), p.mask.end(), 255);
    p.o.RenderedImage.SetAlphaFromMask(p.mask.data());
    p.o.DropAngle = 0;
    p.o.CreateDropMask(p.mask.data(), 0);
    const int j = 15;
    EXPECT_EQ(p.DropAlpha(42, j), 0);
    EXPECT_EQ(p.DropAlpha(43, j), 1);
    EXPECT_EQ(p.DropAlpha(44, j), (45 * 1159 >> 8) - 198);
    EXPECT_EQ(p.DropAlpha(89, j), (90 * 1159 >> 8) - 198) << "the ramp caps the shadow";
    EXPECT_EQ(p.DropAlpha(95, j), 0);
}

TEST(DropMask, GoldenAlphaOfEveryShadowKind)
{
    // Regression values of the drop image's alpha on a 24 × 16 disc of
    // default strength and width, for the nine kinds and the lens shadow.
    // The normal drop, cut by its transparency, equals the knockout's
    // shadow; the cut-out part of the inset cut-out leaves the alpha alone.
    struct Case {
        int kind;
        uint64_t digest;
    } cases[] = {
        {EFF_NORMALDROP, 13833601569381087633ull}, {EFF_SUNSHADOW, 8524736762947654371ull},
        {EFF_GLOW, 10368784489707636428ull},       {EFF_HALO, 1035907564035798339ull},
        {EFF_INSET, 14274660206052808464ull},      {EFF_INSETCUTOUT, 14274660206052808464ull},
        {EFF_KNOCKOUT, 13833601569381087633ull},   {EFF_DROPGRAD, 5810287598675931257ull},
        {EFF_BORDERLENS, 7068195890621978987ull},
    };
    for (const Case& c : cases) {
        BevelPicture p(24, 16, true, RGB(90, 120, 150));
        p.o.DropType = c.kind;
        p.o.DropIntensity = 200;
        p.o.DropWidthD = 2.0;
        p.o.TransparencyValue = 1;  // the normal drop and lens shadow are cut too
        p.o.CreateDropMask(p.mask.data(), 0);
        std::vector<BYTE> alpha;
        const CDIBSection& d = p.o.DropImage;
        for (size_t i = 3; i < d.ByteCount(); i += 4) alpha.push_back(d.GetBits()[i]);
        EXPECT_EQ(Digest(alpha.data(), alpha.size()), c.digest) << c.kind;
    }
}

TEST(DropMask, ShapeFromTheShadowPlane)
{
    // planeIsShadow reads the plane, not the image's alpha.
    DropPicture p(12, 10, EFF_NORMALDROP);
    p.o.RenderedImage.FillAlpha(0);
    p.o.CreateDropMask(p.mask.data(), 1);
    EXPECT_EQ(p.DropAlpha(15, 14), 254);
    DropPicture q(12, 10, EFF_NORMALDROP);
    q.o.RenderedImage.FillAlpha(0);
    q.o.CreateDropMask(q.mask.data(), 0);
    EXPECT_EQ(q.DropAlpha(15, 14), 0);
}

TEST(DropEffects, CutoutShadingDarkensWhatTheShiftedShapeLeaves)
{
    // Offset 2 at angle 0, width 0: a pixel reads the shape 2 columns to its
    // left; where that is outside, colours fall by (255 × 200) >> 8 = 199.
    DropPicture p(16, 10, EFF_CUTOUT);
    p.o.DropOffset = 2;
    p.o.DropAngle = 0;
    p.o.DropIntensity = 200;
    p.o.RenderedImage.FillOpaque(RGB(250, 150, 100));
    p.o.CreateDropMask(p.mask.data(), 0);
    EXPECT_TRUE(p.o.DropImage.IsEmpty()) << "cut-out makes no drop image";
    const BYTE* darkened = p.Pixel(4, 4);  // reads column 2: outside
    const BYTE* kept = p.Pixel(7, 4);      // reads column 5: inside
    EXPECT_EQ(RGB(darkened[2], darkened[1], darkened[0]), RGB(51, 0, 0));
    EXPECT_EQ(RGB(kept[2], kept[1], kept[0]), RGB(250, 150, 100));
}

TEST(DropEffects, SparkleFramesTheFlareAndTakesItsAlpha)
{
    CLensFlareRequest seen;
    SetLensFlareRenderer([&](const CLensFlareRequest& r) {
        seen = r;
        // A mark at the bottom-left pixel.
        r.pixels[3] = 77;
        return 1;
    });
    DropPicture p(40, 20, EFF_SPARKLE);
    p.o.DropOffset = 50;
    p.o.DropWidthD = 1.5;
    p.o.DropAngle = 10;
    p.o.DropIntensity = 51;
    p.o.CreateDropMask(p.mask.data(), 0);
    SetLensFlareRenderer(nullptr);
    EXPECT_EQ(seen.sparkle, 1);
    EXPECT_EQ(seen.lighten, 0);
    EXPECT_EQ(seen.centerX, 20);
    EXPECT_EQ(seen.centerY, 10);
    EXPECT_EQ(seen.radius, 15);  // rx 14, ry 7
    EXPECT_EQ(seen.rayCount, 16);
    EXPECT_EQ(seen.rayWidth, 15);
    EXPECT_EQ(seen.rayAngle, 55);
    EXPECT_FLOAT_EQ(seen.intensity, 0.2f);
    EXPECT_EQ(seen.color, RGB(10, 20, 30));
    EXPECT_EQ(p.Mask(0, 19), 77);
    EXPECT_EQ(p.Mask(20, 10), 0);
    EXPECT_EQ(p.Pixel(20, 10)[2], 0);
    EXPECT_TRUE(p.o.DropImage.IsEmpty());
}

TEST(DropEffects, AFailedSparkleLeavesTheImageClearAndTheMask)
{
    SetLensFlareRenderer([](const CLensFlareRequest&) { return 0; });
    DropPicture p(20, 12, EFF_SPARKLE);
    const std::vector<BYTE> mask = p.mask;
    p.o.CreateDropMask(p.mask.data(), 0);
    SetLensFlareRenderer(nullptr);
    EXPECT_EQ(p.mask, mask);
    for (size_t i = 0; i < p.o.RenderedImage.ByteCount(); ++i) ASSERT_EQ(p.o.RenderedImage.GetBits()[i], 0);
}

TEST(DropEffects, SparkleDrawsAWhiteCoreIntoTheMaskAndFadesOutward)
{
    DropPicture p(40, 40, EFF_SPARKLE);
    p.o.DropOffset = 25;
    p.o.DropWidthD = 2.0;
    p.o.DropColor = RGB(255, 255, 255);
    p.o.CreateDropMask(p.mask.data(), 0);
    // The centre is row 20 from the bottom, row 19 from the top.
    EXPECT_EQ(p.Mask(20, 19), 255);
    EXPECT_EQ(p.Mask(0, 0), 0) << "outside the sparkle's square";
    EXPECT_LT(p.Mask(20, 8), p.Mask(20, 16));
}

TEST(DropEffects, XRayLayerWeakensFaintAlpha)
{
    // Through the render: the bitmap's colours, alpha 249 → 9, 250 kept.
    auto o = PlacedObject(OBJ_SQUARE, 0, 0, 4, 2, 0);
    o->DropType = EFF_XRAY;
    o->Bitmap.Create(4, 2);
    o->Bitmap.FillOpaque(RGB(1, 2, 3));
    BYTE* b = o->Bitmap.GetBits();
    const BYTE alphas[8] = {249, 250, 0, 255, 24, 25, 100, 251};
    for (int i = 0; i < 8; ++i) b[i * 4 + 3] = alphas[i];
    o->Render();
    const BYTE expected[8] = {9, 250, 0, 255, 0, 1, 4, 251};
    for (int i = 0; i < 8; ++i) {
        const BYTE* px = o->RenderedImage.GetBits() + i * 4;
        EXPECT_EQ(px[3], expected[i]) << i;
        EXPECT_EQ(RGB(px[2], px[1], px[0]), RGB(1, 2, 3));
    }
}

TEST(DropEffects, SameResultOnOneThreadAndMany)
{
    auto run = [](int threads) {
        uint64_t digest = 0;
        WithThreads(threads, [&] {
            for (int kind : {EFF_GLOW, EFF_INSETCUTOUT, EFF_KNOCKOUT}) {
                BevelPicture p(90, 130, true, RGB(90, 120, 150));
                p.Pattern();
                p.o.DropType = kind;
                p.o.DropOffset = 5;
                p.o.CreateDropMask(p.mask.data(), 0);
                digest = Digest(p.o.DropImage.GetBits(), p.o.DropImage.ByteCount(), digest);
                digest = Digest(p.o.RenderedImage.GetBits(), p.o.RenderedImage.ByteCount(), digest);
            }
            BevelPicture q(120, 140, true, RGB(90, 120, 150));
            q.o.OutlineType = 3;
            q.o.OutlineBlend = 1;
            q.o.ApplyOutlineGlow(q.mask.data(), q.o.RenderedImage);
            q.o.OutlineMask(q.mask.data(), q.w, q.h, 4.0);
            digest = Digest(q.mask.data(), q.mask.size(), digest);
            const BYTE picture[6] = {10, 200, 30, 250, 0, 128};
            q.o.SurfaceMode = 1;
            q.o.ApplySurface(picture, 2, 1, q.mask.data());
            digest = Digest(q.o.RenderedImage.GetBits(), q.o.RenderedImage.ByteCount(), digest);
        });
        return digest;
    };
    EXPECT_EQ(run(1), run(8));
}

}  // namespace drop_effects_test
