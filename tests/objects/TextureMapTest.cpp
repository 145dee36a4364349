// Texture mapping and feathering on small pictures.

#include "objects/DrawObject.h"
#include "objects/RenderPass.h"
#include "raster/GaussianBlur.h"
#include "tests/objects/RenderFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace texture_map_test {
// Runs the texture and feather passes of CDrawObject on pictures of a few pixels and compares the
// outcome with values worked out by hand or by a second route. Canvas supplies an image of one
// colour and a separate mask. A test sets fields on its object, calls one pass with the mask's
// bytes, then reads colour and alpha from the image and the cut from the mask. The passes change
// both in place, so a new case starts from a new Canvas.
constexpr COLORREF kFill = RGB(10, 20, 30);
// 2 × 2 texels, R, G, B, top row first: red, green / blue, white.
const BYTE kTexture[12] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
const COLORREF kTexels[2][2] = {{RGB(255, 0, 0), RGB(0, 255, 0)}, {RGB(0, 0, 255), RGB(255, 255, 255)}};

// Starts with an opaque image in kFill and a mask of 255 everywhere, so a different value
// afterwards comes from the pass under test.
struct Canvas {
    explicit Canvas(int width = 4, int height = 4) : w(width), h(height), mask(size_t(width) * height, 255)
    {
        o.RenderedImage.Create(w, h);
        o.RenderedImage.FillOpaque(kFill);
        // Full amount: the texture replaces the fill completely. At 0 the fill would stay and
        // colour checks would say nothing about sampling.
        o.ColorFill = 255;
        o.FBF_stretchy = 0;
    }
    COLORREF Colour(int x, int y) const
    {
        // The pixel bytes run blue, green, red, alpha, so red is p[2] and goes first into RGB.
        const BYTE* p = RenderedPixel(o, x, y);
        return RGB(p[2], p[1], p[0]);
    }
    BYTE Alpha(int x, int y) const { return RenderedPixel(o, x, y)[3]; }
    // The mask has one byte per pixel and no padding between rows, unlike the image with its four
    // bytes per pixel.
    BYTE Mask(int x, int y) const { return mask[size_t(y) * w + x]; }

    CDrawObject o;
    int w;
    int h;
    std::vector<BYTE> mask;
};

TEST(TextureMap, StillTextureTilesFromTheTopLeft)
{
    Canvas c;
    c.o.ApplyStillTexture(kTexture, 2, 2, 0, c.mask.data());
    // The remainders repeat the 2 × 2 texture: pixel (3, 2) must show kTexels[0][1], green.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(c.Colour(x, y), kTexels[y % 2][x % 2]) << x << "," << y;

    Canvas shifted;
    // A shift of 1 moves the sampling point one texel to the right, so pixel 0 shows green instead
    // of red.
    shifted.o.TextureShiftX = 1;
    shifted.o.ApplyStillTexture(kTexture, 2, 2, 0, shifted.mask.data());
    EXPECT_EQ(shifted.Colour(0, 0), kTexels[0][1]);

    // Scale 2: every other pixel lies halfway between two texels.
    Canvas scaled;
    // Pixel 1 samples at 1 / 2 = 0.5, between red and green: 255 × 0.5 = 127.5, cut down to 127 in
    // both channels.
    scaled.o.TextureScaleX = -2;  // the absolute value counts
    scaled.o.ApplyStillTexture(kTexture, 2, 2, 0, scaled.mask.data());
    EXPECT_EQ(scaled.Colour(0, 0), kTexels[0][0]);
    EXPECT_EQ(scaled.Colour(1, 0), RGB(127, 127, 0));
    EXPECT_EQ(scaled.Colour(2, 0), kTexels[0][1]);
}

TEST(TextureMap, AFullTurnSamplesAsNoTurn)
{
    // 360° turns through the general sampler; 0° takes the per-column shortcut.
    std::vector<BYTE> texture(5 * 3 * 3);
    // 37 is odd, so the 45 products stay different after the cut to a byte (i = 7 gives 259,
    // stored as 3). Reading a wrong texel therefore shows up in the comparison.
    for (size_t i = 0; i < texture.size(); ++i) texture[i] = BYTE(i * 37);
    Canvas plain(9, 7), turned(9, 7);
    for (Canvas* c : {&plain, &turned}) {
        c->o.TextureScaleX = 1.3;
        c->o.TextureScaleY = 0.7;
        // One shift is negative and the other, 8, exceeds the texture height of 3, so both
        // sampling routes must wrap in both directions.
        c->o.TextureShiftX = -3;
        c->o.TextureShiftY = 8;
        c->o.ColorFill = 200;
    }
    turned.o.TextureAngleX = 360;
    plain.o.ApplyStillTexture(texture.data(), 5, 3, 1, plain.mask.data());
    turned.o.ApplyStillTexture(texture.data(), 5, 3, 1, turned.mask.data());
    // Compares every byte of the 9 × 7 image, alpha included. Both calls pass 1 for the
    // transparency argument, so the masks are cut too and must agree as well.
    EXPECT_EQ(std::memcmp(plain.o.RenderedImage.GetBits(), turned.o.RenderedImage.GetBits(), 9 * 7 * 4), 0);
    EXPECT_EQ(plain.mask, turned.mask);
}

