/*
 * Checks the 32-bit, 8-bit and three-channel bitmaps through their raw bytes, from creation and
 * size limits to fills, conversions and resizing. A test builds a small picture, runs an operation
 * and compares exact bytes, which fixes channel order, row order and rounding. The 32-bit pixels
 * are blue, green, red, alpha with the bottom row first, so top-down sources end up with their
 * rows reversed. Comparing buffer pointers tells whether an operation kept its memory.
 */
#include "raster/QuickBitmap.h"
#include "raster/QuickBitmap8.h"
#include "raster/QuickBitmapUni.h"

#include "common/Throws.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/PixelMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace raster_quick_bitmap_test {

const BYTE* PixelAt(const CQuickBitmap& bitmap, int x, int row)
{
    // The cast widens the product before it could overflow an int. Rows count in memory order, so
    // row 0 is the bottom one.
    return bitmap.GetBits() + (size_t(row) * bitmap.GetWidth() + x) * 4;
}

TEST(QuickBitmap, CreateAtTheSameSizeKeepsTheBufferAndClearsIt)
{
    CQuickBitmap bitmap;
    bitmap.Create(5, 3);
    bitmap.Fill(RGB(1, 2, 3), 4);
    const BYTE* bits = bitmap.GetBits();
    bitmap.Create(5, 3);
    EXPECT_EQ(bitmap.GetBits(), bits);
    EXPECT_EQ(std::vector<BYTE>(bits, bits + 60), std::vector<BYTE>(60, 0));
    const BITMAPINFOHEADER& header = bitmap.GetBitmapInfo()->bmiHeader;
    EXPECT_EQ(header.biSize, 40u);
    EXPECT_EQ(header.biWidth, 5);
    EXPECT_EQ(header.biHeight, 3);
    EXPECT_EQ(header.biBitCount, 32);
    EXPECT_EQ(header.biPlanes, 1);
}

TEST(QuickBitmap, EmptyBitmapIgnoresEveryOperation)
{
    CQuickBitmap empty;
    // One zero side is enough to make the bitmap empty, and the Resize below must not turn it into
    // a 4 × 4 one.
    empty.Create(0, 7);
    EXPECT_FALSE(empty.IsValid());
    empty.Fill(RGB(255, 0, 0), 255);
    empty.Resize(4, 4);
    EXPECT_FALSE(empty.IsValid());

    CQuickBitmap other;
    other.Create(2, 2);
    other.Fill(RGB(9, 9, 9), 9);
    // An empty source leaves the target's size and pixels alone; copying a bitmap onto itself must
    // not lose them either.
    other.CopyFrom(empty);
    EXPECT_EQ(other.GetWidth(), 2);
    EXPECT_EQ(PixelAt(other, 1, 1)[0], 9);
    other.CopyFrom(other);
    EXPECT_EQ(PixelAt(other, 1, 1)[0], 9);
}

TEST(QuickBitmap, SizesAreRefusedFrom2To31Bytes)
{
    CQuickBitmap bitmap;
    bitmap.Create(4, 4);
    // 23171 × 23171 × 4 is 2,147,580,964, just over 2^31 = 2,147,483,648; a side of 23170 would
    // stay below. The refused call also drops the earlier 4 × 4 picture.
    EXPECT_TRUE(ThrowsFrameworkException<CMemoryException>([&] { bitmap.Create(23171, 23171); }));
    EXPECT_FALSE(bitmap.IsValid());
    // This is 2^34 bytes, which wraps to 0 in 32 bits, so the limit has to be tested on a wider
    // product.
    EXPECT_TRUE(ThrowsFrameworkException<CMemoryException>([&] { bitmap.Create(65536, 65536); }));
    CQuickBitmap8 grey;
    // At one byte per pixel this is exactly 2^31, so the limit itself is already refused.
    EXPECT_TRUE(ThrowsFrameworkException<CMemoryException>([&] { grey.Create(65536, 32768); }));
    CQuickBitmapUni rgb(3);
    EXPECT_TRUE(ThrowsFrameworkException<CMemoryException>([&] { rgb.Create(40000, 20000); }));
}

TEST(QuickBitmap, FillWritesColourBytesInBgrOrder)
{
    CQuickBitmap bitmap;
    bitmap.Create(3, 2);
    // A COLORREF keeps red in its low byte, so 0x0000FF is red and lands in the third byte; 128 is
    // the alpha, 0x80.
    bitmap.Fill(0x0000FF, 128);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(std::memcmp(bitmap.GetBits() + i * 4, "\x00\x00\xff\x80", 4), 0);
}

