/*
 * Checks colour reduction of packed three-byte pixels in place: what the return value and box
 * count say, which colour a box takes, and that results repeat exactly. Most tests build a picture
 * with Image or PhotoLike, let Quantize overwrite it, then compare against a copy taken beforehand
 * or against values worked out separately. Distinct counts the colours left, while GreyLightness
 * and GreyOfLightness give an independent path through lightness for the mean of greys. The pinned
 * pictures also set the thread count of a shared pool, and the last test sorts keys directly,
 * without a quantiser.
 */
#include "engine/imaging/MyQuantize.h"
#include "engine/imaging/MyQuantizeMath.h"

#include "common/PinnedPictures.h"
#include "platform/framework/WorkerPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <set>
#include <vector>

namespace my_quantize_test {

using torvane::CMyQuantize;

using Rgb = std::array<BYTE, 3>;

// Lays the colours out as runs in the order given, so a test can tell a pixel's original colour
// from its index alone.
std::vector<BYTE> Image(const std::vector<std::pair<Rgb, int>>& colours)
{
    std::vector<BYTE> rgb;
    for (const auto& [colour, count] : colours)
        for (int i = 0; i < count; ++i)
            rgb.insert(rgb.end(), colour.begin(), colour.end());
    return rgb;
}

// Packs each pixel into one integer, first byte lowest, so that a set can count colours. Testing i
// + 2 against the size keeps an empty buffer and an incomplete last pixel out of the loop.
std::set<uint32_t> Distinct(const std::vector<BYTE>& rgb)
{
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        colours.insert(rgb[i] | rgb[i + 1] << 8 | rgb[i + 2] << 16);
    return colours;
}

// A smooth picture with texture: many distinct colours in a few families.
std::vector<BYTE> PhotoLike(int width, int height, unsigned seed)
{
    std::mt19937 generator(seed);
    std::normal_distribution<double> noise(0.0, 6.0);
    std::vector<BYTE> rgb(size_t(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double sky = double(y) / height;
            const double base[3] = {60 + 150 * sky + 40 * std::sin(x * 0.05), 90 + 100 * sky,
                                    200 - 120 * sky + 30 * std::cos(y * 0.07)};
            for (int c = 0; c < 3; ++c) {
                const double v = base[c] + noise(generator);
                // The noise can push a value below 0 or above 255, so it is clamped before
                // rounding; otherwise the conversion to BYTE would wrap and put stray colours into
                // the smooth picture.
                rgb[(size_t(y) * width + x) * 3 + c] = BYTE(std::lround(std::fmin(255.0, std::fmax(0.0, v))));
            }
        }
    return rgb;
}

// Grey byte g in L* (the quantiser's white is the colour of equal bytes 255).
double GreyLightness(double g)
{
    // The byte is taken as linear luminance, with no gamma removed.
    const double y = g / 255.0;
    return y > 0.008856 ? 116.0 * std::cbrt(y) - 16.0 : 903.0 * y;
}

// Inverse of GreyLightness. The switch point is the same one seen from the other side: 903 *
// 0.008856 = 7.996968.
double GreyOfLightness(double l)
{
    return 255.0 * (l > 7.996968 ? std::pow((l + 16.0) / 116.0, 3.0) : l / 903.0);
}


TEST(EngineMyQuantize, ImagesWithoutMoreColoursThanAskedStayUnchanged)
{
    struct Case {
        int distinct, asked;
    };
    // The cases {2, 1} and {1, 0} ask for fewer than two colours, yet the picture still stays as
    // it is because such a request counts as two. {256, 256} sits exactly on the boundary, where
    // the number of colours equals the number asked.
    for (Case c : {Case{2, 2}, Case{2, 1}, Case{1, 0}, Case{16, 16}, Case{256, 256}, Case{100, 256}}) {
        std::vector<std::pair<Rgb, int>> colours;
        // The first byte is i itself, so the colours differ for up to 256 of them even though i *
        // 7 wraps. The repeat counts run 1, 2, 3, so pixel count and colour count are not the same
        // number.
        for (int i = 0; i < c.distinct; ++i)
            colours.push_back({Rgb{BYTE(i), BYTE(255 - i), BYTE(i * 7)}, 1 + i % 3});
        std::vector<BYTE> rgb = Image(colours);
        const std::vector<BYTE> before = rgb;
        CMyQuantize quantizer;
        EXPECT_EQ(quantizer.Quantize(rgb.data(), int(rgb.size() / 3), 1, c.asked), 0) << c.distinct;
        EXPECT_EQ(rgb, before) << c.distinct;
        EXPECT_EQ(quantizer.GetBoxCount(), 0);
    }
    CMyQuantize quantizer;
    // Null pixels and a zero width both give 0, the same answer as a picture that needed no
    // change.
    EXPECT_EQ(quantizer.Quantize(nullptr, 4, 4, 2), 0);
    std::vector<BYTE> one(3, 9);
    EXPECT_EQ(quantizer.Quantize(one.data(), 0, 1, 2), 0);
}

TEST(EngineMyQuantize, ACountBelowTwoActsAsTwo)
{
    // Three colours are one more than two, so the reduction has to run; the 15 pixels are passed
    // as 5 by 3.
    std::vector<BYTE> rgb = Image({{{10, 10, 10}, 5}, {{12, 12, 12}, 5}, {{250, 30, 30}, 5}});
    std::vector<BYTE> asTwo = rgb;
    CMyQuantize quantizer;
    EXPECT_EQ(quantizer.Quantize(rgb.data(), 5, 3, 1), 1);
    EXPECT_EQ(quantizer.GetBoxCount(), 2);
    EXPECT_EQ(quantizer.Quantize(asTwo.data(), 5, 3, 2), 1);
    EXPECT_EQ(rgb, asTwo);
}

// Two dark greys share a box and take the byte colour of their weighted mean;
// the far red keeps a box of its own.
TEST(EngineMyQuantize, ColoursOfOneBoxTakeTheirWeightedMean)
{
    std::vector<BYTE> rgb = Image({{{60, 60, 60}, 3}, {{80, 80, 80}, 1}, {{250, 20, 20}, 4}});
    CMyQuantize quantizer;
    ASSERT_EQ(quantizer.Quantize(rgb.data(), 4, 2, 2), 1);
    EXPECT_EQ(Distinct(rgb).size(), 2u);
    // The mean is taken in lightness, not in bytes. Greys 60 and 80 have L* of about 55.6 and
    // 62.8, weighted 3 to 1 that is 57.4, which goes back to a grey of about 64.6.
    const double mean = (3 * GreyLightness(60) + GreyLightness(80)) / 4;
    const double grey = GreyOfLightness(mean);
    for (int i = 0; i < 4; ++i) {
        const BYTE* p = &rgb[i * 3];
        EXPECT_EQ(p[0], rgb[0]) << i;
        EXPECT_NEAR(p[0], grey, 1.0) << i;
        EXPECT_NEAR(p[1], grey, 1.0) << i;
        EXPECT_NEAR(p[2], grey, 1.0) << i;
    }
    for (int i = 4; i < 8; ++i) {
        EXPECT_NEAR(rgb[i * 3], 250, 1) << i;
        EXPECT_NEAR(rgb[i * 3 + 1], 20, 1) << i;
        EXPECT_NEAR(rgb[i * 3 + 2], 20, 1) << i;
    }
}

// Colours at the edge of the gamut come back from L*u*v* near the edge, never
// wrapped around to the other end of the byte range.
TEST(EngineMyQuantize, GamutEdgeColoursAreClampedNotWrapped)
{
    // The eight corners come first, 6 pixels each, and {1, 1, 1} is last at pixel 48, so the loop
    // below can stop after 48 pixels and leave out the one that is allowed to move.
    std::vector<BYTE> rgb = Image({{{255, 0, 0}, 6}, {{0, 0, 255}, 6}, {{0, 255, 0}, 6}, {{255, 255, 255}, 6},
                                   {{0, 0, 0}, 6}, {{255, 255, 0}, 6}, {{0, 255, 255}, 6}, {{255, 0, 255}, 6},
                                   {{1, 1, 1}, 1}});
    const std::vector<BYTE> before = rgb;
    CMyQuantize quantizer;
    ASSERT_EQ(quantizer.Quantize(rgb.data(), int(rgb.size() / 3), 1, 8), 1);
    // Every corner of the cube (6 pixels each) has a box of its own; the one
    // extra colour joins black.
    for (size_t i = 0; i < 48 * 3; ++i)
        ASSERT_NEAR(rgb[i], before[i], 2) << i;
}

TEST(EngineMyQuantize, ManyColoursEndInExactlyTheAskedNumberOfBoxes)
{
    const int width = 80, height = 48;
    const std::vector<BYTE> original = PhotoLike(width, height, 7);
    ASSERT_GT(Distinct(original).size(), 1000u);
    // Starts above any possible error so that the first count passes; after that each larger count
    // must give a smaller squared error than the one before.
    double previousError = 1e300;
    for (int asked : {2, 7, 64, 256}) {
        std::vector<BYTE> rgb = original;
        CMyQuantize quantizer;
        ASSERT_EQ(quantizer.Quantize(rgb.data(), width, height, asked), 1);
        EXPECT_EQ(quantizer.GetBoxCount(), asked);
        const size_t distinct = Distinct(rgb).size();
        EXPECT_LE(distinct, size_t(asked));
        // Two boxes may round to the same byte colour, so fewer distinct colours than boxes is
        // allowed, down to three quarters: 192 for 256, and 5 for 7 in integer division.
        EXPECT_GE(distinct, size_t(asked) * 3 / 4);
        double error = 0;
        for (size_t i = 0; i < rgb.size(); ++i)
            error += (double(rgb[i]) - original[i]) * (double(rgb[i]) - original[i]);
        EXPECT_LT(error, previousError) << asked;
        previousError = error;

        if (asked == 7) { // the same picture gives the same result
            std::vector<BYTE> again = original;
            CMyQuantize().Quantize(again.data(), width, height, asked);
            EXPECT_EQ(again, rgb);
        }
    }
    // 256 colours of a smooth picture: within a few levels per channel on average.
    EXPECT_LT(std::sqrt(previousError / original.size()), 6.0);
}

// The palette and the mapping of photo-like and screen-like pictures, pinned
// byte for byte, on one pool thread and on eight.
TEST(EngineMyQuantize, PinnedPicturesComeOutTheSameOnOneThreadAndOnEight)
{
    struct Case {
        bool photo;
        int width, height, colours;
        uint64_t digest;
    } cases[] = {
        {true, 320, 240, 256, 0x34db0fee445bf103ull},
        {true, 333, 197, 17, 0x07b5d09738357d92ull},
        {false, 320, 240, 8, 0xb6d6351034082b73ull},
        {true, 640, 480, 255, 0x56e9f3621a94ed79ull},
    };
    for (int threads : {1, 8}) {
        // The digests do not depend on the thread count, so work split across the pool must be
        // combined in a way that does not vary with scheduling.
        CWorkerPool::Shared().SetThreadCount(threads);
        for (const Case& c : cases) {
            std::vector<BYTE> rgb =
                c.photo ? PhotoLikePicture(c.width, c.height, 3) : ScreenLikePicture(c.width, c.height, 3);
            CMyQuantize quantizer;
            ASSERT_EQ(quantizer.Quantize(rgb.data(), c.width, c.height, c.colours), 1);
            EXPECT_EQ(Digest(rgb), c.digest) << c.width << " " << c.colours << " on " << threads;
        }
    }
    // The pool is shared by the whole process, so the count of eight must not stay set for tests
    // that run later.
    CWorkerPool::Shared().SetThreadCount(0);
}

// The radix sort of projections leaves what a stable sort leaves, and says
// true exactly when no two projections are equal (or unordered).
TEST(EngineMyQuantize, RadixSortOfProjections)
{
    // The index records where a key started, which makes the order after sorting comparable even
    // though the projections themselves are not checked.
    struct Key {
        double projection;
        int index;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::mt19937 random(5);
    std::uniform_real_distribution<double> spread(-1e3, 1e3);
    std::vector<double> wide(5000), narrow(5000);
    for (size_t i = 0; i < wide.size(); ++i) {
        wide[i] = spread(random);
        // Odd entries lie above 40 and even ones below, by at most about 5e-6, so the values are
        // distinct but arrive unsorted and differ only in their low bits.
        narrow[i] = 40.0 + i * 1e-9 * (i % 2 ? 1 : -1); // one exponent: most passes skipped
    }
    std::vector<double> repeated = wide;
    repeated[4000] = repeated[17];
    const struct {
        const char* name;
        std::vector<double> values;
        bool strict;
    } cases[] = {
        {"wide", wide, true},
        {"narrow", narrow, true},
        {"one equal pair", repeated, false},
        {"signed zeros", {1.0, -0.0, 0.0, -2.5, 3e-300, -3e-300}, false},
        {"not a number", {1.0, nan, 0.5}, false},
        {"negatives", {-1.0, -1e10, -0.5, -1e-10, 2.0}, true},
        {"one", {7.0}, true},
        {"none", {}, true},
    };
    for (const auto& c : cases) {
        std::vector<Key> keys, scratch;
        for (size_t i = 0; i < c.values.size(); ++i)
            keys.push_back(Key{c.values[i], int(i)});
        // Signed zeros compare equal although their bits differ, and a NaN compares with nothing;
        // both must give false. The order of the keys is checked only after a true result.
        EXPECT_EQ(torvane::quantize::RadixSortStrictlyIncreasing(keys, scratch), c.strict) << c.name;
        if (!c.strict)
            continue;
        std::vector<Key> expected;
        for (size_t i = 0; i < c.values.size(); ++i)
            expected.push_back(Key{c.values[i], int(i)});
        // A NaN would break the ordering std::stable_sort requires, but those cases have already
        // been skipped.
        std::stable_sort(expected.begin(), expected.end(),
                         [](const Key& a, const Key& b) { return a.projection < b.projection; });
        ASSERT_EQ(keys.size(), expected.size());
        for (size_t i = 0; i < keys.size(); ++i)
            EXPECT_EQ(keys[i].index, expected[i].index) << c.name << " at " << i;
    }
}

}  // namespace my_quantize_test
