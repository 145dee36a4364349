/*
 * Checks the CLUTfunc lookup tables and the pixel operations built on them. Setters fill tables
 * with curves, appliers send pixel bytes through them, and the histogram methods use the same
 * tables for counts, so what GetTable returns depends on the last call that filled them. RGB24
 * buffers hold red first and BGRA buffers blue first, with a fourth byte that the colour
 * operations leave alone. Expected values are small enough to work out by hand, except in the last
 * test, which compares whole pictures between one pool thread and eight.
 */
#include "raster/LUTfunc.h"

#include "common/PinnedPictures.h"
#include "platform/framework/WorkerPool.h"

#include <gtest/gtest.h>

#include <vector>

namespace lu_tfunc_test {

// Every byte value in turn, `bytes` to a pixel.
std::vector<BYTE> Ramp(int pixels, int bytes)
{
    std::vector<BYTE> out(static_cast<size_t>(pixels) * bytes);
    // Since 7 is odd, each full block of 256 bytes contains all 256 values. Adding i / 256 shifts
    // every block by one, so that neighbouring blocks differ.
    for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<BYTE>(i * 7 + i / 256);
    return out;
}

TEST(LUTfunc, NewTablesMapEveryByteToItself)
{
    const CLUTfunc lut;
    const std::vector<BYTE> rgb = Ramp(300, 3), bgra = Ramp(300, 4);
    std::vector<BYTE> a = rgb, b = rgb, c = bgra, d = bgra;
    // The same 300 pixels are passed once as a single row and once as 20 x 15 or 15 x 20, so the
    // result must not depend on the shape.
    lut.ApplyToRGB24(a.data(), 300, 1);
    lut.ApplyChannelsToRGB24(b.data(), 20, 15);
    lut.ApplyToBGRA(c.data(), 300, 1);
    lut.ApplyChannelsToBGRA(d.data(), 15, 20);
    EXPECT_EQ(a, rgb);
    EXPECT_EQ(b, rgb);
    EXPECT_EQ(c, bgra);
    EXPECT_EQ(d, bgra);
    // Null buffers and empty sizes are ignored.
    lut.ApplyToRGB24(nullptr, 5, 5);
    lut.ApplyChannelsToBGRA(a.data(), 5, 0);
}

TEST(LUTfunc, LevelsCurves)
{
    struct Case {
        int inLow, inHigh, outLow, outHigh;
        double gamma;
        int index, expected;
    };
    // A gamma of 0 means a straight line. Equal input bounds make a step: up to 10 gives 0, 11
    // gives 255. Swapped outputs invert: 200 becomes 55. With bounds 50 and 200, level 125 gives
    // 75 / 150 x 255 = 127.5, rounded to 128. Gamma 2 works as a square root: 255 x sqrt(64 / 255)
    // = 127.7, also 128.
    const Case cases[] = {
        {0, 255, 0, 255, 0, 0, 0},    {0, 255, 0, 255, 0, 77, 77},    {0, 255, 0, 255, 0, 255, 255},
        {10, 10, 0, 255, 0, 9, 0},    {10, 10, 0, 255, 0, 10, 0},     {10, 10, 0, 255, 0, 11, 255},
        {10, 10, 0, 255, 0, 255, 255}, {0, 255, 255, 0, 0, 0, 255},   {0, 255, 255, 0, 0, 200, 55},
        {0, 255, 0, 255, 2.0, 64, 128}, {50, 200, 0, 255, 0, 125, 128}, {50, 200, 0, 255, 0, 30, 0},
        {0, 255, 0, 255, -1.0, 0, 255}, // 0 to a negative power: limited, not undefined
    };
    for (const Case& c : cases) {
        CLUTfunc lut;
        lut.SetLevels(c.inLow, c.inHigh, c.outLow, c.outHigh, c.gamma);
        EXPECT_EQ(lut.GetTable(0)[c.index], c.expected)
            << c.inLow << "," << c.inHigh << "," << c.outLow << "," << c.outHigh << " g" << c.gamma << " [" << c.index << "]";
    }
    // Each setter changes its own table only: table 0 still maps 200 to itself while table 1
    // inverts and table 2 has the gamma.
    CLUTfunc lut;
    lut.SetLevelsTable1(0, 255, 255, 0, 0);
    lut.SetLevelsTable2(0, 255, 0, 255, 2.0);
    EXPECT_EQ(lut.GetTable(0)[200], 200);
    EXPECT_EQ(lut.GetTable(1)[200], 55);
    EXPECT_EQ(lut.GetTable(2)[64], 128);
}

TEST(LUTfunc, GammaAndBrightnessContrastCurves)
{
    CLUTfunc lut;
    lut.SetGamma(1, 1, 1);
    for (int t = 0; t < 3; ++t)
        for (int i = 0; i < 256; ++i) ASSERT_EQ(lut.GetTable(t)[i], i);
    // Above 1 the curve bends from the top, below 1 from the bottom.
    lut.SetGamma(2, 0.5, 1);
    // This agrees with 255 - 255 x (127 / 255)^2 = 191.7. For 0.5 the mirrored form, 255 x (128 /
    // 255)^2 = 64.3, gives 64.
    EXPECT_EQ(lut.GetTable(0)[128], 192);
    EXPECT_EQ(lut.GetTable(1)[128], 64);
    EXPECT_EQ(lut.GetTable(2)[128], 128);

    lut.SetBrightnessContrast(0, 0);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(lut.GetTable(0)[i], i);
    // The lowest contrast flattens the whole curve to the middle level, 128.
    lut.SetBrightnessContrast(0, -127);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(lut.GetTable(0)[i], 128);
    // Full brightness lifts even black to 255, and the opposite extreme pulls white down to 0.
    lut.SetBrightnessContrast(255, 0);
    EXPECT_EQ(lut.GetTable(0)[0], 255);
    lut.SetBrightnessContrast(-255, 0);
    EXPECT_EQ(lut.GetTable(0)[255], 0);
    // Full contrast: a step at the middle.
    lut.SetBrightnessContrast(0, 127);
    EXPECT_EQ(lut.GetTable(0)[60], 0);
    EXPECT_EQ(lut.GetTable(0)[200], 255);
}

TEST(LUTfunc, EachApplierUsesItsTablePerChannel)
{
    CLUTfunc lut;
    // Equal output bounds make a table constant, so the byte written names the table it came from,
    // whatever the input was.
    lut.SetLevels(0, 255, 10, 10, 0);
    lut.SetLevelsTable1(0, 255, 20, 20, 0);
    lut.SetLevelsTable2(0, 255, 30, 30, 0);
    std::vector<BYTE> rgb = {1, 2, 3}, bgra = {1, 2, 3, 99};
    lut.ApplyChannelsToRGB24(rgb.data(), 1, 1);
    EXPECT_EQ(rgb, (std::vector<BYTE>{10, 20, 30}));
    // Table 0 belongs to red, which is byte 2 in this layout, so the order is reversed compared
    // with RGB24. The fourth byte keeps its 99.
    lut.ApplyChannelsToBGRA(bgra.data(), 1, 1);
    EXPECT_EQ(bgra, (std::vector<BYTE>{30, 20, 10, 99}));
    // The form without Channels sends all three colours through table 0.
    lut.ApplyToBGRA(bgra.data(), 1, 1);
    EXPECT_EQ(bgra, (std::vector<BYTE>{10, 10, 10, 99}));
    rgb = {1, 2, 3};
    lut.ApplyToRGB24(rgb.data(), 1, 1);
    EXPECT_EQ(rgb, (std::vector<BYTE>{10, 10, 10}));
}

TEST(LUTfunc, HistogramsCountPerByteAndLargest)
{
    const std::vector<BYTE> bgra = {5, 9, 7, 0, 5, 1, 2, 0, 200, 1, 2, 0};
    CLUTfunc lut;
    // Tables 0 to 2 count by byte position, and table 3 counts the largest colour byte of each
    // pixel: 9, 5 and 200 here. The fourth bytes are all 0, yet table 3 has no 0, so they are left
    // out.
    lut.HistogramBGRA(bgra.data(), 3, 1);
    EXPECT_EQ(lut.GetTable(0)[5], 2);
    EXPECT_EQ(lut.GetTable(1)[1], 2);
    EXPECT_EQ(lut.GetTable(2)[2], 2);
    EXPECT_EQ(lut.GetTable(3)[9], 1);
    EXPECT_EQ(lut.GetTable(3)[5], 1);
    EXPECT_EQ(lut.GetTable(3)[200], 1);
    EXPECT_EQ(lut.GetTable(3)[0], 0);
    EXPECT_EQ(lut.GetTableMax(0), 2);
    EXPECT_EQ(lut.GetTableMax(3), 1);
    // There is no table 4; the answer for such an index is 0.
    EXPECT_EQ(lut.GetTableMax(4), 0);

    const std::vector<BYTE> rgb = {4, 4, 8, 4, 0, 0};
    // Counting starts afresh on each call: level 5 had two entries in table 0 and must now have
    // none.
    lut.HistogramRGB24(rgb.data(), 2, 1);
    EXPECT_EQ(lut.GetTable(0)[4], 2);
    EXPECT_EQ(lut.GetTable(3)[8], 1);
    EXPECT_EQ(lut.GetTable(3)[4], 1);
    EXPECT_EQ(lut.GetTable(0)[5], 0);
}

TEST(LUTfunc, AutoLevelsStretchEachChannel)
{
    // Blue spans 50..200 evenly; green and red are flat at 100.
    std::vector<BYTE> bgra;
    for (int b = 50; b <= 200; ++b) bgra.insert(bgra.end(), {BYTE(b), 100, 100, 33});
    CLUTfunc lut;
    // Blue is stretched from 50..200 to the full range: pixel 75 has level 125, and 75 / 150 x 255
    // = 127.5 becomes 128.
    lut.AutoLevels(bgra.data(), 151, 1, 0);
    EXPECT_EQ(bgra[0], 0);
    EXPECT_EQ(bgra[75 * 4], 128);
    EXPECT_EQ(bgra[150 * 4], 255);
    EXPECT_EQ(bgra[3], 33);
    EXPECT_EQ(bgra[1], 0); // a flat channel is its own threshold: level 100 maps to 0

    // A gamma adds the colour boost; a full grey ramp keeps the levels as they are.
    std::vector<BYTE> boosted;
    // The ramp already reaches both 0 and 255 in each colour, so stretching changes nothing and
    // the added last pixel shows the boost alone.
    for (int v = 0; v < 256; ++v) boosted.insert(boosted.end(), {BYTE(v), BYTE(v), BYTE(v), 0});
    boosted.insert(boosted.end(), {100, 50, 200, 44});
    lut.AutoLevels(boosted.data(), 257, 1, 1.0);
    // The mean of 100, 50 and 200 is 116.67. Widening each distance from it by 1.32 gives 94.67,
    // 28.67 and 226.67, which are cut to these values.
    EXPECT_EQ(std::vector<BYTE>(boosted.end() - 4, boosted.end()), (std::vector<BYTE>{94, 28, 226, 44}));

    // 3-byte form: one curve from the brightest byte of each pixel.
    std::vector<BYTE> rgb;
    for (int v = 50; v <= 200; ++v) rgb.insert(rgb.end(), {BYTE(v), BYTE(v / 2), 0});
    // The brightest byte runs from 50 to 200 and sets the bounds for all three bytes. In the last
    // pixel the second byte is 100, so it becomes 50 / 150 x 255 = 85.
    lut.AutoLevelsRGB24(rgb.data(), 151, 1, 0);
    EXPECT_EQ(rgb[0], 0);
    EXPECT_EQ(rgb[1], 0); // 25 lies below the low bound
    EXPECT_EQ(rgb[150 * 3], 255);
    EXPECT_EQ(rgb[150 * 3 + 1], 85);
}

TEST(LUTfunc, SaturationGreyAndInvert)
{
    const CLUTfunc lut;
    const std::vector<BYTE> colours = {200, 100, 50, 90, 90, 90};
    // Both 0 and 255 leave colours as they are, so 255 is not the strongest setting.
    for (int amount : {0, 255}) {
        std::vector<BYTE> same = colours;
        lut.AdjustSaturationRGB24(same.data(), 2, 1, amount);
        EXPECT_EQ(same, colours) << amount;
    }
    std::vector<BYTE> boosted = colours;
    // The result matches doubling each distance from the mean, 116.67: 100 goes to 83.3, while 200
    // and 50 would reach 283 and -16.7 and are limited to 255 and 0. A grey pixel has no distance
    // to stretch.
    lut.AdjustSaturationRGB24(boosted.data(), 2, 1, 100);
    EXPECT_EQ(boosted, (std::vector<BYTE>{255, 83, 0, 90, 90, 90}));

    // Pure blue turns into 28 and pure red into 76, so the grey is weighted by channel, and
    // reading the bytes in the wrong order would swap the two.
    std::vector<BYTE> bgra = {255, 0, 0, 7, 0, 0, 255, 8};
    lut.GreyBGRA(bgra.data(), 2, 1);
    EXPECT_EQ(bgra, (std::vector<BYTE>{28, 28, 28, 7, 76, 76, 76, 8}));
    std::vector<BYTE> rgb = {255, 0, 0};
    lut.GreyRGB24(rgb.data(), 1, 1);
    EXPECT_EQ(rgb, (std::vector<BYTE>{76, 76, 76}));
    lut.InvertBGRA(bgra.data(), 2, 1);
    EXPECT_EQ(bgra, (std::vector<BYTE>{227, 227, 227, 7, 179, 179, 179, 8}));
}

TEST(LUTfunc, HueSaturation)
{
    const CLUTfunc lut;
    const std::vector<BYTE> bgra = {10, 200, 90, 255, 255, 0, 0, 1, 40, 40, 40, 2, 0, 128, 255, 3};
    std::vector<BYTE> same = bgra;
    lut.ApplyHueSaturation(same.data(), 4, 1, 0, 0, 0, FALSE);
    // Hue and lightness are kept in whole steps of the 0..255 scale: a
    // steep hue edge can move a channel by a few levels.
    for (size_t i = 0; i < bgra.size(); ++i) EXPECT_NEAR(same[i], bgra[i], 3) << i;

    std::vector<BYTE> grey = bgra;
    // At -100 the last amount removes all colour, so the three bytes become equal; the fourth is
    // kept.
    lut.ApplyHueSaturation(grey.data(), 4, 1, 0, 0, -100, FALSE);
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(grey[p * 4], grey[p * 4 + 1]);
        EXPECT_EQ(grey[p * 4], grey[p * 4 + 2]);
        EXPECT_EQ(grey[p * 4 + 3], bgra[p * 4 + 3]);
    }

