/*
 * Checks the filters' arithmetic by running them on whole pictures and comparing bytes. Most tests
 * go through Filtered, which works on a copy, so one source can serve many runs. Some expected
 * values are worked out by hand, some repeat the formula in the test, and the last two tests
 * compare digests. The random seed and the shared pool's thread count outlive a single run, so one
 * digest test reseeds before each filter and the other sets the thread count before each run.
 */
#include "effects/FilterFactory.h"
#include "platform/framework/Random.h"

#include "common/NoiseBytes.h"
#include "common/PinnedPictures.h"
#include "platform/framework/WorkerPool.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <utility>
#include <vector>

namespace filter_kernels_test {

std::vector<BYTE> Gradient16()
{
    std::vector<BYTE> pixels(16 * 16 * 4);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            BYTE* p = &pixels[(size_t(y) * 16 + x) * 4];
            p[0] = BYTE(x * 17);
            p[1] = BYTE(y * 17);
            p[2] = BYTE((x * 37 + y * 59) & 255);
            p[3] = 255;
        }
    return pixels;
}

// Returns a filtered copy of source. params holds pairs of parameter index and value; parameters
// not listed keep the filter's defaults.
std::vector<BYTE> Filtered(const std::vector<BYTE>& source, int width, int height, int index,
                           std::initializer_list<std::pair<int, int>> params = {})
{
    std::vector<BYTE> pixels = source;
    CFilterFactory f;
    f.SelectFilter(index);
    // Has to follow SelectFilter, which resets the parameters to their defaults and would drop
    // values set earlier.
    for (const auto& [i, v] : params) f.SetParam(i, v);
    f.SetImage(pixels.data(), width, height);
    f.Apply();
    return pixels;
}

struct Case {
    const char* what;
    int index;
    // The list only points at an array that lives as long as the brace-initialized Case it was
    // written in, so a copy of a Case must not outlive the original.
    std::initializer_list<std::pair<int, int>> params;
};


TEST(FilterKernels, NeutralSettingsKeepThePicture)
{
    const std::vector<BYTE> source = PhotoLikePicture(24, 12, 4);
    // Shift lists only its amounts, 0, 2 and 4: the mixes at 1, 3 and 5 are multiplied by an
    // amount of 0 and cannot show.
    const Case cases[] = {
        {"Balance 128", 2, {{0, 128}, {1, 128}, {2, 128}}},
        {"Saturation 128", 1, {{0, 128}}},
        {"Boost 0", 0, {{0, 0}}},
        {"Shift without amounts", 7, {{0, 0}, {2, 0}, {4, 0}}},
        {"Antialias 0", 5, {{0, 0}, {1, 0}, {2, 0}}},
        {"Sharpen 0", 4, {{0, 0}, {1, 0}, {2, 0}}},
        {"Quantize 0", 9, {{0, 0}, {1, 0}, {2, 0}}},
    };
    for (const Case& c : cases) EXPECT_EQ(Filtered(source, 24, 12, c.index, c.params), source) << c.what;
}

TEST(FilterKernels, EdgeSettings)
{
    const std::vector<BYTE> source = PhotoLikePicture(20, 10, 4);
    const std::vector<BYTE> quantized = Filtered(source, 20, 10, 9, {{0, 255}, {1, 255}, {2, 255}});
    const std::vector<BYTE> pop = Filtered(source, 20, 10, 17, {{1, 0}, {3, 0}, {5, 0}});
    const std::vector<BYTE> hard = Filtered(source, 20, 10, 26, {{0, 0}});
    for (size_t i = 0; i < source.size(); ++i) {
        if (i % 4 == 3) continue;
        // 0xC0 clears the low six bits: 200 becomes 192 and 63 becomes 0.
        ASSERT_EQ(quantized[i], source[i] & 0xC0) << "Quantize 255 keeps the top two bits";
        ASSERT_EQ(pop[i], 0) << "Pop Colors with range 0";
        ASSERT_EQ(hard[i], 0) << "Mosaic Hard of size 0 has one-pixel tiles, all grid";
    }
}

