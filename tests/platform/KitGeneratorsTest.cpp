// The kit's painting operations: noise distributions and draw order, the
// transparent rectangle, the anti-aliased ellipse and smooth text.

#include "platform/imaging/ImagingKit.h"
#include "platform/imaging/KitGenerators.h"
#include "platform/imaging/KitPerlin.h"

#include "platform/framework/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kit_generators_test {

// Seeds the generator right before the call, so a test can seed it with the same value and repeat
// the exact draws. The colour channels start at 0.
std::vector<BYTE> Noise(UINT width, UINT height, COLORREF colour, UINT strength, UINT type, unsigned seed)
{
    std::vector<BYTE> rgb(width * height * 3, 0);
    VsSrand(seed);
    EXPECT_TRUE(_is6_AddColoredNoise(rgb.data(), width, height, width * 3, colour, strength, type));
    return rgb;
}


TEST(KitColoredNoise, PerlinStepFollowsTheStrength)
{
    // Both pairs fit step = 1 - 0.0099 * strength, so a stronger setting samples the noise more
    // finely and gives larger blotches.
    for (const auto& [strength, step] : {std::pair<UINT, double>{100, 0.01}, {1, 0.9901}}) {
        const auto rgb = Noise(40, 30, 0xFFFFFF, strength, IS6_NOISE_PERLIN, 3);
        // The same seed and a fresh fill rebuild the tables that the noise call is expected to
        // have drawn; another draw in between would change them.
        VsSrand(3);
        kit::PerlinNoiseTables tables;
        kit::FillPerlinTables(tables, 1);
        for (UINT y = 0; y < 30; ++y)
            for (UINT x = 0; x < 40; ++x) {
                // Maps noise around 0 to a byte around 127: 0.5 gives 191, and values outside the
                // range are clamped.
                const int v = static_cast<int>(kit::PerlinGradientNoise3(tables, x * step, y * step, 0) * 128 + 127);
                const BYTE expected = static_cast<BYTE>(std::clamp(v, 0, 255));
                const BYTE* p = &rgb[(y * 40 + x) * 3];
                ASSERT_EQ(p[0], expected) << strength << " " << x << "," << y;
                ASSERT_EQ(p[1], expected);
                ASSERT_EQ(p[2], expected);
            }
    }
}

TEST(KitColoredNoise, RandomKindsDrawInPixelOrderWithTheirDistributions)
{
    // Gaussian: two draws a pixel, Box-Muller around 128.
    const auto gauss = Noise(100, 100, 0xFFFFFF, 5, IS6_NOISE_GAUSSIAN, 9);
    VsSrand(9);
    for (int i = 0; i < 3; ++i) {
        // The order matters: the first draw sets the distance from the mean, the second the angle.
        const double r1 = VsRand(), r2 = VsRand();
        // The variance is strength 5 times 100. Dividing by slightly more than 32767 keeps the
        // logarithm's argument above 0 for a draw of 32767. The angle factor spreads 0 to 32767
        // over a full turn, starting at -pi.
        const double n = std::sqrt(-2.0 * 500 * std::log(1 - r1 / 32767.1)) * std::cos(r2 * 0.00019175345 - M_PI);
        EXPECT_EQ(gauss[i * 3], static_cast<BYTE>(std::clamp(128 + n, 0.0, 255.0))) << i;
    }
    double sum = 0, squares = 0;
    // White noise has equal channels, so the first byte of each pixel is enough.
    for (size_t i = 0; i < gauss.size(); i += 3) {
        sum += gauss[i];
        squares += (gauss[i] - 128.0) * (gauss[i] - 128.0);
    }
    EXPECT_NEAR(sum / 10000, 127.5, 1.0);       // truncation toward zero lowers the mean by half a step
    EXPECT_NEAR(squares / 10000, 500, 40);      // variance strength x 100

    // Uniform: within about ±sqrt(3 V) of 128.
    const auto uniform = Noise(100, 100, 0xFFFFFF, 4, IS6_NOISE_UNIFORM, 2);
    // Strength 4 means a variance of 400, and sqrt(3 * 400) is 34.6. The values must stay within
    // 35 of the middle but also get beyond 30, which a much narrower spread would fail.
    int lo = 255, hi = 0;
    for (size_t i = 0; i < uniform.size(); i += 3) {
        lo = std::min<int>(lo, uniform[i]);
        hi = std::max<int>(hi, uniform[i]);
    }
    EXPECT_GE(lo, 128 - 35);
    EXPECT_LE(hi, 128 + 35);
    EXPECT_LT(lo, 128 - 30);
    EXPECT_GT(hi, 128 + 30);

    // Rayleigh and negative exponential noise only brighten.
    for (UINT type : {IS6_NOISE_RAYLEIGH, IS6_NOISE_NEGATIVE_EXPONENTIAL}) {
        const auto one = Noise(50, 50, 0xFFFFFF, 10, type, 4);
        EXPECT_GE(*std::min_element(one.begin(), one.end()), 128) << type;
        EXPECT_GT(*std::max_element(one.begin(), one.end()), 140) << type;
    }
}

