#include "raster/Shapeburst.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace shapeburst_test {

using Bytes = std::vector<BYTE>;

// A width × height mask of 0 with the rectangle [x0, x1) × [y0, y1) set to value.
Bytes Mask(int width, int height, int x0, int y0, int x1, int y1, BYTE value = 255)
{
    Bytes mask(size_t(width) * height, 0);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            mask[y * width + x] = value;
    return mask;
}

std::vector<float> Field(Bytes mask, int width, int height)
{
    CShapeburst burst;
    Bytes output(mask.size() * 4, 0);
    burst.RenderGradient(output.data(), mask.data(), width, height, 6, 0, 0, 128);
    return burst.DistanceField();
}


TEST(Shapeburst, DistancesOfASquare)
{
    // A 3 × 3 square in a 5 × 5 mask. The scan looks for uncovered pixels
    // below and to the right, and takes the rest from the left and upper
    // neighbours: the centre is deepest (2), the left and top sides get 1,
    // the right and bottom sides 1 + 255/256.
    const float side = 1.0f / 2, far = (1 + 255 / 256.0f) / 2;
    const std::vector<float> expected = {
        0, 0,    0,    0,    0,  //
        0, side, side, side, 0,  //
        0, side, 1,    far,  0,  //
        0, side, far,  far,  0,  //
        0, 0,    0,    0,    0,
    };
    EXPECT_EQ(Field(Mask(5, 5, 1, 1, 4, 4), 5, 5), expected);
}

TEST(Shapeburst, WorkedDistances)
{
    // A lone pixel has distance 1; a covered pixel in the last column, with
    // its left and upper neighbours uncovered, 1 + 255/256 before normalising.
    EXPECT_EQ(Field(Mask(5, 5, 2, 2, 3, 3), 5, 5)[12], 1.0f);
    const std::vector<float> line = Field(Mask(6, 3, 0, 1, 6, 2), 6, 3);
    for (int x = 0; x < 5; ++x)
        EXPECT_FLOAT_EQ(line[6 + x], 1 / 1.99609375f) << x;
    EXPECT_EQ(line[6 + 5], 1.0f);

    // Soft coverage gives a fraction: a lone pixel of 128 in the last column.
    const std::vector<float> soft = Field(Mask(3, 3, 2, 0, 3, 1, 128), 3, 3);
    EXPECT_EQ(soft[2], 1.0f);
}

TEST(Shapeburst, EmptyMaskAndOtherKinds)
{
    // All uncovered: distances stay 0 (no division by the largest, 0), the
    // gradient paints colour2 everywhere and Render removes the whole mask.
    const int w = 4, h = 3;
    Bytes mask(w * h, 0), output(w * h * 4, 7);
    CShapeburst burst;
    burst.RenderGradient(output.data(), mask.data(), w, h, 6, RGB(255, 255, 255), RGB(1, 2, 3), 200);
    for (size_t i = 0; i < output.size(); i += 4)
        EXPECT_EQ((Bytes{output[i], output[i + 1], output[i + 2], output[i + 3]}), (Bytes{3, 2, 1, 7}));
    burst.Render(output.data(), mask.data(), w, h, 6, 255, 1, 0);
    for (size_t i = 0; i < mask.size(); ++i) {
        EXPECT_EQ(mask[i], 0);
        EXPECT_EQ(output[i * 4 + 3], 0);
    }

    // Kinds without a distance field leave everything alone.
    mask = Mask(w, h, 1, 1, 3, 2);
    output.assign(w * h * 4, 7);
    const Bytes maskBefore = mask, outputBefore = output;
    burst.RenderGradient(output.data(), mask.data(), w, h, 5, 0, RGB(255, 255, 255), 128);
    burst.Render(output.data(), mask.data(), w, h, 0, 255, 1, 0);
    EXPECT_EQ(mask, maskBefore);
    EXPECT_EQ(output, outputBefore);
    EXPECT_TRUE(burst.DistanceField().empty());
}

TEST(Shapeburst, GradientCurves)
{
    // Blue of colour1 = 255, of colour2 = 0: the byte is 255 × (1 − t),
    // written into the output row that mirrors the mask row.
    const int w = 5, h = 5;
    const Bytes mask = Mask(w, h, 1, 1, 4, 4);
    const std::vector<float> field = Field(mask, w, h);
    struct Case {
        int curve;
        double (*t)(double d);
    };
    const Case cases[] = {
        {128, [](double d) { return 1 - d; }},
        {255, [](double d) { return 1 - std::sin(d * M_PI / 2); }},
        {0, [](double d) { return std::cos(d * M_PI / 2); }},
    };
    for (const Case& c : cases) {
        Bytes m = mask, output(w * h * 4, 0);
        CShapeburst().RenderGradient(output.data(), m.data(), w, h, 6, RGB(0, 0, 255), 0, c.curve);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const double expected = 255 * (1 - c.t(field[y * w + x]));
                EXPECT_NEAR(output[((h - 1 - y) * w + x) * 4], expected, 1.0) << c.curve << " " << x << "," << y;
            }
    }
    // A curve beyond 255 overshoots (t = -0.27 at distance 0.5); the bytes
    // stop at 0 and 255.
    const std::pair<COLORREF, COLORREF> pairs[] = {{RGB(0, 0, 0), RGB(0, 0, 255)}, {RGB(0, 0, 255), RGB(0, 0, 0)}};
    for (const auto& colours : pairs) {
        Bytes m = mask, output(w * h * 4, 0);
        CShapeburst().RenderGradient(output.data(), m.data(), w, h, 6, colours.first, colours.second, 600);
        EXPECT_EQ(output[((h - 1 - 1) * w + 1) * 4], GetBValue(colours.first));
    }
}

TEST(Shapeburst, RenderShadesByDistance)
{
    const int w = 9, h = 9;
    const Bytes mask = Mask(w, h, 1, 1, 8, 8);
    Bytes output(w * h * 4, 100);

    Bytes untouched = mask, unchangedOutput = output;
    CShapeburst().Render(unchangedOutput.data(), untouched.data(), w, h, 6, 0, 1, 0);
    EXPECT_EQ(unchangedOutput, output);
    EXPECT_EQ(untouched, mask);

    // Alpha form: deep inside the shape keeps the mask, the rim loses most of
    // it; the mask receives the same values, mirrored.
    Bytes alphaMask = mask, alphaOutput = output;
    CShapeburst().Render(alphaOutput.data(), alphaMask.data(), w, h, 6, 255, 1, 0);
    const int centre = alphaOutput[(4 * w + 4) * 4 + 3];
    EXPECT_GT(centre, 150);
    EXPECT_LT(alphaOutput[((h - 1 - 1) * w + 4) * 4 + 3], centre);
    for (int r = 0; r < h; ++r)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(alphaMask[(h - 1 - r) * w + x], alphaOutput[(r * w + x) * 4 + 3]);

    // Wash form: colour bytes become min(255, 255 − b + byte), alpha stays.
    Bytes washMask = mask, washOutput = output;
    CShapeburst().Render(washOutput.data(), washMask.data(), w, h, 6, 255, 0, 0);
    EXPECT_EQ(washMask, mask);
    for (int r = 0; r < h; ++r)
        for (int x = 0; x < w; ++x) {
            const int b = alphaOutput[(r * w + x) * 4 + 3];
            const BYTE* p = &washOutput[(r * w + x) * 4];
            EXPECT_EQ(p[0], std::min(255, 255 - b + 100));
            EXPECT_EQ(p[3], 100);
        }
}

}  // namespace shapeburst_test