    // A third of the circle turns pure red into green.
    std::vector<BYTE> red = {0, 0, 255, 9};
    // Red sits in byte 2 and green in byte 1. The whole-step rounding of hue and lightness may
    // cost a level, hence 254 with a tolerance of 1.
    lut.ApplyHueSaturation(red.data(), 1, 1, 120, 0, 0, FALSE);
    EXPECT_EQ(red[0], 0);
    EXPECT_NEAR(red[1], 254, 1);
    EXPECT_EQ(red[2], 0);
    EXPECT_EQ(red[3], 9);

    // Colorize turns the hue half way round: hue 0 gives a grey cyan.
    std::vector<BYTE> tinted = {128, 128, 128, 0};
    lut.ApplyHueSaturation(tinted.data(), 1, 1, 0, 0, 0, TRUE);
    EXPECT_NEAR(tinted[0], 190, 1);
    EXPECT_NEAR(tinted[1], 191, 1);
    EXPECT_NEAR(tinted[2], 64, 1);
}



// The appliers run in runs of pixels on the pool: the same bytes at any
// thread count, and the same as pixel by pixel.
TEST(LUTfunc, AppliersGiveTheSameBytesOnOneThreadAndOnEight)
{
    const int w = 400, h = 300;
    CLUTfunc lut;
    lut.SetBrightnessContrast(20, 35);
    // The pictures are taken by value, so both runs start from the same bytes although the
    // operations work in place.
    auto run = [&](int threads, std::vector<BYTE> bgra, std::vector<BYTE> rgb) {
        CWorkerPool::Shared().SetThreadCount(threads);
        lut.ApplyToBGRA(bgra.data(), w, h);
        lut.ApplyChannelsToBGRA(bgra.data(), w, h);
        lut.InvertBGRA(bgra.data(), w, h);
        // Starting ten rows in, with only 20 rows, checks that work split across threads stays
        // inside the given range.
        lut.GreyBGRA(bgra.data() + 4 * w * 10, w, 20);
        lut.ApplyToRGB24(rgb.data(), w, h);
        lut.ApplyChannelsToRGB24(rgb.data(), w, h);
        lut.AdjustSaturationRGB24(rgb.data(), w, h, 60);
        lut.GreyRGB24(rgb.data() + 3 * w * 10, w, 20);
        // Joining the two results lets one comparison cover both pixel layouts.
        bgra.insert(bgra.end(), rgb.begin(), rgb.end());
        return bgra;
    };
    const std::vector<BYTE> bgra = PhotoLikePicture(w, h, 4), rgb = PhotoLikePicture(w, h, 3, 9);
    const std::vector<BYTE> one = run(1, bgra, rgb);
    const std::vector<BYTE> eight = run(8, bgra, rgb);
    // The thread count belongs to the shared pool and outlives this test, so it must not be left
    // at eight for the tests that follow.
    CWorkerPool::Shared().SetThreadCount(0);
    EXPECT_TRUE(one == eight);

    // Pixel by pixel, the invert alone.
    std::vector<BYTE> inverted = bgra;
    // Comparing two pooled runs would miss a mistake they share, so the invert is also checked
    // against plain arithmetic, with each fourth byte unchanged.
    lut.InvertBGRA(inverted.data(), w, h);
    for (size_t i = 0; i < bgra.size(); ++i)
        ASSERT_EQ(inverted[i], i % 4 == 3 ? bgra[i] : BYTE(255 - bgra[i])) << i;
}

}  // namespace lu_tfunc_test