TEST(KitColoredNoise, TheBaseColourTintsTheGrain)
{
    // A COLORREF keeps red in its lowest byte, so 0x0000FF is pure red. Both pictures use the same
    // seed and kind, which makes their grain comparable pixel by pixel.
    const auto red = Noise(20, 20, 0x0000FF, 30, IS6_NOISE_GAUSSIAN, 1);
    const auto grey = Noise(20, 20, 0x808080, 30, IS6_NOISE_GAUSSIAN, 1);
    for (size_t i = 0; i < red.size(); i += 3) {
        EXPECT_EQ(red[i], grey[i]); // the value keeps the grey noise
        EXPECT_EQ(red[i + 1], 0);
        EXPECT_EQ(red[i + 2], 0);
        EXPECT_EQ(grey[i], grey[i + 1]);
        EXPECT_EQ(grey[i], grey[i + 2]);
    }
    // Half-saturated blue: blue is the value, red and green half of it.
    const auto blue = Noise(4, 4, RGB(64, 64, 128), 30, IS6_NOISE_UNIFORM, 1);
    EXPECT_EQ(blue[0], blue[2] / 2);
    EXPECT_EQ(blue[1], blue[2] / 2);

    BYTE one[3];
    EXPECT_FALSE(_is6_AddColoredNoise(nullptr, 1, 1, 3, 0, 1, 2));
    EXPECT_EQ(_is6_GetLastError(), static_cast<UINT>(IS_ERR_BADPARAM));
    // A stride of 2 is too short for one 3-byte pixel.
    EXPECT_FALSE(_is6_AddColoredNoise(one, 1, 1, 2, 0, 1, 2));
    EXPECT_TRUE(_is6_AddColoredNoise(one, 1, 1, 3, 0, 1000, 2)); // strength capped
}

TEST(KitShapes, TransparentRectangleMixesColourAndAlphaInsideItsClip)
{
    std::vector<BYTE> rgba(10 * 6 * 4, 100);
    // The rectangle reaches past the left and bottom edges, so only columns 0 to 3 and rows 2 to 5
    // are filled.
    RECT r{-3, 2, 4, 99};
    ASSERT_TRUE(_is6_FillTransparentRect(rgba.data(), 10, 6, 4, 40, &r, RGB(200, 0, 50), 0.5, 0));
    const BYTE* inside = &rgba[(3 * 10 + 1) * 4];
    // Opacity 0.5 averages the old 100 with 200, 0 and 50, giving 150, 50 and 75. Alpha moves from
    // 100 to 50 in the same way.
    EXPECT_EQ(inside[0], 150);
    EXPECT_EQ(inside[1], 50);
    EXPECT_EQ(inside[2], 75);
    EXPECT_EQ(inside[3], 50);
    EXPECT_EQ(rgba[(3 * 10 + 4) * 4], 100); // right edge exclusive
    EXPECT_EQ(rgba[(1 * 10 + 1) * 4], 100); // above the top
    std::vector<BYTE> rgb(5 * 5 * 3, 0);
    RECT all{0, 0, 5, 5};
    ASSERT_TRUE(_is6_FillTransparentRect(rgb.data(), 5, 5, 3, 15, &all, RGB(10, 20, 30), 7.0, 0));
    EXPECT_EQ(rgb[0], 10); // opacity limited to 1
    // Index 74 is the last byte of the 5 x 5 picture, so the fill reached the far corner.
    EXPECT_EQ(rgb[74], 30);
    EXPECT_FALSE(_is6_FillTransparentRect(rgb.data(), 5, 5, 3, 15, nullptr, 0, 1, 0));
}