TEST(FilterKernels, SaturationKeepsPixelsWithTwoEqualChannels)
{
    std::vector<BYTE> pixels = {10, 10, 200, 255, 90, 90, 90, 255, 0, 255, 0, 255, 30, 60, 90, 255};
    const std::vector<BYTE> zero = Filtered(pixels, 4, 1, 1, {{0, 0}});
    const std::vector<BYTE> full = Filtered(pixels, 4, 1, 1, {{0, 255}});
    // The first 12 bytes are the three pixels with at least two equal channels; the fourth, 30,
    // 60, 90, has none and does change.
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.begin() + 12, zero.begin()));
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.begin() + 12, full.begin()));
    // The last pixel turns grey at 0: grey = (76 × 90 + 150 × 60 + 29 × 30) / 256 = 65.
    EXPECT_EQ(zero[12], 65);
    EXPECT_EQ(zero[13], 65);
    EXPECT_EQ(zero[14], 65);
    // At 255 its range 30..90 stretches by t = trunc(60 / 256 × 255 − 30) = 29 each way.
    EXPECT_EQ(full[12], 1);
    EXPECT_EQ(full[14], 119);
}

TEST(FilterKernels, WorkedNumbers)
{
    const std::vector<BYTE> pixel = {40, 100, 200, 255};
    // The parameters run red, green, blue, the bytes blue, green, red. Balance scales by value /
    // 128: red 200 × 64 / 128 = 100, green 100 × 255 / 128 = 199, blue 0.
    EXPECT_EQ(Filtered(pixel, 1, 1, 2, {{0, 64}, {1, 255}, {2, 0}}), (std::vector<BYTE>{0, 199, 100, 255}));
    // Solarize: sum 340 ≤ 3 × 200, so each channel gains 260 and clips.
    EXPECT_EQ(Filtered(pixel, 1, 1, 8, {{0, 200}, {1, 0}, {2, 0}}), (std::vector<BYTE>{40, 100, 255, 255}));
    // Colorize: grey = (76 × 200 + 150 × 100 + 29 × 40) / 256 = 122; 2 × 255 / 255 × 122, 0, 128 / 255 × 122.
    EXPECT_EQ(Filtered(pixel, 1, 1, 6, {{0, 255}, {1, 0}, {2, 64}}), (std::vector<BYTE>{61, 0, 244, 255}));
    // Shift red fully to green: (255 × 100 / 255) = 100.
    EXPECT_EQ(Filtered(pixel, 1, 1, 7, {{0, 255}, {1, 255}, {2, 0}, {4, 0}}),
              (std::vector<BYTE>{40, 100, 100, 255}));
    // 3 Colors: white up to grey 122.
    EXPECT_EQ(Filtered(pixel, 1, 1, 18, {{0, 122}, {1, 121}, {2, 255}}), (std::vector<BYTE>{255, 0, 255, 255}));
    // Melter folds: blue d = 318 − 0 → v = 318 with Effect 256, bit 8 set → 511 − 318.
    EXPECT_EQ(Filtered(pixel, 1, 1, 16, {{0, 256}, {1, 0}, {2, 0}, {3, 0}})[0], 193);
}

TEST(FilterKernels, ShiftByTableEqualsShiftAsWritten)
{
    const std::vector<BYTE> source = PhotoLikePicture(64, 16, 4);
    const std::vector<BYTE> out = Filtered(source, 64, 16, 7, {{0, 200}, {1, 17}, {2, 255}, {3, 0}, {4, 91}, {5, 254}});
    for (size_t i = 0; i < source.size(); i += 4) {
        const int b = source[i], g = source[i + 1], r = source[i + 2];
        // Each division truncates on its own, so the terms cannot be merged. For blue 40, green
        // 100, red 200 this is 43 + 200 × (6 + 37) / 255 = 43 + 33 = 76, where a single final
        // division would give 77.
        ASSERT_EQ(out[i + 2], (255 - 200) * r / 255 + 200 * (17 * g / 255 + (255 - 17) * b / 255) / 255);
        ASSERT_EQ(out[i + 1], (255 - 255) * g / 255 + 255 * (0 * r / 255 + (255 - 0) * b / 255) / 255);
        ASSERT_EQ(out[i], (255 - 91) * b / 255 + 91 * (254 * r / 255 + (255 - 254) * g / 255) / 255);
    }
    // Outside 0..255 the products are taken as written, clamped at the end.
    const std::vector<BYTE> pixel = {40, 100, 200, 255};
    // (255 - 300) × 200 / 255 + 300 × (255 × 100 / 255) / 255 = -35 + 117.
    EXPECT_EQ(Filtered(pixel, 1, 1, 7, {{0, 300}, {1, 255}, {2, 0}, {4, 0}})[2], 82);
}

