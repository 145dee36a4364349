// The outline ridge and glow, the 3D texture, a border lens's environment
// and the colour correction, on small pictures.

#include "objects/BevelShading.h"
#include "objects/DrawObject.h"
#include "raster/LUTfunc.h"
#include "tests/objects/BevelFixtures.h"
#include "tests/objects/DrawObjectFixtures.h"
#include "tests/objects/RenderFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace outline_tone_stages_test {
std::vector<BYTE> Pixels(const CDIBSection& image)
{
    return std::vector<BYTE>(image.GetBits(), image.GetBits() + image.ByteCount());
}

TEST(OutlineStages, RidgeWithoutBlurIsOneInsideAndZeroOutside)
{
    // w = 0 leaves the mask unblurred: inside min(255, 511 − 510) = 1, outside
    // 0; a corner sees only 4 of 9 inside (mean 113 < 129) and rises to 255.
    BevelPicture p(12, 10, false, RGB(1, 2, 3));
    p.o.OutlineMask(p.mask.data(), p.w, p.h, 0.0);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const bool inside = x >= 4 && x < p.w - 4 && y >= 3 && y < p.h - 3;
            const bool corner = (x == 4 || x == p.w - 5) && (y == 3 || y == p.h - 4);
            ASSERT_EQ(p.Mask(x, y), corner ? 255 : inside ? 1 : 0) << x << "," << y;
        }
}

TEST(OutlineStages, RidgePeaksAtTheEdgeAndFallsOffBothWays)
{
    BevelPicture p(40, 40, true, RGB(1, 2, 3));
    p.o.OutlineMask(p.mask.data(), p.w, p.h, 2.0);
    // Along the middle row: the disc's edge is at x = 1 (radius 19 about 20).
    const int y = 20;
    int peak = 0, peakX = 0;
    for (int x = 0; x < 20; ++x)
        if (p.Mask(x, y) > peak) peak = p.Mask(x, y), peakX = x;
    EXPECT_GE(peak, 200);
    EXPECT_LE(std::abs(peakX - 1), 1) << peakX;
    EXPECT_LT(p.Mask(20, y), 10) << "deep inside falls off";
    EXPECT_LT(p.Mask(12, y), p.Mask(6, y));
}

TEST(OutlineStages, GlowColoursTheInsideOfTheEdge)
{
    // Kind 2 of size 0 (r = 2.0): v³ saturates, a hard band of the colour.
    BevelPicture p(40, 40, false, RGB(10, 20, 30));
    p.o.OutlineType = 2;
    p.o.OutlineSize = 0;
    p.o.OutlineColor1 = RGB(200, 100, 50);
    const std::vector<BYTE> before = Pixels(p.o.RenderedImage);
    p.o.ApplyOutlineGlow(p.mask.data(), p.o.RenderedImage);
    const BYTE* edge = p.Pixel(4, 20);   // first column inside the square
    const BYTE* deep = p.Pixel(20, 20);  // blurred value 255: untouched
    EXPECT_EQ(RGB(edge[2], edge[1], edge[0]), RGB(200, 100, 50));
    EXPECT_EQ(RGB(deep[2], deep[1], deep[0]), RGB(10, 20, 30));
    for (size_t i = 3; i < before.size(); i += 4) ASSERT_EQ(p.o.RenderedImage.GetBits()[i], before[i]);
}

TEST(OutlineStages, GlowGradientRunsBetweenTheThreeStops)
{
    // A mask of 0 everywhere gives full strength for the plain fall-off, so
    // every pixel shows the gradient itself. Angle 0 runs left to right; its
    // single-precision sine is not quite 0, which may cost a channel one step.
    struct Case {
        double middle;
        int x;
        COLORREF colour;
    } cases[] = {
        {0.0, 0, RGB(0, 0, 200)},    // middle 0: from OutlineColor2 at once
        {0.0, 50, RGB(100, 0, 100)}, // halfway from colour 2 to colour 3
        {0.5, 0, RGB(0, 100, 0)},    // colour 1
        {0.5, 25, RGB(0, 50, 100)},  // halfway from colour 1 to colour 2
        {0.5, 50, RGB(0, 0, 200)},   // colour 2
        {0.5, 75, RGB(100, 0, 100)},
    };
    for (const Case& c : cases) {
        BevelPicture p(100, 4, false, RGB(9, 9, 9));
        std::fill(p.mask.begin(), p.mask.end(), 0);
        p.o.OutlineType = 4;
        p.o.OutlineBlend = 1;
        p.o.OutlineMiddle = c.middle;
        p.o.OutlineColor1 = RGB(0, 100, 0);
        p.o.OutlineColor2 = RGB(0, 0, 200);
        p.o.OutlineColor3 = RGB(200, 0, 0);
        p.o.ApplyOutlineGlow(p.mask.data(), p.o.RenderedImage);
        const BYTE* px = p.Pixel(c.x, 2);
        EXPECT_NEAR(px[2], GetRValue(c.colour), 1) << c.middle << " at " << c.x;
        EXPECT_NEAR(px[1], GetGValue(c.colour), 1) << c.middle << " at " << c.x;
        EXPECT_NEAR(px[0], GetBValue(c.colour), 1) << c.middle << " at " << c.x;
    }
}

