// The engine library's build of the lookup tables (these tests compile with
// TORVANE_BUILD): per-channel levels that leave a table alone for the neutral
// settings, and hue and saturation over any step and byte order with a mask.
#include "raster/LUTfunc.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using torvane::CLUTfunc;

TEST(LUTfuncEngineBuild, LevelsPerChannel)
{
    CLUTfunc lut;
    lut.SetLevelsRed(50, 200, 0, 255, 1);
    const int* red = lut.GetTable(0);
    EXPECT_EQ(red[0], 0);
    EXPECT_EQ(red[50], 0);
    EXPECT_EQ(red[125], 128);
    EXPECT_EQ(red[200], 255);
    EXPECT_EQ(red[255], 255);

    // The neutral settings leave even a changed table as it is.
    lut.SetLevelsRed(0, 255, 0, 255, 1);
    EXPECT_EQ(lut.GetTable(0)[125], 128);

    // inLow = inHigh: the distance from inLow is used undivided.
    lut.SetLevelsGreen(100, 100, 0, 255, 1);
    EXPECT_EQ(lut.GetTable(1)[100], 0);
    EXPECT_EQ(lut.GetTable(1)[101], 255);

    lut.SetLevelsBlue(0, 255, 255, 0, 1);
    std::vector<BYTE> bgra = {10, 20, 125, 7};
    lut.ApplyChannelsToBGRA(bgra.data(), 1, 1);
    EXPECT_EQ(bgra, (std::vector<BYTE>{245, 0, 128, 7}));
    lut.ApplyChannelsToBGRA(nullptr, 1, 1);
}

TEST(LUTfuncEngineBuild, HueSaturationLightness)
{
    const std::vector<BYTE> bgra = {10, 200, 90, 255, 100, 100, 100, 1, 0, 128, 255, 3};

    std::vector<BYTE> grey = bgra;
    CLUTfunc::ApplyHueSaturation(grey.data(), nullptr, 3, 1, 4, 0, 0, -100, FALSE, TRUE);
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(grey[p * 4], grey[p * 4 + 1]) << p;
        EXPECT_EQ(grey[p * 4], grey[p * 4 + 2]) << p;
        EXPECT_EQ(grey[p * 4 + 3], bgra[p * 4 + 3]) << p;
    }

    // Lightness 100 moves a grey half way to white: 100 + 155 × 127 / 255.
    std::vector<BYTE> light = bgra;
    CLUTfunc::ApplyHueSaturation(light.data(), nullptr, 3, 1, 4, 0, 100, 0, FALSE, TRUE);
    EXPECT_EQ(light[4], 177);
    EXPECT_EQ(light[6], 177);

    // Red-first pixels three bytes apart give the same colours.
    std::vector<BYTE> rgb;
    for (int p = 0; p < 3; ++p) rgb.insert(rgb.end(), {bgra[p * 4 + 2], bgra[p * 4 + 1], bgra[p * 4]});
    std::vector<BYTE> shifted = bgra;
    CLUTfunc::ApplyHueSaturation(shifted.data(), nullptr, 3, 1, 4, 120, 20, 30, FALSE, TRUE);
    CLUTfunc::ApplyHueSaturation(rgb.data(), nullptr, 3, 1, 3, 120, 20, 30, FALSE, FALSE);
    for (int p = 0; p < 3; ++p)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(rgb[p * 3 + c], shifted[p * 4 + 2 - c]) << p << "," << c;
}

TEST(LUTfuncEngineBuild, MaskBlendsByItsFourthByte)
{
    const std::vector<BYTE> bgra = {0, 0, 255, 9, 0, 0, 255, 9};
    std::vector<BYTE> full = bgra;
    CLUTfunc::ApplyHueSaturation(full.data(), nullptr, 2, 1, 4, 0, 0, -100, FALSE, TRUE);

    const std::vector<BYTE> mask = {0, 0, 0, 255, 0, 0, 0, 0};
    std::vector<BYTE> masked = bgra;
    CLUTfunc::ApplyHueSaturation(masked.data(), mask.data(), 2, 1, 4, 0, 0, -100, FALSE, TRUE);
    // (new × a + old × (255 − a)) >> 8
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(masked[c], full[c] * 255 >> 8) << c;
        EXPECT_EQ(masked[4 + c], bgra[4 + c] * 255 >> 8) << c;
    }
    EXPECT_EQ(masked[3], 9);
}

} // namespace
