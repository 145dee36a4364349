/*
 * Draws small bitmaps onto a 16 by 8 black canvas and reads back canvas pixels, to fix the row
 * order, the clipping, the life of the cached picture and the display offset. Each test makes its
 * own Target and fills a two-row bitmap through MakeTwoRows, whose differing rows reveal a flipped
 * picture. The cache tests depend on call order: a draw creates the cache, and later writes, draws
 * or queries either keep it or drop it.
 */
#include "engine/imaging/QuickBitmap.h"

#include "platform/GdiTestCanvas.h"
#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

#include <string>

namespace imaging_quick_bitmap_draw_test {

using torvane::CQuickBitmap;

// A 4 × 2 bitmap: the bottom row red, the top row green, opaque.
void MakeTwoRows(CQuickBitmap& bitmap, COLORREF bottom = RGB(255, 0, 0), COLORREF top = RGB(0, 255, 0))
{
    bitmap.Create(4, 2);
    bitmap.Fill(bottom, 255);
    // Row 0 is the bottom one, so skipping 4 pixels of 4 bytes reaches the top row. Its alpha
    // stays at the 255 written by Fill.
    BYTE* row = bitmap.GetBits() + 4 * 4;
    for (int x = 0; x < 4; ++x, row += 4) {
        row[0] = GetBValue(top);
        row[1] = GetGValue(top);
        row[2] = GetRValue(top);
    }
}

// The canvas must be declared before dc, because members are initialised in declaration order and
// dc is made from the canvas's handle.
struct Target {
    GdiTestCanvas canvas{16, 8, RGB(0, 0, 0)};
    CDC* dc = CDC::FromHandle(canvas.dc);
};


TEST(EngineQuickBitmapDraw, DrawsRowsBottomUpAndNothingOutsideTheClipBox)
{
    Target target;
    CQuickBitmap bitmap;
    MakeTwoRows(bitmap);

    bitmap.DrawUnscaled(target.dc, 1, 1);
    EXPECT_EQ(target.canvas.ColorAt(1, 1), RGB(0, 255, 0));
    EXPECT_EQ(target.canvas.ColorAt(4, 2), RGB(255, 0, 0));

    bitmap.Draw(target.dc, 8, 0, 8, 4);
    EXPECT_EQ(target.canvas.ColorAt(15, 0), RGB(0, 255, 0));
    EXPECT_EQ(target.canvas.ColorAt(8, 3), RGB(255, 0, 0));

    target.canvas.Fill(RGB(0, 0, 0));
    // Both rectangles miss the canvas: the first starts at 17, past the width of 16, and the
    // second ends at -5 + 4 = -1 across and -3 + 2 = -1 down.
    bitmap.Draw(target.dc, 17, 0, 4, 2);
    bitmap.Draw(target.dc, -5, -3, 4, 2);
    std::string untouched;
    for (int row = 0; row < 8; ++row)
        untouched += std::string(16, '#') + "\n";
    EXPECT_EQ(target.canvas.Picture(RGB(0, 0, 0)), untouched);
    EXPECT_FALSE(bitmap.HasCache()) << "the cache is off after construction";
}

TEST(EngineQuickBitmapDraw, CacheReplaysAFullyVisibleDrawOfTheSameSize)
{
    Target target;
    CQuickBitmap bitmap;
    MakeTwoRows(bitmap);
    bitmap.EnableGdiCache();

    // Partly outside: drawn, not cached.
    bitmap.Draw(target.dc, 14, 0, 4, 2);
    EXPECT_FALSE(bitmap.HasCache());

    bitmap.Draw(target.dc, 0, 0, 4, 2);
    ASSERT_TRUE(bitmap.HasCache());

    // Writes through GetBits keep the cache, so a draw of the same size
    // elsewhere shows the cached picture.
    MakeTwoRows(bitmap, RGB(0, 0, 255), RGB(0, 0, 255));
    ASSERT_FALSE(bitmap.HasCache()) << "Create and Fill drop the cache";
    bitmap.Draw(target.dc, 0, 0, 4, 2);
    BYTE* bits = bitmap.GetBits();
    for (int i = 0; i < 8; ++i)
        bits[i * 4 + 1] = 255; // every pixel cyan now
    bitmap.SetAlpha(0);
    ASSERT_TRUE(bitmap.HasCache());
    bitmap.Draw(target.dc, 6, 4, 4, 2);
    EXPECT_EQ(target.canvas.ColorAt(6, 4), RGB(0, 0, 255));
    EXPECT_EQ(target.canvas.ColorAt(9, 5), RGB(0, 0, 255));

    // Another size deletes the cache and stretches the pixels again.
    bitmap.Draw(target.dc, 0, 0, 8, 4);
    EXPECT_EQ(target.canvas.ColorAt(7, 3), RGB(0, 255, 255));
    // The stretched draw has left a cache of its own size.
    EXPECT_TRUE(bitmap.IsCacheOfSize(8, 4));
    // The order of these checks matters: asking about a size that does not match drops the cache,
    // which is why HasCache is false straight afterwards.
    EXPECT_FALSE(bitmap.IsCacheOfSize(4, 2));
    EXPECT_FALSE(bitmap.HasCache());
}

TEST(EngineQuickBitmapDraw, DrawWithOffsetTintsWhatIsDrawnNotThePixels)
{
    Target target;
    CQuickBitmap bitmap;
    MakeTwoRows(bitmap, RGB(10, 20, 30), RGB(200, 100, 0));
    bitmap.EnableGdiCache();
    bitmap.SetDisplayOffset(RGB(0, 0, 255));

    bitmap.DrawWithOffset(target.dc, 2, 2, 4, 2);
    // The blue of 30 with an offset of 255 stops at 255; a wrapped sum would show 29.
    EXPECT_EQ(target.canvas.ColorAt(2, 3), RGB(10, 20, 255));
    EXPECT_EQ(target.canvas.ColorAt(5, 2), RGB(200, 100, 255));
    EXPECT_EQ(bitmap.GetBits()[0], 30) << "blue byte of the first pixel unchanged";
    EXPECT_TRUE(bitmap.HasCache());

    bitmap.SetDisplayOffset(RGB(0, 0, 255));
    EXPECT_TRUE(bitmap.HasCache()) << "the same offset keeps the cache";
    bitmap.SetDisplayOffset(RGB(1, 0, 0));
    EXPECT_FALSE(bitmap.HasCache());
}

}  // namespace imaging_quick_bitmap_draw_test
