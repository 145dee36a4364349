/*
 * Checks how CISImageEx stores pixels, hands them over and converts them between 1, 8, 24 and 32
 * bits. Small palettes and hand-set bytes let the expected results be worked out by hand, while
 * ispic::Make and ispic::Difference supply and compare larger pictures. Attributes such as file
 * type and resolution have a life apart from the pixel block, and conversions from palette images
 * must look colours up instead of copying indices. Colour bytes run red, green, blue in pixels but
 * blue, green, red in RGBQUAD entries.
 */
#include "raster/ISImageEx.h"

#include "ISImageExPictures.h"

#include <gtest/gtest.h>

#include <cstring>

namespace raster_is_image_ex_test {

TEST(ISImageExTest, StorageAndAttributes)
{
    CISImageEx image;
    EXPECT_TRUE(image.IsEmpty());
    EXPECT_EQ(image.fileType, IS_TYPE_UNKNOWN);
    EXPECT_EQ(image.dpiX, 300.0);
    EXPECT_EQ(image.dpiUnit, IS_UNIT_NONE);
    EXPECT_EQ(image.jpegQuality, 92);

    // Rows are rounded up to whole bytes and not padded further: ten 1-bit pixels take 2 bytes and
    // ten 24-bit pixels take 30. Create also sets the palette count, with none for the two direct
    // colour depths.
    const struct {
        UINT bits, rowBytes, paletteCount;
    } depths[] = {{1, 2, 2}, {8, 10, 256}, {24, 30, 0}, {32, 40, 0}};
    for (const auto& d : depths) {
        ASSERT_EQ(image.Create(10, 3, d.bits), 0u);
        EXPECT_EQ(image.RowBytes(), d.rowBytes);
        EXPECT_EQ(image.paletteCount, d.paletteCount);
        EXPECT_FALSE(image.pixelsInGlobalMemory);
    }
    EXPECT_EQ(CISImageEx::RowBytes(10, 16), 0u);
    EXPECT_EQ(image.Create(10, 3, 16), UINT(IS_ERR_BADPARAM));
    EXPECT_EQ(image.Create(0, 3, 24), UINT(IS_ERR_BADPARAM));
    // 70000 x 70000 x 4 is 19,600,000,000 bytes, more than 32 bits can hold. The size must be
    // refused, not wrapped round to a smaller block.
    EXPECT_EQ(image.Create(70000, 70000, 32), UINT(IS_ERR_MEM)); // past what the kit can hold

    // These attributes must outlast both the new Create and the FreeImage that follows, which
    // drops pixels and dimensions.
    image.fileType = IS_TYPE_PNG;
    image.filePath = u"/a/b.png";
    image.dpiX = 72;
    ASSERT_EQ(image.Create(4, 4, 32), 0u);
    image.FreeImage();
    EXPECT_TRUE(image.IsEmpty());
    EXPECT_EQ(image.width, 0u);
    EXPECT_EQ(image.fileType, IS_TYPE_PNG) << "attributes survive FreeImage";
    EXPECT_EQ(image.dpiX, 72);
}

TEST(ISImageExTest, CopiesAndTakeOver)
{
    CISImageEx source;
    ispic::Make(source, ispic::Kind::Colours);
    source.fileType = IS_TYPE_TIFF;
    source.pageIndex = 2;
    source.fileXResolution = 96;

    CISImageEx copy;
    ASSERT_EQ(copy.CopyFrom(source), 0u);
    EXPECT_EQ(ispic::Difference(copy, source), "");
    EXPECT_EQ(copy.pageIndex, 2);
    EXPECT_EQ(copy.fileXResolution, 96);

    CISImageEx taker;
    // The address is kept to prove that TakePixelsFrom moves the block itself: the taker holds the
    // same pointer and the giver ends up empty.
    const BYTE* block = copy.GetBits();
    ASSERT_EQ(taker.TakePixelsFrom(copy), 0u);
    EXPECT_EQ(taker.GetBits(), block);
    EXPECT_EQ(taker.fileType, IS_TYPE_TIFF);
    EXPECT_TRUE(copy.IsEmpty());
    // Taking from an empty image fails and must leave the pixels already held in place.
    EXPECT_EQ(taker.TakePixelsFrom(copy), UINT(IS_ERR_BADPARAM));
    EXPECT_FALSE(taker.IsEmpty());

    EXPECT_NE(taker.GetRGBBits(), nullptr);
    EXPECT_EQ(taker.GetRGBABits(), nullptr);
    // The hasAlpha flag counts here, not just the depth: once it is set, GetRGBBits gives null
    // even for this 24-bit image.
    taker.hasAlpha = true;
    EXPECT_EQ(taker.GetRGBBits(), nullptr);
    EXPECT_TRUE(taker.HasAlpha());
    taker.FreeImage();
    EXPECT_FALSE(taker.HasAlpha());

    CISImageEx eight;
    eight.Create(2, 2, 8);
    // The return value is the palette count after the call. Create has set it to 256, so nothing
    // can be added; after a reset to 0 the colour goes into entry 0 and the answer is 1. A 24-bit
    // image answers 0.
    EXPECT_EQ(eight.AddPaletteColour(1, 2, 3), 256u) << "full";
    eight.paletteCount = 0;
    EXPECT_EQ(eight.AddPaletteColour(1, 2, 3), 1u);
    EXPECT_EQ(eight.palette[0].rgbRed, 1);
    EXPECT_EQ(eight.palette[0].rgbBlue, 3);
    EXPECT_EQ(source.AddPaletteColour(1, 2, 3), 0u);
}

// An 8-bit image with a 16-entry palette and a 1-bit image with two colours.
void MakePaletteImages(CISImageEx& eight, CISImageEx& one)
{
    eight.Create(4, 2, 8);
    eight.paletteCount = 16;
    std::memset(eight.palette, 0, sizeof eight.palette);
    // Entries are blue, green, red: entry 15 is blue 240, green 15, red 120.
    for (int i = 0; i < 16; ++i) eight.palette[i] = RGBQUAD{BYTE(i * 16), BYTE(255 - i * 16), BYTE(i * 8), 0};
    const BYTE indices[8] = {0, 1, 2, 15, 7, 8, 3, 4};
    std::memcpy(eight.GetBits(), indices, 8);

    one.Create(10, 2, 1);
    one.palette[0] = RGBQUAD{0, 0, 255, 0}; // red
    one.palette[1] = RGBQUAD{255, 0, 0, 0}; // blue
    // The highest bit is the leftmost pixel, so 0xA0 (1010 0000) sets pixels 0 and 2. Pixels 8 and
    // 9 use the top two bits of the second byte.
    one.GetBits()[0] = 0xA0; // pixels 0 and 2 set
    one.GetBits()[1] = 0x40; // pixel 9 set
    one.GetBits()[2] = 0;
    one.GetBits()[3] = 0;
}

TEST(ISImageExTest, DepthConversionsGoThroughThePalette)
{
    CISImageEx eight, one;
    MakePaletteImages(eight, one);

    CISImageEx rgb;
    ASSERT_EQ(eight.To24(rgb), 0u);
    EXPECT_EQ(rgb.bitCount, 24u);
    EXPECT_EQ(rgb.GetBits()[3 * 3 + 0], 15 * 8); // index 15: red byte of the entry
    EXPECT_EQ(rgb.GetBits()[3 * 3 + 1], 255 - 15 * 16);
    CISImageEx rgba;
    ASSERT_EQ(eight.To32(rgba), 0u);
    // Palette colours carry no transparency, so the added alpha byte is opaque.
    EXPECT_EQ(rgba.GetBits()[3], 255);

    // This form converts in place. Pixel 9, the last of the row, begins at byte 9 x 3 = 27 and
    // must be blue, which shows that the second packed byte is read.
    ASSERT_EQ(one.ConvertTo24(), 0u);
    const BYTE* p = one.GetBits();
    EXPECT_EQ(p[0], 0);   // set: blue
    EXPECT_EQ(p[2], 255);
    EXPECT_EQ(p[3], 255); // clear: red
    EXPECT_EQ(p[27 + 2], 255);

    CISImageEx grey;
    // Entry 1 has green 239, red 8 and blue 16, so the sum is 144.509; it is cut to 144, not
    // rounded to 145.
    ASSERT_EQ(eight.ToGrey(grey), 0u);
    EXPECT_EQ(grey.paletteCount, 256u);
    // trunc(0.587 x 239 + 0.299 x 8 + 0.114 x 16) for index 1
    EXPECT_EQ(grey.GetBits()[1], BYTE(0.587 * 239 + 0.299 * 8 + 0.114 * 16));

    CISImageEx split, alpha;
    EXPECT_EQ(rgb.SplitRGBA(split, alpha), UINT(IS_ERR_DEPTHMISMATCH));
    // Byte 7 is the alpha of pixel 1 (4 + 3), so it must reappear as byte 1 of the alpha plane and
    // leave the colours unchanged.
    rgba.GetBits()[7] = 99;
    ASSERT_EQ(rgba.SplitRGBA(split, alpha), 0u);
    EXPECT_EQ(alpha.GetBits()[1], 99);
    EXPECT_EQ(ispic::Difference(split, rgb), "");
}

TEST(ISImageExTest, OneBitConversions)
{
    CISImageEx colours;
    ispic::Make(colours, ispic::Kind::Colours);
    CISImageEx fromColour, grey, fromGrey;
    ASSERT_EQ(colours.To1Bit(fromColour, 128, 0), 0u);
    ASSERT_EQ(colours.ToGrey(grey), 0u);
    ASSERT_EQ(grey.To1Bit(fromGrey, 128, 0), 0u);
    // Going straight from colour or by way of grey must set the same bits. Difference ignores
    // palettes, so those are checked separately.
    EXPECT_EQ(ispic::Difference(fromColour, fromGrey), "");
    EXPECT_EQ(fromColour.paletteCount, 2u);
    EXPECT_EQ(fromColour.palette[1].rgbReserved, 255);

    // Method 100 keeps the palette entries near white.
    CISImageEx eight, one;
    eight.Create(3, 1, 8);
    eight.palette[0] = RGBQUAD{250, 250, 250, 0};
    eight.palette[1] = RGBQUAD{0, 0, 0, 0};
    eight.palette[2] = RGBQUAD{230, 230, 230, 0};
    const BYTE indices[3] = {0, 1, 2};
    std::memcpy(eight.GetBits(), indices, 3);
    // 0xA0 sets pixels 0 and 2: levels 250 and 230 lie 5 and 25 from white, within the 40 allowed,
    // and black does not.
    ASSERT_EQ(eight.To1Bit(one, 40, 100), 0u);
    EXPECT_EQ(one.GetBits()[0], 0xA0);
}

TEST(ISImageExTest, BinaryMasksShowNearBlackAsBlack)
{
    CISImageEx rgb;
    rgb.Create(3, 1, 24);
    // For 24-bit input the distance is taken from black, limit included: grey 128 gives 3 x 128 x
    // 128 = 49152 and becomes 0, while 129 gives 49923 and becomes 1.
    const BYTE pixels[9] = {128, 128, 128, 129, 129, 129, 0, 0, 0};
    std::memcpy(rgb.GetBits(), pixels, 9);
    CISImageEx mask;
    ASSERT_EQ(rgb.ToBinaryMask(mask, 128), 0u); // squared distance 49152
    EXPECT_EQ(mask.bitCount, 8u);
    EXPECT_EQ(mask.paletteCount, 2u);
    EXPECT_EQ(mask.GetBits()[0], 0);
    EXPECT_EQ(mask.GetBits()[1], 1);
    EXPECT_EQ(mask.GetBits()[2], 0);

    CISImageEx eight;
    eight.Create(2, 1, 8);
    // For 8-bit input the distance is taken from white instead. Level 127 is 128 away and just
    // counts as white; 126 is 129 away and does not.
    eight.palette[0] = RGBQUAD{127, 127, 127, 0};
    eight.palette[1] = RGBQUAD{126, 126, 126, 0};
    eight.GetBits()[0] = 0;
    eight.GetBits()[1] = 1;
    ASSERT_EQ(eight.ToBinaryMask(mask, 128), 0u);
    EXPECT_EQ(mask.GetBits()[0], 1); // within 49152 of white
    EXPECT_EQ(mask.GetBits()[1], 0);
}

TEST(ISImageExTest, ErrorTexts)
{
    EXPECT_EQ(CISImageEx::GetErrorText(0).ToUtf8(), "no err");
    EXPECT_EQ(CISImageEx::GetErrorText(28).ToUtf8(), "the image was not of the required bit-depth");
    EXPECT_EQ(CISImageEx::GetErrorText(35).ToUtf8(), "a call to the fn CreateDIBitmap failed");
    EXPECT_EQ(CISImageEx::GetErrorText(8).ToUtf8(), "Error #8!");
    // This number exceeds a signed 32-bit integer, so it has to be printed as unsigned or it would
    // come out negative.
    EXPECT_EQ(CISImageEx::GetErrorText(4000000000u).ToUtf8(), "Error #4000000000!");
    EXPECT_EQ(CISImageEx::GetErrorText(16).ToUtf8(), "internal PNG lib behavior");
    EXPECT_EQ(CISImageEx::GetErrorText(17).ToUtf8(), "misc unexpected behavior error");
}

}  // namespace raster_is_image_ex_test
