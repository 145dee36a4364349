// The wavelet denoise: what it refuses, what it leaves alone, a case worked by
// hand, a reconstruction that must give the picture back when nothing is
// thresholded, and pictures shorter than the deepest hole.

#include "raster/HatTransform.h"
#include "raster/WaveletDenoise.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace wavelet_denoise_test {

std::vector<BYTE> Noise(int width, int height, int step, unsigned seed)
{
    std::vector<BYTE> p(size_t(width) * height * step);
    for (BYTE& b : p) {
        seed = seed * 1103515245u + 12345u;
        b = BYTE(seed >> 16);
    }
    return p;
}

TEST(WaveletDenoise, RefusesWhatItCannotDoAndKeepsUniformPictures)
{
    std::vector<BYTE> p = Noise(7, 5, 4, 1);
    const std::vector<BYTE> before = p;
    EXPECT_EQ(WaveletDenoise(p.data(), 7, 5, 0, 4), 0);
    EXPECT_EQ(WaveletDenoise(p.data(), 7, 5, -3, 4), 0);
    EXPECT_EQ(WaveletDenoise(p.data(), 0, 5, 100, 4), 0);
    EXPECT_EQ(p, before);

    for (BYTE value : {0, 1, 100, 255}) {
        std::vector<BYTE> flat(size_t(40) * 30 * 3, value);
        EXPECT_EQ(WaveletDenoise(flat.data(), 40, 30, 100, 3), 1);
        EXPECT_EQ(flat, std::vector<BYTE>(flat.size(), value)) << int(value);
    }
}

TEST(WaveletDenoise, AHugeThresholdLeavesTheDeepestMeanOfTheRoots)
{
    // Two pixels: every level's smoothing gives both the mean of the roots
    // (256 x 2 and 256 x 4 -> 1536), every detail is thresholded away, so each
    // becomes 1536^2 / 65536 = 36. The fourth byte is not a channel.
    std::vector<BYTE> p = {16, 16, 64, 7, 64, 64, 16, 9};
    EXPECT_EQ(WaveletDenoise(p.data(), 2, 1, 1e9, 4), 1);
    EXPECT_EQ(p, (std::vector<BYTE>{36, 36, 36, 7, 36, 36, 36, 9}));
}

TEST(WaveletDenoise, WithoutThresholdingThePictureComesBack)
{
    // The levels telescope: image plus last low pass is the original root.
    struct Size {
        int width, height;
    };
    for (Size s : {Size{64, 48}, Size{5, 40}, Size{40, 5}, Size{1, 33}, Size{3, 2}}) {
        std::vector<BYTE> p = Noise(s.width, s.height, 3, 7);
        const std::vector<BYTE> before = p;
        ASSERT_EQ(WaveletDenoise(p.data(), s.width, s.height, 1e-4, 3), 1);
        for (size_t i = 0; i < p.size(); ++i)
            ASSERT_LE(std::abs(int(p[i]) - int(before[i])), 1) << s.width << "x" << s.height << " at " << i;
    }
}

TEST(WaveletDenoise, SmoothsNoiseTowardsItsMean)
{
    std::vector<BYTE> p = Noise(32, 32, 3, 3);
    auto spread = [](const std::vector<BYTE>& v) {
        long long sum = 0, sq = 0;
        for (BYTE b : v) sum += b, sq += b * b;
        const double n = double(v.size());
        return sq / n - (sum / n) * (sum / n);
    };
    const double before = spread(p);
    ASSERT_EQ(WaveletDenoise(p.data(), 32, 32, 2000, 3), 1);
    EXPECT_LT(spread(p), before / 2);
}

TEST(HatTransform, MirrorsAtBothEndsAndFoldsHolesLongerThanTheLine)
{
    const float base[5] = {1, 2, 3, 4, 5};
    float temp[5];
    HatTransform(temp, base, 1, 5, 1);
    // 2 x value + neighbours, mirrored: index -1 reads 1, index 5 reads 3.
    EXPECT_EQ(std::vector<float>(temp, temp + 5), (std::vector<float>{2 + 2 + 2, 4 + 1 + 3, 6 + 2 + 4, 8 + 3 + 5, 10 + 4 + 4}));
    // A hole of 8 on 5 values folds back inside: 0 +- 8 -> index 0, 1 + 8 = 9 -> 1, ...
    HatTransform(temp, base, 1, 5, 8);
    for (int i = 0; i < 5; ++i)
        EXPECT_GE(temp[i], 4.0f) << i;
    const float strided[6] = {1, 100, 2, 100, 3, 100};
    float column[3];
    HatTransform(column, strided, 2, 3, 1);
    EXPECT_EQ(std::vector<float>(column, column + 3), (std::vector<float>{2 + 2 + 2, 4 + 1 + 3, 6 + 2 + 2}));
}

}  // namespace wavelet_denoise_test