TEST(QuickBitmap, CheckerBandsAreCellThenCellPlusOneWide)
{
    CQuickBitmap bitmap;
    bitmap.Create(20, 12);
    bitmap.Fill(0, 77);
    // With a cell of 8, columns 0 to 7 take the second colour, 8 to 16 the first and 17 onwards
    // the second again. Row 8 begins the next band, where the colours swap. The alpha of 77 must
    // survive.
    bitmap.FillChecker(8, RGB(255, 255, 255), RGB(0, 0, 0));
    for (int x = 0; x < 20; ++x) {
        const BYTE expected = x >= 8 && x <= 16 ? 255 : 0;
        EXPECT_EQ(PixelAt(bitmap, x, 0)[1], expected) << x;
        EXPECT_EQ(PixelAt(bitmap, x, 8)[1], 255 - expected) << x;
        EXPECT_EQ(PixelAt(bitmap, x, 0)[3], 77);
    }
    EXPECT_EQ(PixelAt(bitmap, 0, 7)[0], 0);

    CQuickBitmap wide;
    wide.Create(64, 1);
    // On this width -1 gives a first band of 8 pixels. The cell of 0 further down paints nothing,
    // so column 8 stays white.
    wide.FillChecker(-1, RGB(255, 255, 255), 0);
    EXPECT_EQ(PixelAt(wide, 7, 0)[0], 0);
    EXPECT_EQ(PixelAt(wide, 8, 0)[0], 255);
    wide.FillChecker(0, RGB(9, 9, 9), RGB(9, 9, 9));
    EXPECT_EQ(PixelAt(wide, 8, 0)[0], 255);
}

TEST(QuickBitmap, PreviewsOverCheckerboards)
{
    // Transparent: the greys 244 and 204 times 255 / 256; opaque 255 gives 254.
    std::vector<BYTE> source(16 * 2 * 4, 0);
    std::fill(source.begin() + 16 * 4, source.end(), 255);
    CQuickBitmap preview;
    preview.FromBGRAOverChecker(source.data(), 16, 2);
    EXPECT_EQ(PixelAt(preview, 0, 0)[0], 243);
    EXPECT_EQ(PixelAt(preview, 9, 0)[2], 203);
    EXPECT_EQ(PixelAt(preview, 9, 0)[3], 0);
    EXPECT_EQ(PixelAt(preview, 3, 1)[1], 254);
    EXPECT_EQ(PixelAt(preview, 3, 1)[3], 255);

    // In place over white and grey 204, the bottom-left cell grey.
    CQuickBitmap composite;
    composite.Create(80, 4);
    // Create left the pixels fully transparent, so only the checker shows. 80 pixels over 40 cells
    // make cells 2 wide: column 0 is grey, 204 * 255 / 256 = 203, and column 2 is white.
    composite.CompositeOverChecker(40);
    EXPECT_EQ(PixelAt(composite, 0, 0)[0], 203);
    EXPECT_EQ(PixelAt(composite, 2, 0)[0], 0xFF * 255 >> 8);
    // Narrower than the cell count: one-pixel cells, not black.
    CQuickBitmap narrow;
    narrow.Create(4, 1);
    narrow.CompositeOverChecker(40);
    EXPECT_NE(PixelAt(narrow, 1, 0)[0], 0);

    // Top-down RGBA, flipped, red and blue swapped, opaque.
    const BYTE rgba[] = {255, 0, 0, 255, 0, 0, 255, 0};
    CQuickBitmap flipped;
    flipped.FromRGBAOverCheckerFlipped(rgba, 1, 2, 4);
    EXPECT_EQ(std::memcmp(PixelAt(flipped, 0, 1), "\x00\x00\xfe\xff", 4), 0);
    EXPECT_EQ(std::memcmp(PixelAt(flipped, 0, 0), "\xf3\xf3\xf3\xff", 4), 0);
}