TEST(ToneStages, ThreeDTextureStrengthAndInversion)
{
    // BumpInt 100 is strength 0: nothing changes, not even the borders.
    BevelPicture flat(16, 12, false, RGB(50, 60, 70));
    flat.Pattern();
    const std::vector<BYTE> before = Pixels(flat.o.RenderedImage);
    flat.o.BumpInt = 100;
    flat.o.Apply3DTexture();
    EXPECT_EQ(Pixels(flat.o.RenderedImage), before);

    // 40 is the inverted relief at 60 percent, 160 the upright one.
    for (int bump : {40, 160}) {
        BevelPicture p(16, 12, false, RGB(50, 60, 70));
        p.Pattern();
        std::vector<BYTE> heights(size_t(p.w) * p.h);
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x) {
                const BYTE* px = p.Pixel(x, y);
                const int v = (29 * px[0] + 150 * px[1] + 76 * px[2]) >> 8;
                heights[size_t(y) * p.w + x] = BYTE(bump < 101 ? 255 - v : v);
            }
        std::vector<BYTE> expected = Pixels(p.o.RenderedImage);
        ShadeFromHeight(expected.data(), heights.data(), p.w, p.h, 135.0, 35.0, 255, 60, false);
        p.o.BumpInt = bump;
        p.o.Apply3DTexture();
        EXPECT_EQ(Pixels(p.o.RenderedImage), expected) << bump;
        EXPECT_NE(Pixels(p.o.RenderedImage), before) << bump;
    }
}

TEST(ToneStages, ColorCorrectionEncodings)
{
    struct Case {
        double c[3];
        int hue, lightness, saturation;  // -1000: nothing happens
        BOOL colorize;
    } cases[] = {
        {{1.0, 1.0, 1.0}, -1000, 0, 0, FALSE},
        {{1200, 1200, 1200}, -1000, 0, 0, FALSE},
        {{1230, 1200, 1200}, 30, 0, 0, FALSE},
        {{1200, 1250, 1190}, 0, -10, 50, FALSE},
        {{2400, 2400, 2400}, 0, 0, 0, TRUE},
        {{2430, 2410, 2420}, 30, 20, 10, TRUE},
    };
    for (const Case& c : cases) {
        BevelPicture p(20, 10, false, RGB(120, 60, 30));
        p.Pattern();
        std::vector<BYTE> expected = Pixels(p.o.RenderedImage);
        if (c.hue != -1000)
            CLUTfunc().ApplyHueSaturation(expected.data(), p.w, p.h, c.hue, c.lightness, c.saturation, c.colorize);
        std::memcpy(p.o.ColorCorrection, c.c, sizeof c.c);
        p.o.ApplyColorCorrection();
        EXPECT_EQ(Pixels(p.o.RenderedImage), expected) << c.c[0] << " " << c.c[1] << " " << c.c[2];
    }
}

TEST(ToneStages, ColorCorrectionGammaPerChannel)
{
    // (1, 1, 2): blue through gamma 2 (128 → 192), red and green as they were.
    BevelPicture p(4, 4, false, RGB(128, 128, 128));
    p.o.RenderedImage.FillOpaque(RGB(100, 128, 128));
    p.o.ColorCorrection[2] = 2.0;
    p.o.ApplyColorCorrection();
    const BYTE* px = p.Pixel(1, 1);
    EXPECT_EQ(px[0], 192);
    EXPECT_EQ(px[1], 128);
    EXPECT_EQ(px[2], 100);
    EXPECT_EQ(px[3], 255);
}

TEST(ToneStages, BorderLensEnvironmentRefractsItsOwnPicture)
{
    auto make = [](int environment) {
        auto o = PlacedObject(OBJ_SQUARE, 5, 5, 30, 20, 0);
        o->Box.Set(5, 5, 30, 20, 0);
        o->DropType = EFF_BORDERLENS;
        o->DropWidthD = 6;
        o->DropOffset = 40;
        o->GeneratedTexture = 1;  // a picture with detail to refract
        o->LensEnvironment = environment;
        o->Render();
        return o;
    };
    const auto plain = make(0);
    const auto lens = make(1);
    // The expected view: the plain render seen through itself, white outside.
    CDIBSection expected;
    expected.Assign(plain->RenderedImage);
    const int W = expected.GetWidth(), H = expected.GetHeight();
    const CRect outer = plain->GetOuterRect();
    plain->CompositeOnto(expected, plain->RenderedImage.GetBits(), W, H, 0, 0, outer.left, outer.top, W, H,
                         RGB(255, 255, 255), 1, 1, 0);
    ASSERT_EQ(lens->RenderedImage.ByteCount(), expected.ByteCount());
    EXPECT_EQ(std::memcmp(lens->RenderedImage.GetBits(), expected.GetBits(), expected.ByteCount()), 0);
    EXPECT_NE(std::memcmp(lens->RenderedImage.GetBits(), plain->RenderedImage.GetBits(), expected.ByteCount()), 0);
}

}  // namespace outline_tone_stages_test
