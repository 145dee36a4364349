// Quarter turns and mirrors of the imaging kit move each pixel where expected.

#include "platform/imaging/ImagingKit.h"

#include <gtest/gtest.h>

#include <vector>

namespace kit_quick_turn_test {

// A 3 × 2 picture of pixels numbered 1..6 row by row, each bytesPerPixel bytes of its number.
std::vector<BYTE> Numbered(UINT bytesPerPixel)
{
    std::vector<BYTE> pixels;
    // At 2 bytes a pixel this gives 1 1 2 2 up to 6 6, so a move that splits a pixel shows up as
    // mixed numbers.
    for (BYTE n = 1; n <= 6; ++n)
        pixels.insert(pixels.end(), bytesPerPixel, n);
    return pixels;
}

std::vector<BYTE> Expanded(const std::vector<BYTE>& numbers, UINT bytesPerPixel)
{
    std::vector<BYTE> pixels;
    for (BYTE n : numbers)
        pixels.insert(pixels.end(), bytesPerPixel, n);
    return pixels;
}


TEST(KitQuickTurnTest, QuarterTurnsAndMirrorsAtEveryByteDepth)
{
    // 1 2 3      90: 4 1   180: 6 5 4   270: 3 6   mirror: 3 2 1   upside down: 4 5 6
    // 4 5 6          5 2        3 2 1        2 5           6 5 4                1 2 3
    //                6 3                     1 4
    for (UINT bpp = 1; bpp <= 4; ++bpp) {
        SCOPED_TRACE(bpp);
        // Expected numbers are listed row by row in the turned picture, which is 2 wide and 3 high
        // after 90 or 270 degrees.
        const struct {
            UINT degrees;
            std::vector<BYTE> numbers;
        } turns[] = {{90, {4, 1, 5, 2, 6, 3}}, {180, {6, 5, 4, 3, 2, 1}}, {270, {3, 6, 2, 5, 1, 4}}};
        for (const auto& t : turns) {
            // The turn overwrites its input, so each angle starts from a new copy.
            std::vector<BYTE> pixels = Numbered(bpp);
            ASSERT_TRUE(_is6_QuickRotateImageInPlace(pixels.data(), 3, 2, bpp, t.degrees));
            EXPECT_EQ(pixels, Expanded(t.numbers, bpp)) << t.degrees;
        }
        std::vector<BYTE> pixels = Numbered(bpp);
        ASSERT_TRUE(_is6_FlipHorizontalImage(pixels.data(), 3, 2, bpp, 3 * bpp));
        EXPECT_EQ(pixels, Expanded({3, 2, 1, 6, 5, 4}, bpp));
        pixels = Numbered(bpp);
        // No pixel size is passed: whole rows change places, so height and bytes per row are
        // enough.
        ASSERT_TRUE(_is6_FlipVerticalImage(pixels.data(), 2, 3 * bpp));
        EXPECT_EQ(pixels, Expanded({4, 5, 6, 1, 2, 3}, bpp));
    }
    std::vector<BYTE> pixels = Numbered(3);
    // 45 is no quarter turn, 5 bytes a pixel is past the four depths tested above, and the last
    // call has no picture at all.
    EXPECT_FALSE(_is6_QuickRotateImageInPlace(pixels.data(), 3, 2, 3, 45));
    EXPECT_EQ(_is6_GetLastError(), UINT(IS_ERR_BADPARAM));
    EXPECT_FALSE(_is6_QuickRotateImageInPlace(pixels.data(), 3, 2, 5, 90));
    EXPECT_FALSE(_is6_FlipVerticalImage(nullptr, 2, 9));
}

TEST(KitQuickTurnTest, OneBitMirrorKeepsThePaddingOutOfThePicture)
{
    // 11 pixels a row, 1000 0110 001, then five set padding bits.
    BYTE rows[4] = {0x86, 0x3F, 0x86, 0x3F};
    // Reversing all 16 bits of a row would bring the set padding to the front and give 0xFC as the
    // first byte instead of 0x8C.
    ASSERT_TRUE(_is6_FlipHorizontalImage1Bit(rows, 11, 2, 2));
    // Mirrored: 1000 1100 001.
    EXPECT_EQ(rows[0], 0x8C);
    // Only the top three bits are pixels, 11 - 8 = 3, so the mask leaves the padding unchecked.
    EXPECT_EQ(rows[1] & 0xE0, 0x20);
    // The second row starts out the same, so an equal result shows that the 2-byte stride was
    // followed.
    EXPECT_EQ(rows[2], 0x8C);
}

}  // namespace kit_quick_turn_test