TEST(QuickBitmap, Conversions)
{
    const BYTE rgb[] = {1, 2, 3, 4, 5, 6};
    CQuickBitmap bitmap;
    // The first source pixel is the top one, so 1, 2, 3 lands in row 1 with red and blue swapped.
    bitmap.FromRGB24(rgb, 1, 2);
    EXPECT_EQ(std::memcmp(PixelAt(bitmap, 0, 1), "\x03\x02\x01\xff", 4), 0);
    EXPECT_EQ(std::memcmp(PixelAt(bitmap, 0, 0), "\x06\x05\x04\xff", 4), 0);

    const BYTE bgra[] = {10, 20, 31, 40, 50, 60, 70, 80};
    bitmap.FromAlphaAsGrey(bgra, 2, 1);
    EXPECT_EQ(std::memcmp(PixelAt(bitmap, 1, 0), "\x50\x50\x50\xff", 4), 0);
    bitmap.FromBGRA(bgra, 2, 1);
    EXPECT_EQ(std::memcmp(bitmap.GetBits(), bgra, 8), 0);

    const BYTE mask[] = {7, 8};
    // A 1 × 2 mask has as many pixels as the 2 × 1 bitmap but another shape, so it is ignored and
    // the alpha stays 40.
    bitmap.SetAlphaFromMask(mask, 1, 2);
    EXPECT_EQ(PixelAt(bitmap, 0, 0)[3], 40);
    bitmap.SetAlphaFromMask(mask, 2, 1);
    EXPECT_EQ(PixelAt(bitmap, 1, 0)[3], 8);

    CQuickBitmap8 grey;
    // The mean leaves alpha out and rounds down: (10 + 20 + 31) / 3 = 20.
    grey.FromBGRAMean(bgra, 2, 1);
    EXPECT_EQ(grey.GetBits()[0], 20);
    grey.FromAlpha(bgra, 2, 1);
    EXPECT_EQ(grey.GetBits()[1], 80);
    BYTE target[8] = {};
    grey.ToAlpha(target, 2, 1);
    EXPECT_EQ(target[3], 40);
    EXPECT_EQ(target[0], 0);

    CQuickBitmapUni triple(3);
    // Three-channel pixels are stored red first: 31, 20, 10 is 1f 14 0a. Copying back swaps them
    // again and keeps the target's own alpha, 99 and 98.
    triple.FromBGRA(bgra, 2, 1);
    EXPECT_EQ(std::memcmp(triple.GetBits(), "\x1f\x14\x0a\x46\x3c\x32", 6), 0);
    BYTE restored[8] = {0, 0, 0, 99, 0, 0, 0, 98};
    triple.CopyToBGRA(restored, 2, 1);
    const BYTE expected[8] = {10, 20, 31, 99, 50, 60, 70, 98};
    EXPECT_EQ(std::memcmp(restored, expected, 8), 0);
    triple.CopyToBGRA(restored, 1, 2);
    EXPECT_EQ(restored[3], 99);
}

TEST(QuickBitmap, ResizeResamplesIntoAFreshBuffer)
{
    CQuickBitmap bitmap;
    bitmap.Create(100, 50);
    bitmap.Fill(RGB(10, 20, 30), 200);
    const BYTE* before = bitmap.GetBits();
    // Neither the present size nor a zero side may touch the bitmap, so the pointer has to stay
    // the same.
    bitmap.Resize(100, 50);
    bitmap.Resize(0, 10);
    EXPECT_EQ(bitmap.GetBits(), before);
    bitmap.Resize(50, 25);
    ASSERT_TRUE(bitmap.IsValid());
    EXPECT_EQ(bitmap.GetWidth(), 50);
    EXPECT_EQ(bitmap.GetBitmapInfo()->bmiHeader.biWidth, 50);
    EXPECT_EQ(bitmap.GetBitmapInfo()->bmiHeader.biHeight, 25);
    EXPECT_EQ(std::memcmp(PixelAt(bitmap, 49, 24), "\x1e\x14\x0a\xc8", 4), 0);

    CQuickBitmap8 mask;
    mask.Create(4, 1);
    mask.GetBits()[2] = 200;
    mask.Resize(2, 1);
    // Halving 0, 0, 200, 0 averages the last two samples: (200 + 0) / 2 = 100.
    EXPECT_EQ(mask.GetBits()[1], 100);
}

TEST(QuickBitmap, AttachTakesTheBuffer)
{
    CQuickBitmap bitmap;
    BYTE* buffer = static_cast<BYTE*>(VsAllocPixels(3 * 2 * 4));
    std::memset(buffer, 5, 24);
    // The bitmap owns the buffer from here on, so the test does not free it. The null Attach below
    // throws and leaves the bitmap invalid.
    bitmap.Attach(buffer, 3, 2);
    EXPECT_EQ(bitmap.GetBits(), buffer);
    EXPECT_EQ(bitmap.GetBitmapInfo()->bmiHeader.biWidth, 3);
    EXPECT_TRUE(ThrowsFrameworkException<CMemoryException>([&] { bitmap.Attach(nullptr, 3, 2); }));
    EXPECT_FALSE(bitmap.IsValid());
}

}  // namespace raster_quick_bitmap_test
