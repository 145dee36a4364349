/*
 * Draws small 32-bit bitmaps onto a test canvas and reads the pixels back, to pin where each
 * stored row lands. SetPixel writes straight into the bitmap's buffer, then Draw or DrawUnscaled
 * copies it through a CDC wrapped around the canvas's handle. Rows are stored bottom first, so row
 * 0 must come out lowest.
 */
#include "raster/QuickBitmap.h"

#include "platform/GdiTestCanvas.h"
#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

namespace raster_quick_bitmap_draw_test {

const COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255), kWhite = RGB(255, 255, 255);

void SetPixel(CQuickBitmap& bitmap, int x, int row, COLORREF colour)
{
    // Rows follow each other without padding: in a bitmap 2 wide, pixel (1, 1) starts at byte (1 *
    // 2 + 1) * 4 = 12.
    BYTE* pixel = bitmap.GetBits() + (row * bitmap.GetWidth() + x) * 4;
    pixel[0] = GetBValue(colour);
    pixel[1] = GetGValue(colour);
    pixel[2] = GetRValue(colour);
    pixel[3] = 255;
}

TEST(QuickBitmapDraw, UnscaledPutsTheBottomRowLowest)
{
    CQuickBitmap bitmap;
    bitmap.Create(2, 2);
    SetPixel(bitmap, 0, 0, kRed);
    SetPixel(bitmap, 1, 0, kGreen);
    SetPixel(bitmap, 0, 1, kBlue);
    SetPixel(bitmap, 1, 1, kWhite);
    GdiTestCanvas canvas(4, 4, 0);
    bitmap.DrawUnscaled(CDC::FromHandle(canvas.dc), 1, 1);
    EXPECT_EQ(canvas.ColorAt(1, 1), kBlue);
    EXPECT_EQ(canvas.ColorAt(2, 1), kWhite);
    EXPECT_EQ(canvas.ColorAt(1, 2), kRed);
    EXPECT_EQ(canvas.ColorAt(2, 2), kGreen);
    EXPECT_EQ(canvas.ColorAt(0, 0), 0u);
    EXPECT_EQ(canvas.ColorAt(3, 3), 0u);
}

TEST(QuickBitmapDraw, StretchesIntoTheRectangleAndRestoresTheMode)
{
    CQuickBitmap bitmap;
    bitmap.Create(1, 2);
    SetPixel(bitmap, 0, 0, kRed);
    SetPixel(bitmap, 0, 1, kBlue);
    GdiTestCanvas canvas(6, 8, 0);
    CDC* dc = CDC::FromHandle(canvas.dc);
    // Set beforehand so that a mode left behind by Draw would show in the check after it.
    dc->SetStretchBltMode(COLORONCOLOR);
    bitmap.Draw(dc, 1, 1, 4, 6);
    EXPECT_EQ(dc->GetStretchBltMode(), COLORONCOLOR);
    // Six target rows over two source rows give three each: blue, stored last, fills rows 1 to 3
    // and red rows 4 to 6.
    EXPECT_EQ(canvas.Picture(kBlue), "......\n"
                                     ".####.\n"
                                     ".####.\n"
                                     ".####.\n"
                                     "......\n"
                                     "......\n"
                                     "......\n"
                                     "......\n");
    EXPECT_EQ(canvas.ColorAt(1, 6), kRed);
    EXPECT_EQ(canvas.ColorAt(4, 5), kRed);
    EXPECT_EQ(canvas.ColorAt(5, 6), 0u);

    CQuickBitmap empty;
    empty.Draw(dc, 0, 0, 6, 8);
    empty.DrawUnscaled(dc, 0, 0);
    EXPECT_EQ(canvas.ColorAt(0, 0), 0u);
}

}  // namespace raster_quick_bitmap_draw_test
