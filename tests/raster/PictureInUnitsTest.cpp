// Thumbnails drawn into units with the device's own pixels: sharp on a
// screen of two pixels per unit, shrunk smoothly on one of one.

#include "raster/PictureInUnits.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/GdiSurface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace picture_in_units_test {

// A picture of alternating black and white columns, top-down R, G, B.
std::vector<BYTE> StripesRGB(int width, int height)
{
    std::vector<BYTE> rgb(size_t(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) rgb[(size_t(y) * width + x) * 3 + c] = x % 2 ? 255 : 0;
    return rgb;
}

// Device pixels (0x00RRGGBB) of a units x units square drawn at scale.
std::vector<uint32_t> Drawn(int scale, int units, const std::vector<BYTE>& rgb, int width, int height)
{
    const int side = units * scale;
    std::vector<uint32_t> pixels(size_t(side) * side, 0x00808080u);
    HDC dc = VsCreateDCOnPixels(reinterpret_cast<BYTE*>(pixels.data()), side * 4, side, side, scale);
    DrawRGBInUnits(*CDC::FromHandle(dc), rgb.data(), width, height, CRect(0, 0, units, units));
    DeleteDC(dc);
    for (uint32_t& p : pixels) p &= 0x00FFFFFFu;
    return pixels;
}

TEST(PictureInUnits, TwiceThePixelsAreShownOneForOneAtRatioTwoAndBlendedAtOne)
{
    constexpr int units = 8;
    const std::vector<BYTE> stripes = StripesRGB(2 * units, 2 * units);
    const std::vector<uint32_t> sharp = Drawn(2, units, stripes, 2 * units, 2 * units);
    for (int x = 0; x < 2 * units; ++x)
        EXPECT_EQ(sharp[size_t(5) * 2 * units + x], x % 2 ? 0xFFFFFFu : 0u) << "column " << x;
    // At one pixel a unit each pixel covers a black and a white column: grey,
    // never one of the two as a nearest-pixel stretch would give.
    const std::vector<uint32_t> shrunk = Drawn(1, units, stripes, 2 * units, 2 * units);
    for (int x = 1; x < units - 1; ++x) {
        const int grey = int(shrunk[size_t(4) * units + x] & 0xFF);
        EXPECT_GT(grey, 60) << "column " << x;
        EXPECT_LT(grey, 195) << "column " << x;
    }
}

TEST(PictureInUnits, FitKeepsTheShapeAndNeverGrowsBeyondThePixels)
{
    const CRect box(10, 10, 74, 74);
    EXPECT_EQ(FitPictureInBox(128, 96, box), CRect(10, 18, 74, 66));
    EXPECT_EQ(FitPictureInBox(20, 10, box), CRect(32, 37, 52, 47));
    EXPECT_EQ(FitPictureInBox(128, 128, box), CRect(10, 10, 74, 74));
    EXPECT_TRUE(FitPictureInBox(0, 10, box).IsRectEmpty());
}

}  // namespace picture_in_units_test