TEST(TextureMap, ColourMixByAmountGrainAndCut)
{
    const BYTE white[3] = {255, 255, 255}, black[3] = {0, 0, 0};
    // The mask loses texel brightness × amount >> 8. White at 255 gives 255 × 255 >> 8 = 254 and
    // leaves 1; at 128 it gives 127 and leaves 128. The mixed colour weighs the texture by the
    // amount and the fill by the rest: red is 255 × 128 / 255 + 10 × 127 / 255 = 132.98, stored as
    // 132.
    const struct {
        const char* what;
        const BYTE* texel;
        int colorFill, grain, fb, transp;
        COLORREF colour;
        int mask;
    } cases[] = {
        {"amount 255 takes the texture", white, 255, 0, 0, 0, RGB(255, 255, 255), 255},
        {"amount 0 keeps the fill", white, 0, 0, 0, 0, kFill, 255},
        {"amount 128 mixes", white, 128, 0, 0, 0, RGB(128 + 4, 128 + 9, 128 + 14), 255},
        {"white cuts 254 from the mask", white, 255, 0, 0, 1, RGB(255, 255, 255), 1},
        {"half amount cuts half", white, 128, 0, 0, 1, RGB(132, 137, 142), 128},
        // (c × 255) >> 8: one step short of the fill, as the mix has always been.
        {"grain towards back, black texture", black, 255, 1, 1, 0, RGB(9, 19, 29), 255},
        {"grain towards back, white texture", white, 255, 1, 1, 0, RGB(0, 99, 199), 255},
        {"grain screens without F-B", white, 255, 1, 0, 0, RGB(255, 255, 255), 255},
        {"out-of-range amount counts as 255", white, 900, 0, 0, 0, RGB(255, 255, 255), 255},
    };
    for (const auto& t : cases) {
        // One pixel and one texel: position, tiling and blending between texels play no part, only
        // the mixing rule does.
        Canvas c(1, 1);
        c.o.ColorFill = t.colorFill;
        c.o.Grain = t.grain;
        c.o.FB = t.fb;
        c.o.BackColor = RGB(0, 100, 200);
        c.o.ApplyStillTexture(t.texel, 1, 1, t.transp, c.mask.data());
        EXPECT_EQ(c.Colour(0, 0), t.colour) << t.what;
        EXPECT_EQ(c.Mask(0, 0), t.mask) << t.what;
    }
}

TEST(TextureMap, StoredCorrectionsAndHostileSettings)
{
    Canvas c;
    c.o.TextureScaleX = 0;
    c.o.TextureDepthAngle = -5;
    c.o.ApplyStillTexture(kTexture, 2, 2, 0, c.mask.data());
    // The pass writes its corrections back into the object, so these fields differ after the call.
    // A scale of 0 becomes 0.001 and a negative depth angle becomes 0, while the untouched
    // vertical scale stays at 1.
    EXPECT_EQ(c.o.TextureScaleX, 0.001);
    EXPECT_EQ(c.o.TextureScaleY, 1.0);
    EXPECT_EQ(c.o.TextureDepthAngle, 0.0);

    // Tilted, turned and absurd settings sample inside the texture, never outside.
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    // The columns are depth, depth angle, the two turning angles and the vertical scale, in the
    // order of the assignments below.
    const double values[][5] = {{0.5, 45, 10, 20, 1}, {2, 100, 0, 90, 1}, {0.3, 200, 30, 0, 1e-9},
                                {nan, nan, nan, nan, nan}, {inf, 1e300, -inf, 1e300, 1e-300}};
    for (const auto& v : values) {
        Canvas t;
        t.o.TextureDepth = v[0];
        t.o.TextureDepthAngle = v[1];
        t.o.TextureAngleX = v[2];
        t.o.TextureAngleY = v[3];
        t.o.TextureScaleY = v[4];
        t.o.TextureShiftX = -2147483647;
        t.o.ApplyStillTexture(kTexture, 2, 2, 1, t.mask.data());
        // The transparency argument is 1, yet the image alpha stays at 255: a still texture cuts
        // the mask only.
        EXPECT_EQ(t.Alpha(3, 3), 255);
    }
}

