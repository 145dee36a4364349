/*
 * Pins the cubic B-spline resize: its weights, the border where it falls back to the nearest
 * pixel, its rounding down and its treatment of tiny sizes. Resized runs a picture through a fresh
 * resizer, and RandomBytes supplies repeatable noise, so a shifted pixel or swapped channel shows
 * as a mismatch. Target column x stands for source position x * source width / target width, rows
 * likewise, and the expected values are worked out from that.
 */
#include "raster/ResizeBiCubic.h"

#include <gtest/gtest.h>

#include <vector>

namespace resize_bi_cubic_test {

std::vector<BYTE> RandomBytes(size_t bytes, unsigned seed)
{
    std::vector<BYTE> image(bytes);
    for (BYTE& b : image)
        b = static_cast<BYTE>((seed = seed * 1103515245u + 12345u) >> 16);
    return image;
}

std::vector<BYTE> Resized(const std::vector<BYTE>& source, UINT sw, UINT sh, int tw, int th, int bytesPerPixel)
{
    CResizeBiCubic resizer;
    // Resize has no argument for the pixel size, so it must be set before the call.
    resizer.SetBytesPerPixel(bytesPerPixel);
    std::vector<BYTE> target(size_t(tw) * th * bytesPerPixel, 0);
    resizer.Resize(source.data(), sw, sh, target.data(), tw, th);
    return target;
}

TEST(ResizeBiCubic, SameSizeIsAnExactCopy)
{
    const auto source = RandomBytes(9 * 7 * 4, 5);
    EXPECT_EQ(Resized(source, 9, 7, 9, 7, 4), source);
}

TEST(ResizeBiCubic, WeightsOfTheWorkedPositions)
{
    float w[4];
    CResizeBiCubic::Weights(0.0f, w);
    EXPECT_FLOAT_EQ(w[0], 1.0f / 6);
    EXPECT_FLOAT_EQ(w[1], 2.0f / 3);
    EXPECT_FLOAT_EQ(w[2], 1.0f / 6);
    EXPECT_FLOAT_EQ(w[3], 0.0f);
    // Halfway between two samples the weights are symmetric, and (1 + 23 + 23 + 1) / 48 = 1, so
    // flat areas keep their value.
    CResizeBiCubic::Weights(0.5f, w);
    EXPECT_FLOAT_EQ(w[0], 1.0f / 48);
    EXPECT_FLOAT_EQ(w[1], 23.0f / 48);
    EXPECT_FLOAT_EQ(w[2], 23.0f / 48);
    EXPECT_FLOAT_EQ(w[3], 1.0f / 48);
}

// Positions within one sample of the left or top edge, or two of the right or
// bottom edge, take the nearest source pixel at the truncated position.
TEST(ResizeBiCubic, EdgesTakeTheNearestPixel)
{
    const UINT sw = 8, sh = 6;
    const int tw = 16, th = 15;
    const auto source = RandomBytes(sw * sh * 3, 9);
    const auto target = Resized(source, sw, sh, tw, th, 3);
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) {
            const float fx = float(x * sw) / tw, fy = float(y * sh) / th;
            // Here fx is x / 2 and fy is 0.4 * y, so columns 2 to 11 of rows 3 to 9 are
            // interpolated and skipped. Column 13 sits at 6.5, past the limit of 6, and must equal
            // source column 6.
            if (fx >= 1 && fx < sw - 2 && fy >= 1 && fy < sh - 2)
                continue;
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(target[(y * tw + x) * 3 + c], source[(int(fy) * sw + int(fx)) * 3 + c]) << x << "," << y;
        }
}

TEST(ResizeBiCubic, SourcesBelowFourPixelsAreNearestNeighbourOnly)
{
    const auto source = RandomBytes(3 * 3 * 3, 2);
    const auto target = Resized(source, 3, 3, 7, 5, 3);
    // Integer division gives the truncated position: target column 5 of 7 reads source column 5 *
    // 3 / 7 = 2.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(target[(y * 7 + x) * 3 + c], source[((y * 3 / 5) * 3 + x * 3 / 7) * 3 + c]);
}

// A single bright column of 24 enlarged twice: the half positions weigh it
// 23/48 (11.5, floored to 11) or 1/48 (0.5, floored to 0); the whole
// positions 2/3 and 1/6.
TEST(ResizeBiCubic, BrightColumnIsSmoothedAndFloored)
{
    const UINT sw = 10, sh = 8;
    std::vector<BYTE> source(sw * sh * 4, 0);
    for (UINT y = 0; y < sh; ++y)
        for (int c = 0; c < 4; ++c)
            source[(y * sw + 4) * 4 + c] = 24;
    const auto target = Resized(source, sw, sh, 20, 16, 4);
    // Target row 6 is source row 3, far enough from the top and bottom to be interpolated.
    const BYTE* row = &target[(6 * 20) * 4];
    // Pairs of target column and expected value. Column 7 lies at 3.5, right beside the bright
    // column 4; column 5 lies at 2.5, where column 4 is the outermost of the four samples.
    const int expectedOdd[] = {5, 0, 7, 11, 9, 11, 11, 0};
    for (int i = 0; i < 8; i += 2)
        EXPECT_EQ(row[expectedOdd[i] * 4 + 3], expectedOdd[i + 1]) << "x " << expectedOdd[i];
    // The exact sums are 16 and 4, but flooring a float that falls just short gives 15 or 3, hence
    // the tolerance.
    EXPECT_NEAR(row[8 * 4], 16, 1);
    EXPECT_NEAR(row[6 * 4], 4, 1);
    EXPECT_NEAR(row[10 * 4], 4, 1);
    EXPECT_EQ(row[12 * 4], 0);
}

// Resize works from widened rows; the per-pixel step reads the bytes. Both
// must give the same pixels.
TEST(ResizeBiCubic, PerPixelStepMatchesResize)
{
    const UINT sw = 9, sh = 7;
    const int tw = 17, th = 12;
    for (int bytesPerPixel : {3, 4}) {
        const auto source = RandomBytes(sw * sh * bytesPerPixel, 4);
        CResizeBiCubic resizer;
        resizer.SetBytesPerPixel(bytesPerPixel);
        std::vector<BYTE> whole(size_t(tw) * th * bytesPerPixel), single(whole.size());
        resizer.Resize(source.data(), sw, sh, whole.data(), tw, th);
        // ResamplePixel takes the source position from its caller, so the loop passes the same
        // scaled x and y that Resize stands for.
        for (int y = 0; y < th; ++y)
            for (int x = 0; x < tw; ++x)
                resizer.ResamplePixel(single.data(), x, y, tw, source.data(), float(x * sw) / tw, float(y * sh) / th, sw);
        EXPECT_EQ(single, whole) << bytesPerPixel;
    }
}

TEST(ResizeBiCubic, TargetBelowOnePixelIsLeftUntouched)
{
    const auto source = RandomBytes(5 * 5 * 3, 1);
    std::vector<BYTE> target(16, 99);
    // A width of 0 must return before any write; the bytes of 99 would show one.
    CResizeBiCubic().Resize(source.data(), 5, 5, target.data(), 0, 4);
    EXPECT_EQ(target, std::vector<BYTE>(16, 99));
}

}  // namespace resize_bi_cubic_test
