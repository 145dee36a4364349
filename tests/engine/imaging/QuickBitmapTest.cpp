/*
 * Checks the 32-bit bitmap's memory handling, fills, format conversions, padding and resizing by
 * comparing pixel bytes. Pixels are stored blue, green, red, alpha with the bottom row first, and
 * PixelAt, SetPixel and MakeGradient use that layout, so y = 0 is the bottom row throughout.
 * MakeGradient gives position-dependent values, which lets crops, flips and offsets be traced back
 * to a source pixel. Several tests call one bitmap repeatedly, so the state left by one call is
 * the starting point for the next.
 */
#include "engine/imaging/QuickBitmap.h"

#include "common/Throws.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/PixelMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

namespace imaging_quick_bitmap_test {

using torvane::CQuickBitmap;

using Bgra = std::array<BYTE, 4>;

// The cast to size_t comes before the multiplication so that the offset is not computed in int.
// There is no bounds check: x and y must lie inside the bitmap.
Bgra PixelAt(const CQuickBitmap& bitmap, int x, int y)
{
    const BYTE* p = bitmap.GetBits() + (static_cast<size_t>(y) * bitmap.GetWidth() + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

void SetPixel(CQuickBitmap& bitmap, int x, int y, Bgra value)
{
    BYTE* p = bitmap.GetBits() + (static_cast<size_t>(y) * bitmap.GetWidth() + x) * 4;
    std::copy(value.begin(), value.end(), p);
}

// Returns a copy, so it can be held and compared after the bitmap changes.
std::vector<BYTE> Bytes(const CQuickBitmap& bitmap)
{
    return {bitmap.GetBits(), bitmap.GetBits() + size_t(bitmap.GetWidth()) * bitmap.GetHeight() * 4};
}

// A bitmap whose pixels all differ: B = x, G = y, R = x + y, A = 100 + x.
void MakeGradient(CQuickBitmap& bitmap, int width, int height)
{
    bitmap.Create(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            SetPixel(bitmap, x, y, {BYTE(x), BYTE(y), BYTE(x + y), BYTE(100 + x)});
}


TEST(EngineQuickBitmap, CreateAtTheSameSizeOnlyClearsAndTheHeaderFollowsTheSize)
{
    CQuickBitmap bitmap;
    EXPECT_EQ(bitmap.GetBitmapInfo(), nullptr);
    bitmap.Create(3, 2);
    bitmap.Fill(RGB(1, 2, 3), 4);
    const BYTE* before = bitmap.GetBits();
    bitmap.Create(3, 2);
    // An unchanged pointer shows that the buffer was reused, and the 24 zero bytes (3 * 2 * 4)
    // show that the old fill was still cleared.
    EXPECT_EQ(bitmap.GetBits(), before);
    EXPECT_EQ(Bytes(bitmap), std::vector<BYTE>(24, 0));

    bitmap.Create(5, 7);
    const BITMAPINFOHEADER& header = bitmap.GetBitmapInfo()->bmiHeader;
    EXPECT_EQ(header.biSize, 40u);
    EXPECT_EQ(header.biWidth, 5);
    // A positive height in a Windows bitmap header means the rows are stored bottom first, which
    // matches the pixel layout.
    EXPECT_EQ(header.biHeight, 7);
    EXPECT_EQ(header.biPlanes, 1);
    EXPECT_EQ(header.biBitCount, 32);
    EXPECT_EQ(header.biCompression, DWORD(BI_RGB));
    EXPECT_EQ(Bytes(bitmap), std::vector<BYTE>(5 * 7 * 4, 0));
}

TEST(EngineQuickBitmap, SizesPastTheLimitAreRefusedAndLeaveNoPixels)
{
    // 536,870,911 pixels is the largest; one more row past it must not wrap
    // into a small allocation.
    CQuickBitmap bitmap;
    bitmap.Create(2, 2);
    // 65536 * 8192 is 536,870,912 pixels, one above the limit; at 4 bytes each that is 2^31 bytes,
    // too many for a signed 32-bit size. The earlier 2 by 2 pixels are gone after the throw.
    EXPECT_TRUE(ThrowsFrameworkException<CMemoryException>([&] { bitmap.Create(65536, 8192); }));
    EXPECT_FALSE(bitmap.IsValid());
    EXPECT_EQ(bitmap.GetBitmapInfo(), nullptr);
    // In 32-bit arithmetic this product would wrap to 1 and look like a one-pixel bitmap.
    EXPECT_TRUE(ThrowsFrameworkException<CMemoryException>([&] { bitmap.Create(INT32_MAX, INT32_MAX); }));

    // A zero side is not an error: nothing is thrown, and the bitmap simply holds no pixels.
    bitmap.Create(0, 5);
    EXPECT_FALSE(bitmap.IsValid());
}

TEST(EngineQuickBitmap, CopyFromTakesPixelsAndTagsButNotFromAnEmptySource)
{
    CQuickBitmap source;
    MakeGradient(source, 4, 3);
    source.SetColorSpaceTag(3);
    source.SetChannelTag(2);

    CQuickBitmap copy;
    copy.CopyFrom(source);
    EXPECT_EQ(Bytes(copy), Bytes(source));
    EXPECT_EQ(copy.GetColorSpaceTag(), 3);
    EXPECT_EQ(copy.GetChannelTag(), 2);

    // Copying from an empty bitmap is a no-op, so both the pixels and the tags of the destination
    // survive.
    CQuickBitmap empty;
    copy.CopyFrom(empty);
    EXPECT_EQ(Bytes(copy), Bytes(source));
    EXPECT_EQ(copy.GetColorSpaceTag(), 3);

    CQuickBitmap tagsOnly;
    tagsOnly.CopyExtraFrom(source);
    EXPECT_FALSE(tagsOnly.IsValid());
    EXPECT_EQ(tagsOnly.GetChannelTag(), 2);
}

TEST(EngineQuickBitmap, AttachAdoptsTheBufferAndANullBufferThrows)
{
    CQuickBitmap bitmap;
    // The buffer comes from the pixel allocator because Attach passes ownership to the bitmap,
    // which releases it; the test must not free it.
    BYTE* buffer = static_cast<BYTE*>(VsAllocPixelsZeroed(6 * 4));
    bitmap.Attach(buffer, 3, 2);
    EXPECT_EQ(bitmap.GetBits(), buffer);
    EXPECT_EQ(bitmap.GetBitmapInfo()->bmiHeader.biWidth, 3);

    // The throw also costs the bitmap the 3 by 2 buffer it held before.
    EXPECT_TRUE(ThrowsFrameworkException<CMemoryException>([&] { bitmap.Attach(nullptr, 3, 2); }));
    EXPECT_FALSE(bitmap.IsValid());

    // A buffer with a side below 1 is released (the leak checker sees it).
    bitmap.Attach(static_cast<BYTE*>(VsAllocPixels(16)), -1, 4);
    EXPECT_FALSE(bitmap.IsValid());
    // Clear and SetAlpha must both cope with a bitmap that has no pixels.
    bitmap.Clear();
    bitmap.SetAlpha(1);
}

TEST(EngineQuickBitmap, FillsAndAlpha)
{
    CQuickBitmap bitmap;
    bitmap.Create(2, 1);
    // A COLORREF keeps red in its lowest byte, so 0x0000FF is pure red and lands in the third byte
    // of the pixel.
    bitmap.Fill(0x0000FF, 128);
    EXPECT_EQ(PixelAt(bitmap, 1, 0), (Bgra{0, 0, 255, 128}));

    bitmap.SetAlpha(7);
    EXPECT_EQ(PixelAt(bitmap, 0, 0), (Bgra{0, 0, 255, 7}));
    bitmap.AlphaToGrey();
    EXPECT_EQ(PixelAt(bitmap, 0, 0), (Bgra{7, 7, 7, 7}));

    CQuickBitmap other;
    MakeGradient(other, 2, 1);
    bitmap.CopyAlphaFrom(other);
    EXPECT_EQ(PixelAt(bitmap, 1, 0), (Bgra{7, 7, 7, 101}));

    CQuickBitmap otherSize;
    MakeGradient(otherSize, 1, 2);
    bitmap.CopyAlphaFrom(otherSize);
    EXPECT_EQ(PixelAt(bitmap, 0, 0), (Bgra{7, 7, 7, 100}));
}

TEST(EngineQuickBitmap, FillCheckerPaintsSquareCellsFromTheCornerWithTheSecondColour)
{
    const COLORREF first = RGB(255, 255, 255);
    const COLORREF second = RGB(0, 0, 0);
    const auto isFirst = [](const CQuickBitmap& b, int x, int y) { return PixelAt(b, x, y)[0] == 255; };

    CQuickBitmap bitmap;
    bitmap.Create(64, 20);
    // A cell size of -1 lets the bitmap choose: the checks expect cells of 8 pixels at 64 by 20,
    // and of 1 pixel at 5 by 2 further down. With x = 8 and y = 0 the cell sum is 1, which is odd,
    // so the first colour is expected.
    bitmap.FillChecker(-1, first, second);
    for (int y : {0, 7, 8, 15, 16})
        for (int x : {0, 7, 8, 15, 16, 63})
            EXPECT_EQ(isFirst(bitmap, x, y), (x / 8 + y / 8) % 2 == 1) << x << "," << y;
    EXPECT_EQ(PixelAt(bitmap, 0, 0)[3], 0) << "alpha untouched";

    bitmap.Create(5, 2);
    bitmap.FillChecker(-1, first, second);
    for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(isFirst(bitmap, x, 0), x % 2 == 1);
        EXPECT_EQ(isFirst(bitmap, x, 1), x % 2 == 0);
    }

    bitmap.Create(5, 2);
    // A cell size of 0 paints nothing, so the zeros from Create remain.
    bitmap.FillChecker(0, first, second);
    EXPECT_EQ(Bytes(bitmap), std::vector<BYTE>(40, 0));
}

TEST(EngineQuickBitmap, ConversionsInAndOut)
{
    // Two top-down rows of R, G, B: the first row becomes the bitmap's top
    // (second) row.
    const std::vector<BYTE> rgb = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    CQuickBitmap bitmap;
    bitmap.FromRGB24(rgb.data(), 2, 2);
    // The first input pixel 1, 2, 3 is at the top left, so it is found at y = 1 with red and blue
    // swapped and an opaque alpha.
    EXPECT_EQ(PixelAt(bitmap, 0, 1), (Bgra{3, 2, 1, 255}));
    EXPECT_EQ(PixelAt(bitmap, 1, 0), (Bgra{12, 11, 10, 255}));
    std::vector<BYTE> back(12, 0);
    bitmap.ToRGB24(back.data(), 2, 2);
    EXPECT_EQ(back, rgb);

    std::vector<BYTE> untouched(12, 0xEE);
    bitmap.ToRGB24(untouched.data(), 1, 2);
    EXPECT_EQ(untouched, std::vector<BYTE>(12, 0xEE)) << "another size writes nothing";

    const std::vector<BYTE> rgba = {1, 2, 3, 40, 5, 6, 7, 80};
    // The rows are flipped and red and blue swapped as before, but here the alpha is taken from
    // the input instead of being set to 255.
    bitmap.FromRGBAFlipped(rgba.data(), 1, 2);
    EXPECT_EQ(PixelAt(bitmap, 0, 1), (Bgra{3, 2, 1, 40}));
    EXPECT_EQ(PixelAt(bitmap, 0, 0), (Bgra{7, 6, 5, 80}));

    const std::vector<BYTE> grey = {9, 200};
    bitmap.FromGrey8(grey.data(), 2, 1);
    EXPECT_EQ(PixelAt(bitmap, 1, 0), (Bgra{200, 200, 200, 255}));

    const std::vector<BYTE> bgra = {1, 2, 3, 4};
    bitmap.FromBGRA(bgra.data(), 1, 1);
    EXPECT_EQ(PixelAt(bitmap, 0, 0), (Bgra{1, 2, 3, 4}));

    bitmap.FromRGB24(nullptr, 3, 3);
    EXPECT_EQ(bitmap.GetWidth(), 1) << "a null buffer changes nothing";
}

TEST(EngineQuickBitmap, FromBGRAOverCheckerDividesBy256Over8PixelCells)
{
    // 16 by 9 is just enough to reach a second cell in both directions, at x = 8 and at y = 8.
    std::vector<BYTE> source(16 * 9 * 4, 0);
    for (size_t i = 0; i < 16 * 4; i += 4)
        source[i] = source[i + 1] = source[i + 2] = source[i + 3] = 255; // bottom row opaque white
    CQuickBitmap bitmap;
    bitmap.FromBGRAOverChecker(source.data(), 16, 9);
    // Dividing by 256 instead of 255 darkens slightly: white gives 255 * 255 / 256 = 254 even at
    // full alpha, and under transparent pixels the grey 244 gives 244 * 255 / 256 = 243.
    EXPECT_EQ(PixelAt(bitmap, 0, 0), (Bgra{254, 254, 254, 255}));
    EXPECT_EQ(PixelAt(bitmap, 0, 1), (Bgra{243, 243, 243, 0})) << "corner cell grey 244";
    EXPECT_EQ(PixelAt(bitmap, 8, 1), (Bgra{203, 203, 203, 0}));
    EXPECT_EQ(PixelAt(bitmap, 0, 8), (Bgra{203, 203, 203, 0}));
    EXPECT_EQ(PixelAt(bitmap, 8, 8), (Bgra{243, 243, 243, 0}));
}

TEST(EngineQuickBitmap, FromBGRACentredCropsALargerSourceAndFillsTheMargin)
{
    CQuickBitmap source;
    MakeGradient(source, 4, 4);

    CQuickBitmap bitmap;
    // The crop skips (4 - 2) / 2 = 1 pixel on each side, so the target's corner is source pixel 1,
    // 1.
    bitmap.FromBGRACentred(2, 2, source.GetBits(), 4, 4, RGB(10, 20, 30), FALSE);
    EXPECT_EQ(PixelAt(bitmap, 0, 0), PixelAt(source, 1, 1));
    EXPECT_EQ(PixelAt(bitmap, 1, 1), PixelAt(source, 2, 2));

    // The spare width 7 - 4 = 3 is odd and its half rounds down, leaving a margin of 1 on the left
    // and 2 on the right. The picture covers 1 to 4 in both directions.
    bitmap.FromBGRACentred(7, 6, source.GetBits(), 4, 4, RGB(10, 20, 30), FALSE);
    EXPECT_EQ(PixelAt(bitmap, 1, 1), PixelAt(source, 0, 0));
    EXPECT_EQ(PixelAt(bitmap, 4, 4), PixelAt(source, 3, 3));
    EXPECT_EQ(PixelAt(bitmap, 0, 0), (Bgra{30, 20, 10, 255}));
    EXPECT_EQ(PixelAt(bitmap, 6, 5), (Bgra{30, 20, 10, 255}));

    // With TRUE the margin keeps its colour but gets alpha 0.
    bitmap.FromBGRACentred(7, 6, source.GetBits(), 4, 4, RGB(10, 20, 30), TRUE);
    EXPECT_EQ(PixelAt(bitmap, 5, 1), (Bgra{30, 20, 10, 0}));
}

TEST(EngineQuickBitmap, PadToAspectCentresThePictureOnATransparentCanvas)
{
    struct Case {
        int width, height;
        double ratio;
        int newWidth, newHeight, left, bottom;
    };
    // The ratio is height over width: 30 by 20 already has 2/3 and stays unchanged. For 100 by 50
    // at ratio 1 the height grows to 100, with (100 - 50) / 2 = 25 empty rows below the picture.
    for (const Case& c : {Case{100, 50, 1.0, 100, 100, 0, 25}, Case{50, 100, 1.0, 100, 100, 25, 0},
                          Case{30, 20, 2.0 / 3.0, 30, 20, 0, 0}}) {
        CQuickBitmap bitmap;
        MakeGradient(bitmap, c.width, c.height);
        bitmap.SetColorSpaceTag(2);
        CQuickBitmap original;
        original.CopyFrom(bitmap);

        bitmap.PadToAspect(c.ratio);
        ASSERT_EQ(bitmap.GetWidth(), c.newWidth);
        ASSERT_EQ(bitmap.GetHeight(), c.newHeight);
        EXPECT_EQ(PixelAt(bitmap, c.left, c.bottom), PixelAt(original, 0, 0));
        EXPECT_EQ(PixelAt(bitmap, c.left + c.width - 1, c.bottom + c.height - 1),
                  PixelAt(original, c.width - 1, c.height - 1));
        // Without a margin on that side, the coordinate minus one would lie outside the bitmap, so
        // the transparent pixel is looked up only where a margin exists.
        if (c.bottom > 0) {
            EXPECT_EQ(PixelAt(bitmap, c.left, c.bottom - 1), (Bgra{0, 0, 0, 0}));
        }
        if (c.left > 0) {
            EXPECT_EQ(PixelAt(bitmap, c.left - 1, c.bottom), (Bgra{0, 0, 0, 0}));
        }
        EXPECT_EQ(bitmap.GetColorSpaceTag(), 2);
    }

    CQuickBitmap bitmap;
    MakeGradient(bitmap, 4, 2);
    // Zero, negative, enormous and NaN ratios leave the picture at its size. A NaN fails ordinary
    // comparisons, so a check written only as ratio <= 0 would let it through.
    for (double ratio : {0.0, -1.0, 1e300, std::numeric_limits<double>::quiet_NaN()}) {
        bitmap.PadToAspect(ratio);
        EXPECT_EQ(bitmap.GetWidth(), 4) << ratio;
        EXPECT_EQ(bitmap.GetHeight(), 2) << ratio;
    }
}

TEST(EngineQuickBitmap, ResizeResamplesInPlaceAndKeepsTheTags)
{
    CQuickBitmap bitmap;
    bitmap.Create(100, 50);
    bitmap.Fill(RGB(10, 20, 30), 40);
    bitmap.SetChannelTag(4);
    const BYTE* before = bitmap.GetBits();

    // Resizing to the current size and to a zero side both leave the buffer itself in place, as
    // the unchanged pointer shows.
    bitmap.Resize(100, 50);
    bitmap.Resize(0, 7);
    EXPECT_EQ(bitmap.GetBits(), before);

    bitmap.Resize(50, 25);
    EXPECT_EQ(bitmap.GetWidth(), 50);
    EXPECT_EQ(bitmap.GetBitmapInfo()->bmiHeader.biHeight, 25);
    // The picture has one uniform colour, so resampling must return it exactly, whatever the
    // weights of the filter.
    EXPECT_EQ(PixelAt(bitmap, 24, 12), (Bgra{30, 20, 10, 40}));
    EXPECT_EQ(bitmap.GetChannelTag(), 4);
}

TEST(EngineQuickBitmap, ResizeFromCopiesTagsOnlyAtTheSameSize)
{
    CQuickBitmap source;
    source.Create(4, 4);
    source.Fill(RGB(200, 100, 50), 255);
    source.SetColorSpaceTag(1);

    CQuickBitmap bitmap;
    bitmap.ResizeFrom(source, 4, 4);
    EXPECT_EQ(Bytes(bitmap), Bytes(source));
    EXPECT_EQ(bitmap.GetColorSpaceTag(), 1);

    CQuickBitmap resized;
    resized.ResizeFrom(source, 8, 2);
    EXPECT_EQ(resized.GetWidth(), 8);
    EXPECT_EQ(PixelAt(resized, 7, 1), (Bgra{50, 100, 200, 255}));
    // A real resample leaves the tag at its initial 0, unlike the equal-size copy above and unlike
    // Resize, which keeps it.
    EXPECT_EQ(resized.GetColorSpaceTag(), 0);

    // Its own pixels as the source.
    resized.ResizeFrom(resized, 3, 3);
    // Source and destination are the same object here, so the old pixels must stay readable until
    // the new ones have been computed.
    EXPECT_EQ(PixelAt(resized, 2, 2), (Bgra{50, 100, 200, 255}));
}

TEST(EngineQuickBitmap, MakeThumbnailFitsTheLongerSide)
{
    struct Case {
        int sourceWidth, sourceHeight, side, width, height;
    };
    // The longer side becomes 64 and the other follows: 100 * 64 / 400 = 16. For 3000 by 2 the
    // short side would come to 0.04 and is raised to 1. For 128 by 129 it is 63.5, which rounds to
    // 64 where cutting off would give 63.
    for (const Case& c : {Case{400, 100, 64, 64, 16}, Case{100, 400, 64, 16, 64}, Case{3000, 2, 64, 64, 1},
                          Case{128, 129, 64, 64, 64}}) {
        std::vector<BYTE> source(size_t(c.sourceWidth) * c.sourceHeight * 4, 77);
        CQuickBitmap bitmap;
        bitmap.MakeThumbnail(source.data(), c.sourceWidth, c.sourceHeight, c.side);
        EXPECT_EQ(bitmap.GetWidth(), c.width);
        EXPECT_EQ(bitmap.GetHeight(), c.height);
        EXPECT_EQ(PixelAt(bitmap, c.width - 1, c.height - 1), (Bgra{77, 77, 77, 77}));
    }

    CQuickBitmap bitmap;
    // Neither a null source nor a side of 0 creates any pixels.
    bitmap.MakeThumbnail(nullptr, 4, 4, 2);
    const BYTE pixel[4] = {};
    bitmap.MakeThumbnail(pixel, 1, 1, 0);
    EXPECT_FALSE(bitmap.IsValid());
}

}  // namespace imaging_quick_bitmap_test