TEST(TextureMap, TextureScaleFlagEnlargesByRenderScale)
{
    Canvas c;
    c.o.RenderScale = 2;
    c.o.RenderFlags[RENDER_FLAG_TEXTURE_SCALE] = 1;
    c.o.ApplyStillTexture(kTexture, 2, 2, 0, c.mask.data());
    // The 4 × 4 enlargement keeps the corner texels in place.
    EXPECT_EQ(c.Colour(0, 0), kTexels[0][0]);
    EXPECT_EQ(c.Colour(3, 3), kTexels[1][1]);
    // Without the enlargement, pixel 1 would show the second texel, pure green.
    EXPECT_NE(c.Colour(1, 0), kTexels[0][1]);
}

TEST(TextureMap, Frames24TileOrStretchOverTheInnerBox)
{
    Canvas tiled;
    tiled.o.ApplyFrameTexture24(kTexture, 2, 2, 0, tiled.mask.data());
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(tiled.Colour(x, y), kTexels[y % 2][x % 2]);

    Canvas stretched(12, 12);
    // The last argument takes 2 from each side, 12 − 2 × 2 = 8, so a frame stretched over 8 pixels
    // starts again at column 8 of the 12.
    stretched.o.Box.Set(0, 0, 12, 12, 2);  // inner box 8 × 8
    stretched.o.FBF_stretchy = 1;
    stretched.o.ApplyFrameTexture24(kTexture, 2, 2, 1, stretched.mask.data());
    EXPECT_EQ(stretched.Colour(0, 0), kTexels[0][0]);
    EXPECT_EQ(stretched.Colour(8, 0), kTexels[0][0]);  // the stretched frame repeats after 8
    EXPECT_NE(stretched.Colour(1, 0), kTexels[0][0]);
    // 85 is the mean of (255, 0, 0). The cut is 85 × 255 >> 8 = 84, which leaves 171.
    EXPECT_EQ(stretched.Mask(0, 0), 255 - ((85 * 255) >> 8));  // red: lum 85
}

TEST(TextureMap, Frames32CarryTheirAlphaIntoMaskAndImage)
{
    // Two texels: half transparent grey, and fully transparent white.
    const BYTE frame[8] = {200, 200, 200, 128, 255, 255, 255, 0};
    Canvas c(2, 1);
    // Unequal start values show that a texel's alpha scales the mask instead of replacing it: 128
    // × 200 / 255 = 100, not 128.
    c.mask = {200, 255};
    c.o.FBFPremultiplied = 1;
    c.o.ApplyFrameTexture32(frame, 2, 1, c.mask.data());
    EXPECT_EQ(c.Mask(0, 0), 128 * 200 / 255);
    EXPECT_EQ(c.Alpha(0, 0), 128 * 200 / 255);
    // The colour is multiplied by the texel's own alpha, not by the mask-scaled one, which would
    // give 200 × 100 / 255 = 78.
    EXPECT_EQ(c.Colour(0, 0), RGB(100, 100, 100));  // premultiplied: 200 × 128 / 255
    EXPECT_EQ(c.Mask(1, 0), 0);
    EXPECT_EQ(c.Alpha(1, 0), 0);

    // Stretched over the outer box: no repeat within it.
    Canvas stretched(8, 1);
    stretched.o.FBF_stretchy = 1;
    const BYTE two[8] = {0, 0, 0, 255, 255, 255, 255, 255};
    stretched.o.ApplyFrameTexture32(two, 2, 1, stretched.mask.data());
    EXPECT_EQ(stretched.Colour(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(stretched.Colour(7, 0), RGB(255, 255, 255));
}

TEST(TextureMap, FeatheringMixesTheBlurredMaskByIntensity)
{
    const int w = 12, h = 10;
    std::vector<BYTE> original(size_t(w) * h, 0);
    for (int y = 3; y < 7; ++y)
        for (int x = 3; x < 9; ++x) original[size_t(y) * w + x] = 255;
    std::vector<BYTE> blurred = original;
    GaussianBlur blur;
    // The reference blur takes a third of the bevel width, so 8 here must stay equal to BevelWidth
    // below, with RenderScale at 1.
    blur.Apply(blurred.data(), w, h, 8 / 3.0, 0);

    for (int intensity : {0, 50, 100}) {
        Canvas c(w, h);
        c.mask = original;
        c.o.BevelIntensity = intensity;
        c.o.BevelWidth = 8;
        c.o.RenderScale = 1;
        c.o.ApplyFeather(c.mask.data());
        for (size_t i = 0; i < original.size(); ++i) {
            // At 50 a quarter of the sharp mask is added to the blur: a blurred 200 inside the
            // shape gives 200 + 63.75, capped at 255. Outside it the sharp mask is 0 and the
            // blurred value stands alone.
            const int want = intensity == 0 ? original[i]
                             : intensity == 100 ? blurred[i]
                                                : std::min(255, int(blurred[i] + original[i] * 0.25));
            ASSERT_EQ(c.mask[i], want) << intensity << " at " << i;
        }
    }
}

}  // namespace texture_map_test