TEST(KitShapes, AntiAliasedEllipseCoversItsArea)
{
    const int W = 80, H = 60;
    std::vector<BYTE> rgba(W * H * 4, 0);
    // An unusual alpha shows whether the drawing writes to that channel; it must leave it alone.
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 77;
    ASSERT_TRUE(_is6_DrawAntiAliasedEllipse(rgba.data(), W, H, 4, W * 4, 40, 30, 30, 20, RGB(255, 255, 255), 1));
    double covered = 0;
    int partial = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const BYTE* p = &rgba[(y * W + x) * 4];
            // White on black makes each value a coverage fraction, and their sum approximates the
            // ellipse's area of about 1885 pixels.
            covered += p[0] / 255.0;
            partial += p[0] > 0 && p[0] < 255;
            ASSERT_EQ(p[3], 77);
        }
    EXPECT_NEAR(covered, M_PI * 30 * 20, 15);
    EXPECT_GT(partial, 50);
    // Symmetric about the centre (40, 30): pixel x mirrors to 79 - x.
    for (int x = 0; x < 40; ++x)
        EXPECT_EQ(rgba[(30 * W + x) * 4], rgba[(30 * W + 79 - x) * 4]) << x;
    // Half opacity reaches at most 127; a zero radius draws nothing.
    std::vector<BYTE> half(W * H * 3, 0);
    ASSERT_TRUE(_is6_DrawAntiAliasedEllipse(half.data(), W, H, 3, W * 3, 40, 30, 30, 20, RGB(255, 0, 0), 0.5));
    EXPECT_EQ(*std::max_element(half.begin(), half.end()), 127);
    // Filled with 9 so that red pixels, had some been drawn, would raise the maximum.
    std::vector<BYTE> none(W * H * 3, 9);
    ASSERT_TRUE(_is6_DrawAntiAliasedEllipse(none.data(), W, H, 3, W * 3, 40, 30, 0, 20, RGB(255, 0, 0), 1));
    EXPECT_EQ(*std::max_element(none.begin(), none.end()), 9);
}

TEST(KitSmoothText, MeasuresALineAndDrawsCoverage)
{
    LOGFONT font{};
    // A negative height asks for the character height without the internal leading, so the
    // measured line may be taller than 24.
    font.lfHeight = -24;
    font.lfWeight = 400;
    const char16_t face[] = u"Liberation Sans";
    std::copy(std::begin(face), std::end(face), font.lfFaceName);
    SIZE size{};
    ASSERT_TRUE(is6_GetTextLineSize(&font, u"Hello", -1, &size));
    EXPECT_GT(size.cx, 30);
    EXPECT_GE(size.cy, 20);
    EXPECT_LE(size.cy, 40);
    // Starts at 9 so that a width of 0 must have been written by the call.
    SIZE empty{9, 9};
    ASSERT_TRUE(is6_GetTextLineSize(&font, u"", -1, &empty));
    EXPECT_EQ(empty.cx, 0);

    // Leaves 10 pixels at each side and 5 above and below, so the centred text is not cut off.
    const UINT W = size.cx + 20, H = size.cy + 10;
    auto draw = [&](double weight, COLORREF colour) {
        std::vector<BYTE> rgb(W * H * 3, 0);
        // The weight is a setting that the drawing call picks up, so it must be set first. Despite
        // the name, 1 is full strength and 0.5 limits white or pure red to 127.
        is6_SetTextTransparency(weight);
        RECT area{0, 0, static_cast<LONG>(W), static_cast<LONG>(H)};
        EXPECT_TRUE(is6_DrawSmoothTextOnRGB2(rgb.data(), W, H, W * 3, &font, u"Hello", -1, &area,
                                             DT_CENTER | DT_VCENTER | DT_SINGLELINE, 2, 0, colour));
        return rgb;
    };
    // White text on black makes each byte the coverage itself. Two samples in each direction give
    // four a pixel, and one quarter of 255 is 63.75, cut to 63.
    const auto opaque = draw(1, RGB(255, 255, 255));
    int full = 0, partial = 0;
    for (BYTE v : opaque) {
        full += v == 255;
        partial += v > 0 && v < 255;
    }
    EXPECT_GT(full, 30);
    EXPECT_GT(partial, 30);
    // Twice-size coverage comes in quarters.
    for (BYTE v : opaque)
        ASSERT_TRUE(v == 0 || v == 63 || v == 127 || v == 191 || v == 255) << int(v);
    const auto faint = draw(0.5, RGB(255, 0, 0));
    EXPECT_EQ(*std::max_element(faint.begin(), faint.end()), 127);
    for (size_t i = 0; i < faint.size(); i += 3)
        ASSERT_EQ(faint[i + 1] + faint[i + 2], 0);
    // Puts back full strength, as the weight would otherwise carry over to later text drawing.
    is6_SetTextTransparency(1);
}

}  // namespace kit_generators_test
