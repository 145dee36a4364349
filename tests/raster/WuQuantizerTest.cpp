/*
 * Runs CWuQuantizer over pictures of three-byte pixels and checks the bytes it leaves in place of
 * its input. The small cases go through Quantized, which treats the pixel list as a single row and
 * sets the object up with Init before Quantize. The large picture and the refusal cases drive the
 * object directly, since they need a real height or the return value of a failing call. The random
 * pictures come from a fixed seed, so a failure repeats.
 */
#include "raster/WuQuantizer.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <vector>

namespace wu_quantizer_test {

using Rgb = std::array<BYTE, 3>;

std::vector<BYTE> Pixels(const std::vector<Rgb>& colors)
{
    std::vector<BYTE> pixels;
    for (const Rgb& c : colors)
        pixels.insert(pixels.end(), c.begin(), c.end());
    return pixels;
}

// Takes the pixels by value because Quantize overwrites its input with the reduced colours; the
// caller's vector stays as it was.
std::vector<BYTE> Quantized(std::vector<BYTE> pixels, int maxColors)
{
    UINT width = UINT(pixels.size() / 3);
    CWuQuantizer quantizer;
    EXPECT_TRUE(quantizer.Init(width, 1));
    EXPECT_EQ(quantizer.Quantize(pixels.data(), width, 1, maxColors), 1);
    return pixels;
}


TEST(WuQuantizer, SmallImages)
{
    const struct {
        const char* name;
        std::vector<Rgb> image;
        int maxColors;
        std::vector<Rgb> result;
    } cases[] = {
        {"fewer colours than asked come back exactly",
         {{10, 200, 30}, {250, 0, 0}, {10, 200, 30}, {0, 0, 255}, {128, 128, 128}},
         8,
         {{10, 200, 30}, {250, 0, 0}, {10, 200, 30}, {0, 0, 255}, {128, 128, 128}}},
        // One cell: one colour, the rounded mean (10.5 + 0.5 truncated).
        {"one cell gives the rounded mean", {{10, 0, 0}, {11, 0, 0}}, 8, {{11, 0, 0}, {11, 0, 0}}},
        {"N below 2 counts as 2", {{0, 0, 0}, {255, 255, 255}, {0, 0, 0}}, 1, {{0, 0, 0}, {255, 255, 255}, {0, 0, 0}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Quantized(Pixels(c.image), c.maxColors), Pixels(c.result)) << c.name;
}

TEST(WuQuantizer, ANoisyImageEndsWithAtMostNColours)
{
    std::vector<BYTE> pixels(3 * 5000);
    unsigned seed = 11;
    for (BYTE& b : pixels)
        b = BYTE((seed = seed * 1103515245 + 12345) >> 16);
    std::vector<BYTE> result = Quantized(pixels, 20);
    std::set<Rgb> colors;
    for (size_t i = 0; i < result.size(); i += 3)
        colors.insert({result[i], result[i + 1], result[i + 2]});
    // The lower bound catches a quantizer that stops splitting early: noise spreads over the
    // colour cube, so 20 allowed colours should yield nearly that many.
    EXPECT_LE(colors.size(), 20u);
    EXPECT_GE(colors.size(), 15u);
}

TEST(WuQuantizer, TwelveMegapixelsQuantiseWithoutOverflow)
{
    // 255 × pixels no longer fits 32 bits past 8.4 million pixels.
    const UINT width = 4000, height = 3000;
    const size_t count = size_t(width) * height;
    // One million dark pixels leave eleven million at 250, whose sum of 2,750,000,000 exceeds the
    // signed 32-bit limit of 2,147,483,647.
    const size_t dark = 1000 * 1000;
    std::vector<BYTE> pixels(count * 3, 250);
    for (size_t i = 0; i < dark * 3; ++i)
        pixels[i] = 5;

    CWuQuantizer quantizer(width, height);
    ASSERT_EQ(quantizer.Quantize(pixels.data(), width, height, 2), 1);
    EXPECT_EQ(pixels[0], 5);
    EXPECT_EQ(pixels[dark * 3 - 1], 5);
    EXPECT_EQ(pixels[dark * 3], 250);
    EXPECT_EQ(pixels[count * 3 - 1], 250);
}

TEST(WuQuantizer, RefusesASizeOtherThanInitsAndASecondRun)
{
    std::vector<BYTE> pixels = Pixels({{1, 2, 3}, {200, 100, 50}});
    std::vector<BYTE> before = pixels;
    CWuQuantizer quantizer;
    ASSERT_TRUE(quantizer.Init(2, 1));
    // 1 by 2 has the same pixel count as 2 by 1, so the refusal must come from comparing the
    // dimensions. It does not use up the object, as the next correct call succeeds.
    EXPECT_EQ(quantizer.Quantize(pixels.data(), 1, 2, 4), 0);
    EXPECT_EQ(pixels, before);
    EXPECT_EQ(quantizer.Quantize(pixels.data(), 2, 1, 4), 1);
    EXPECT_EQ(quantizer.Quantize(pixels.data(), 2, 1, 4), 0);
}

}  // namespace wu_quantizer_test