TEST(FilterKernels, OceanicWrapsItsProductOnWidePictures)
{
    const int width = 3000, height = 40;
    std::vector<BYTE> source(size_t(width) * height * 4, 128);
    const std::vector<BYTE> out = Filtered(source, width, height, 22, {{0, 255}, {1, 128}, {2, 128}, {3, 128}, {4, 128}});
    // sx = trunc(2999 / 256 × 255 + 1) = 2988, sy = trunc(39 / 256 × 255 + 1) = 39; the product at the last
    // pixel passes 2^32 and the pattern follows its low 32 bits.
    const int64_t product = int64_t(2988) * 39 * 39 * 2999;
    // Guards the test itself: on a smaller picture the product would fit and no wrap would be
    // exercised.
    EXPECT_GT(product, int64_t(1) << 32);
    // The product 13,629,699,252 leaves 744,797,364, which is below 2^31, so at this size the step
    // to a negative value is not taken.
    int64_t low = product % (int64_t(1) << 32);
    if (low >= (int64_t(1) << 31)) low -= int64_t(1) << 32;
    // The halving comes after the wrap. Here low / 2 is 372,398,682, or 602 modulo the cosine's
    // period of 1024, so w = (511 - 435) × 255 / 1023 = 18 and the expected blue and red are 238.
    const int w = (511 + int(512 * std::cos(int(low / 2) * M_PI / 512))) * 255 / 1023;
    const BYTE* p = &out[(size_t(39) * width + 2999) * 4];
    EXPECT_EQ(p[0], std::clamp(256 - w, 0, 255));
    EXPECT_EQ(p[2], std::clamp(256 - w, 0, 255));
    // Row 0 multiplies by 0: w = (511 + 512) × 255 / 1023 = 255.
    EXPECT_EQ(out[0], 1);
}

TEST(FilterKernels, AgedPhotoOnTinyPicturesHasNoFade)
{
    // With 100 in every byte, one comparison covers colour and alpha alike.
    std::vector<BYTE> pixels(3 * 3 * 4, 100);
    CFilterFactory f;
    f.SelectFilter(12);
    f.SetParam(0, 0);
    f.SetParam(1, 0);
    f.SetParam(2, 0);
    f.SetImage(pixels.data(), 3, 3);
    EXPECT_EQ(f.Apply(), 1);
    for (size_t i = 0; i < pixels.size(); ++i) EXPECT_EQ(pixels[i], 100) << i;
}

// Every kernel on a 16 × 16 gradient at its defaults, pinned by digest.
TEST(FilterKernels, GoldenPictures)
{
    const std::vector<BYTE> source = Gradient16();
    // One digest per filter, in index order. A missing digest leaves a 0 at the end of the array,
    // which the comparison below reports; a surplus one does not compile.
    const uint64_t golden[CFilterFactory::kFilterCount] = {
#include "effects/FilterKernelsGolden.inc"
    };
    for (int index = 0; index < CFilterFactory::kFilterCount; ++index) {
        // Reseeded for each filter because Aged Photo draws random dust; with a single seed its
        // digest would depend on what earlier filters drew.
        VsSrand(1);
        EXPECT_EQ(Digest(Filtered(source, 16, 16, index)), golden[index]) << "filter " << index;
    }
}

// Saturation below, at and above its midpoint on noise (every channel order,
// equal channels, the extremes) and on a photo-like picture, at one thread
// and at eight: the bytes this build was checked with.
TEST(FilterKernels, SaturationPinnedAtOneAndEightThreads)
{
    const int width = 640, height = 480;
    const std::vector<BYTE> pictures[2] = {NoiseBytes(size_t(width) * height * 4, 5),
                                           PhotoLikePicture(width, height, 4)};
    const struct {
        int saturation;
        uint64_t digests[2];
    } cases[] = {
        {180, {13182323406395514217ull, 17880241046741734397ull}},
        {255, {9462616510094282357ull, 10959595105066219357ull}},
        {128, {2251798510385288169ull, 10164480446683056883ull}},
        {60, {2950631414750424483ull, 13203045824613353108ull}},
        {0, {7977772739864525200ull, 12303631278422204885ull}},
    };
    for (const auto& c : cases)
        for (int p = 0; p < 2; ++p)
            for (int threads : {1, 8}) {
                CWorkerPool::Shared().SetThreadCount(threads);
                // Both thread counts share one expected value, so splitting the work must not
                // change a byte.
                EXPECT_EQ(Digest(Filtered(pictures[p], width, height, 1, {{0, c.saturation}})), c.digests[p])
                    << "saturation " << c.saturation << " picture " << p << " threads " << threads;
            }
    // The pool is shared by the whole process, so the eight threads of the last round would
    // otherwise carry over into later tests.
    CWorkerPool::Shared().SetThreadCount(0);
}

}  // namespace filter_kernels_test
