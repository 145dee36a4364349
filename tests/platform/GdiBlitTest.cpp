/*
 * Checks pixel transfer between bitmaps, device contexts and raw DIB memory by drawing on small
 * canvases and reading the words back. A test seeds pixels through At, Fill or the canvas's
 * starting colour, calls GDI on the canvas's dc and compares single words or a text picture.
 * Vertical order is the recurring rule: At counts rows from the top, while a DIB of positive
 * height stores its bottom row first. Many expectations include the top byte, since copies carry
 * alpha along and painting writes zero there. The tests share no state; Header32 supplies the
 * basic header that three of them feed to the DIB calls.
 */
#include "GdiTestCanvas.h"

#include "platform/gdi/GdiSurface.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace gdi_blit_test {

// A positive height describes bottom-up rows and a negative one top-down rows. Value
// initialisation leaves biCompression at 0, which is BI_RGB, and biSizeImage at 0, which
// uncompressed bitmaps allow.
BITMAPINFO Header32(int width, int height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    return info;
}

TEST(GdiBlit, SetDIBitsToDevicePutsTheFirstStoredRowAtTheBottom)
{
    GdiTestCanvas c(1, 2);
    // The rows differ in colour and in alpha (9 and 7), so both a swapped row order and a lost top
    // byte would fail. The call answers the number of scan lines copied, here 2.
    const uint32_t dib[2] = {GdiTestCanvas::Word(RGB(1, 2, 3), 9), GdiTestCanvas::Word(RGB(4, 5, 6), 7)};
    const BITMAPINFO info = Header32(1, 2);
    EXPECT_EQ(SetDIBitsToDevice(c.dc, 0, 0, 1, 2, 0, 0, 0, 2, dib, &info, DIB_RGB_COLORS), 2);
    EXPECT_EQ(c.At(0, 1), dib[0]);  // alpha travels with the copy
    EXPECT_EQ(c.At(0, 0), dib[1]);
}

TEST(GdiBlit, StretchDIBitsCountsTheSourceRectangleFromTheBottom)
{
    GdiTestCanvas c(1, 1);
    const uint32_t dib[3] = {0x10, 0x20, 0x30};  // bottom, middle, top
    const BITMAPINFO info = Header32(1, 3);
    // The source y is 0 here and 2 in the second call. With three bottom-up rows, 0 picks the
    // first stored word, 0x10, and 2 picks the last, 0x30.
    StretchDIBits(c.dc, 0, 0, 1, 1, 0, 0, 1, 1, dib, &info, DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(c.At(0, 0), 0x10u);
    StretchDIBits(c.dc, 0, 0, 1, 1, 0, 2, 1, 1, dib, &info, DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(c.At(0, 0), 0x30u);
}

TEST(GdiBlit, HalftoneShrinkAveragesTheBlockWhileColorOnColorPicksOnePixel)
{
    GdiTestCanvas src(2, 2);
    // Each pixel repeats one value, 10, 20, 30 or 40, in its four bytes, so the average is checked
    // on the alpha byte as well as on the colours.
    src.At(0, 0) = 0x0A0A0A0A;
    src.At(1, 0) = 0x14141414;
    src.At(0, 1) = 0x1E1E1E1E;
    src.At(1, 1) = 0x28282828;
    for (int mode : {HALFTONE, COLORONCOLOR}) {
        GdiTestCanvas dst(1, 1);
        SetStretchBltMode(dst.dc, mode);
        // The single target pixel has its centre at source position (1, 1), where the four pixels
        // meet. That position belongs to pixel (1, 1), which holds 0x28.
        StretchBlt(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, 2, 2, SRCCOPY);
        if (mode == HALFTONE) {
            EXPECT_EQ(dst.At(0, 0), 0x19191919u);  // (10 + 20 + 30 + 40) / 4 = 25 per byte
        } else {
            EXPECT_EQ(dst.At(0, 0), 0x28282828u);  // the pixel under the centre
        }
    }
}

TEST(GdiBlit, StretchEnlargesByRepeatingPixels)
{
    GdiTestCanvas src(2, 1);
    src.At(0, 0) = 1;
    src.At(1, 0) = 2;
    GdiTestCanvas dst(4, 2);
    // Both axes double. Target columns 0 and 1 show source column 0, columns 2 and 3 show source
    // column 1, and the one source row fills both target rows.
    StretchBlt(dst.dc, 0, 0, 4, 2, src.dc, 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(dst.At(0, 1), 1u);
    EXPECT_EQ(dst.At(1, 1), 1u);
    EXPECT_EQ(dst.At(2, 0), 2u);
    EXPECT_EQ(dst.At(3, 0), 2u);
}

TEST(GdiBlit, EnlargingTwiceShowsThePixelUnderEachTargetCentre)
{
    // Target and clip positions are columns of the target canvas, with clipRight excluded. The
    // target width is not stored because it is twice sourceWidth: 30 source columns cover target
    // columns 0 to 59 and leave 60 to 63 of the first canvas untouched.
    struct Case {
        int canvasWidth, targetX, clipLeft, clipRight, sourceX, sourceWidth;
    };
    // Odd and even starts and ends of the target and its clip, rows of every
    // alignment (odd canvas widths), and one target large enough to be
    // written past the cache.
    const Case cases[] = {
        {64, 0, 0, 64, 0, 30},   {67, 3, 4, 60, 1, 29},  {67, 2, 5, 66, 0, 32},
        {71, 1, 1, 2, 2, 17},    {1203, 1, 0, 1203, 0, 600},
    };
    for (const Case& c : cases) {
        // The wide case writes 1203 by 1800 words, more than 8 MB; the others need just a few
        // rows.
        const int rows = c.canvasWidth > 1000 ? 900 : 5;
        // Two spare columns to the right of the source rectangle hold other values, so reading
        // past its edge is counted as wrong pixels.
        GdiTestCanvas src(c.sourceX + c.sourceWidth + 2, rows, 0, true);
        // The unsigned products wrap modulo 2^32, which is well defined and gives neighbouring
        // pixels clearly different words.
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < c.sourceX + c.sourceWidth + 2; ++x)
                src.At(x, y) = uint32_t(x * 2654435761u + y * 40503u);
        GdiTestCanvas dst(c.canvasWidth, 2 * rows, RGB(1, 2, 3), true);
        // Read before the stretch, as the value expected outside the target or its clip.
        const uint32_t paper = dst.At(0, 0);
        IntersectClipRect(dst.dc, c.clipLeft, 0, c.clipRight, 2 * rows);
        ASSERT_TRUE(StretchBlt(dst.dc, c.targetX, 0, 2 * c.sourceWidth, 2 * rows, src.dc, c.sourceX, 0, c.sourceWidth,
                               rows, SRCCOPY));
        int wrong = 0;
        for (int y = 0; y < 2 * rows; ++y)
            for (int x = 0; x < c.canvasWidth; ++x) {
                // k is the column inside the target. The formula below comes down to (2k + 1) / 4:
                // k = 0 and 1 give the first source column, k = 2 and 3 (5 / 4 and 7 / 4) the
                // next. Left of the target k is negative, but src.At is evaluated just when inside
                // is true.
                const int k = x - c.targetX;
                const bool inside = k >= 0 && k < 2 * c.sourceWidth && x >= c.clipLeft && x < c.clipRight;
                // The nearest pixel: the one under the target pixel's centre.
                const int column = c.sourceX + (2 * k + 1) * c.sourceWidth / (4 * c.sourceWidth);
                // Mismatches are counted so that a broken case gives one message instead of one
                // per pixel.
                wrong += dst.At(x, y) != (inside ? src.At(column, y / 2) : paper);
            }
        EXPECT_EQ(wrong, 0) << "canvas " << c.canvasWidth << ", target at " << c.targetX << ", clip " << c.clipLeft
                            << " to " << c.clipRight;
    }
}

TEST(GdiBlit, RasterOperationsCombinePatternSourceAndDestination)
{
    // Between them the bytes F0, CC and AA present all eight combinations of destination, source
    // and pattern bits, so a wrong entry in a truth table changes the result.
    const uint32_t d = 0x00F0F0F0;
    const uint32_t s = 0x00CCCCCC;
    const uint32_t p = 0x00AAAAAA;  // the brush colour as a word
    struct Case {
        DWORD rop;
        uint32_t expected;
    };
    // In the last case s & p is 0x88 and d & ~p is 0x50 in each colour byte, giving 0xD8.
    // NOTSRCCOPY, DSTINVERT and WHITENESS expect 0xFF in the top byte too: the operations work on
    // whole words.
    const Case cases[] = {
        {SRCCOPY, s},           {SRCAND, s & d},       {SRCPAINT, s | d},   {SRCINVERT, s ^ d},
        {NOTSRCCOPY, ~s},       {DSTINVERT, ~d},       {PATCOPY, p},        {PATINVERT, p ^ d},
        {BLACKNESS, 0},         {WHITENESS, ~0u},      {0x00A000C9, p & d}, {0x00FA0089, p | d},
        {MERGECOPY, p & s},     {0x00CA0749, (s & p) | (d & ~p)},  // general truth table
    };
    GdiTestCanvas src(1, 1);
    src.At(0, 0) = s;
    for (const Case& k : cases) {
        GdiTestCanvas dst(1, 1);
        dst.At(0, 0) = d;
        // Equal channels make the brush word the same whichever order red and blue are stored in.
        HBRUSH brush = CreateSolidBrush(RGB(0xAA, 0xAA, 0xAA));
        HGDIOBJ old = SelectObject(dst.dc, brush);
        BitBlt(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, k.rop);
        EXPECT_EQ(dst.At(0, 0), k.expected) << std::hex << k.rop;
        // The brush leaves the context before it is deleted, so the deletion does not meet a
        // selected object.
        SelectObject(dst.dc, old);
        DeleteObject(brush);
    }
}

TEST(GdiBlit, PatBltRefusesSourceOperationsAndPaintsThePattern)
{
    GdiTestCanvas c(4, 2, RGB(0, 0, 0));
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    SelectObject(c.dc, brush);
    // SRCCOPY needs a source and PatBlt has none, so the call must fail.
    EXPECT_FALSE(PatBlt(c.dc, 0, 0, 4, 2, SRCCOPY));
    EXPECT_TRUE(PatBlt(c.dc, 1, 0, 2, 2, PATCOPY));
    EXPECT_EQ(c.Picture(RGB(0, 0, 255)), ".##.\n.##.\n");
    // The rectangle runs from x = 1 up to 3 and y = 1 up to 2, ends excluded. Inverting blue gives
    // yellow, and the alpha of 255 shows that the brush had left 0 there.
    PatBlt(c.dc, 3, 2, -2, -1, DSTINVERT);  // negative sizes count back from the corner
    EXPECT_EQ(c.At(1, 1), GdiTestCanvas::Word(RGB(255, 255, 0), 255));
    SelectObject(c.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
}

TEST(GdiBlit, OverlappingCopyWithinOneContextMovesThePicture)
{
    GdiTestCanvas c(5, 5);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x) c.At(x, y) = uint32_t(y * 5 + x);
    }
    // Source and target share 3 x 3 pixels. A plain copy from the top left would overwrite pixels
    // before reading them and smear the 0 down the diagonal; (4, 4) must receive the old (3, 3),
    // which is 3 * 5 + 3 = 18. The second copy moves the other way, so neither fixed direction
    // passes both.
    BitBlt(c.dc, 1, 1, 4, 4, c.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(c.At(1, 1), 0u);
    EXPECT_EQ(c.At(4, 4), 18u);
    BitBlt(c.dc, 0, 0, 4, 4, c.dc, 1, 1, SRCCOPY);
    EXPECT_EQ(c.At(0, 0), 0u);
    EXPECT_EQ(c.At(3, 3), 18u);
}

TEST(GdiBlit, SourceOutsideItsBitmapLeavesTheTargetAlone)
{
    GdiTestCanvas src(2, 2, RGB(0, 0, 0));
    GdiTestCanvas dst(4, 1, RGB(255, 0, 0));
    // Target column x reads source column x - 1. Columns 0 and 3 would need source columns -1 and
    // 2, which do not exist, so they keep their red.
    BitBlt(dst.dc, 0, 0, 4, 1, src.dc, -1, 0, SRCCOPY);
    EXPECT_EQ(dst.Picture(RGB(0, 0, 0)), ".##.\n");
}

TEST(GdiBlit, MonochromeBitmapsTakeTheTextAndBackgroundColours)
{
    const BYTE bits[2] = {0xA0, 0x00};  // one row: white, black, white, black
    HBITMAP mono = CreateBitmap(4, 1, 1, 1, bits);
    HDC monoDc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(monoDc, mono);
    GdiTestCanvas c(4, 1);
    SetTextColor(c.dc, RGB(255, 0, 0));
    SetBkColor(c.dc, RGB(0, 0, 255));
    // A set bit takes the target context's background colour and a clear bit its text colour, so
    // 1010 becomes blue, red, blue, red.
    BitBlt(c.dc, 0, 0, 4, 1, monoDc, 0, 0, SRCCOPY);
    EXPECT_EQ(c.ColorAt(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(c.ColorAt(1, 0), RGB(255, 0, 0));

    // Colour to one bit: the source background colour becomes white.
    c.Fill(RGB(9, 9, 9));
    c.At(2, 0) = GdiTestCanvas::Word(RGB(1, 2, 3));
    SetBkColor(c.dc, RGB(9, 9, 9));
    // Pixels 0, 1 and 3 equal the background colour and become 1, while pixel 2 differs and
    // becomes 0. The bits 1101 at the high end of the byte make 0xD0.
    BitBlt(monoDc, 0, 0, 4, 1, c.dc, 0, 0, SRCCOPY);
    BYTE out[2] = {};
    EXPECT_EQ(GetBitmapBits(mono, 2, out), 2);
    EXPECT_EQ(out[0], 0xD0);
    SelectObject(monoDc, old);
    DeleteObject(mono);
    DeleteDC(monoDc);
}

TEST(GdiBlit, DrawingWritesAlphaZeroAndCopiesKeepAlpha)
{
    GdiTestCanvas c(2, 1);
    c.Fill(RGB(0, 0, 0), 200);
    CDC* dc = CDC::FromHandle(c.dc);
    dc->FillSolidRect(0, 0, 1, 1, RGB(10, 20, 30));
    EXPECT_EQ(c.At(0, 0), GdiTestCanvas::Word(RGB(10, 20, 30), 0));
    EXPECT_EQ(c.At(1, 0), GdiTestCanvas::Word(RGB(0, 0, 0), 200));
    EXPECT_EQ(dc->GetBkColor(), RGB(10, 20, 30));  // the framework's fill leaves its colour behind
    EXPECT_EQ(SetPixel(c.dc, 1, 0, RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(c.dc, 1, 0), RGB(1, 2, 3));
    // Column 2 is the first one past a canvas two pixels wide.
    EXPECT_EQ(GetPixel(c.dc, 2, 0), CLR_INVALID);
}

TEST(GdiBlit, GetDIBitsReadsRowsInTheAskedOrder)
{
    GdiTestCanvas c(2, 2);
    c.At(0, 0) = 1;  // top row
    c.At(0, 1) = 2;  // bottom row
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    // With no buffer and a bit count of 0 the call just describes the bitmap in the header: 2 * 2
    // pixels * 4 bytes = 16. The later calls reuse that header.
    ASSERT_EQ(GetDIBits(c.dc, c.bitmap, 0, 2, nullptr, &info, DIB_RGB_COLORS), 2);
    EXPECT_EQ(info.bmiHeader.biWidth, 2);
    EXPECT_EQ(info.bmiHeader.biHeight, 2);
    EXPECT_EQ(info.bmiHeader.biBitCount, 32);
    EXPECT_EQ(info.bmiHeader.biSizeImage, 16u);
    uint32_t rows[4] = {};
    EXPECT_EQ(GetDIBits(c.dc, c.bitmap, 0, 2, rows, &info, DIB_RGB_COLORS), 2);
    // A row is two words, so rows[0] and rows[2] are the left pixels of the first and second
    // stored row.
    EXPECT_EQ(rows[0], 2u);
    EXPECT_EQ(rows[2], 1u);
    // A negative height asks for top-down rows, which swaps the two values.
    info.bmiHeader.biHeight = -2;
    GetDIBits(c.dc, c.bitmap, 0, 2, rows, &info, DIB_RGB_COLORS);
    EXPECT_EQ(rows[0], 1u);
    EXPECT_EQ(rows[2], 2u);
    // At 24 bits a row of two pixels takes 6 bytes, padded to 8. The height is positive again, so
    // the single scan line read from index 0 is the bottom one.
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biHeight = 2;
    BYTE rgb[16] = {};
    c.At(1, 1) = GdiTestCanvas::Word(RGB(7, 8, 9), 255);
    EXPECT_EQ(GetDIBits(c.dc, c.bitmap, 0, 1, rgb, &info, DIB_RGB_COLORS), 1);
    EXPECT_EQ(rgb[3], 9);  // B, G, R of the second pixel of the bottom row
    EXPECT_EQ(rgb[5], 7);
}

// A context lends its pixels under a rectangle only where copying them out
// and back in would touch exactly those pixels, narrowed to what it can change.
TEST(GdiBlit, PixelsAreLentOnlyWhereACopyOutAndBackWouldTouchTheSame)
{
    struct Case {
        const char* what;
        bool topDown;
        POINT origin;  // window origin
        RECT clip;     // logical; empty: no clip
        RECT hole;     // cut out of the clip; empty: none
        int mapMode;
        RECT asked;
        bool lent;
        RECT narrowed;
    };
    const RECT none{0, 0, 0, 0};
    const Case cases[] = {
        {"plain", false, {0, 0}, none, none, MM_TEXT, {2, 3, 8, 6}, true, {2, 3, 8, 6}},
        {"top-down rows", true, {0, 0}, none, none, MM_TEXT, {2, 3, 8, 6}, true, {2, 3, 8, 6}},
        {"window origin", false, {5, 5}, none, none, MM_TEXT, {5, 5, 10, 10}, true, {5, 5, 10, 10}},
        {"past the bitmap", false, {0, 0}, none, none, MM_TEXT, {15, -2, 30, 4}, true, {15, 0, 20, 4}},
        {"one clip rectangle", false, {0, 0}, {4, 2, 12, 8}, none, MM_TEXT, {0, 0, 20, 10}, true, {4, 2, 12, 8}},
        {"inside a two-part clip", false, {0, 0}, {0, 0, 20, 10}, {8, 0, 10, 10}, MM_TEXT, {2, 2, 6, 5}, true,
         {2, 2, 6, 5}},
        {"across a two-part clip", false, {0, 0}, {0, 0, 20, 10}, {8, 0, 10, 10}, MM_TEXT, {6, 2, 12, 5}, false,
         none},
        {"scaled mapping", false, {0, 0}, none, none, MM_ANISOTROPIC, {2, 3, 8, 6}, false, none},
        {"wholly outside", false, {0, 0}, none, none, MM_TEXT, {30, 30, 40, 40}, true, none},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        GdiTestCanvas c(20, 10, 0xFFFFFF, k.topDown);
        SetMapMode(c.dc, k.mapMode);
        // Extents take effect in a scalable mode, so the mode is set first. One logical unit then
        // spans two pixels, and lending must be refused.
        if (k.mapMode == MM_ANISOTROPIC) {
            SetWindowExtEx(c.dc, 1, 1, nullptr);
            SetViewportExtEx(c.dc, 2, 2, nullptr);
        }
        SetWindowOrgEx(c.dc, k.origin.x, k.origin.y, nullptr);
        if (k.clip.right > k.clip.left)
            IntersectClipRect(c.dc, k.clip.left, k.clip.top, k.clip.right, k.clip.bottom);
        if (k.hole.right > k.hole.left)
            ExcludeClipRect(c.dc, k.hole.left, k.hole.top, k.hole.right, k.hole.bottom);
        // The call narrows this rectangle in place, so it works on a copy and the case keeps what
        // was asked.
        RECT area = k.asked;
        BYTE* topLeft = nullptr;
        std::ptrdiff_t pitch = 0;
        ASSERT_EQ(VsGetDCPixels(c.dc, &area, &topLeft, &pitch), k.lent);
        if (!k.lent)
            continue;
        EXPECT_EQ(area.left, k.narrowed.left);
        EXPECT_EQ(area.top, k.narrowed.top);
        EXPECT_EQ(area.right, k.narrowed.right);
        EXPECT_EQ(area.bottom, k.narrowed.bottom);
        // A rectangle wholly outside is still lent, but as an empty one; there is no pixel for
        // topLeft to be compared with.
        if (area.right <= area.left)
            continue;
        // The narrowed rectangle stays in logical units. With the window origin at (5, 5), logical
        // (5, 5) is pixel (0, 0) of the canvas, hence the subtraction.
        EXPECT_EQ(topLeft, reinterpret_cast<BYTE*>(&c.At(area.left - k.origin.x, area.top - k.origin.y)));
        // The pitch leads from one row to the row shown below it: 20 pixels * 4 bytes = 80. In
        // bottom-up memory that row lies earlier, so the pitch is negative.
        EXPECT_EQ(pitch, k.topDown ? 80 : -80);
    }
    // Two pixels per unit: a unit is no longer one pixel.
    std::vector<uint32_t> fine(40 * 20);
    // The vector owns the pixels, so it has to outlive the context drawing on them; the context is
    // deleted first.
    HDC scaled = VsCreateDCOnPixels(reinterpret_cast<BYTE*>(fine.data()), 40 * 4, 40, 20, 2);
    RECT area{0, 0, 4, 4};
    BYTE* topLeft = nullptr;
    std::ptrdiff_t pitch = 0;
    EXPECT_FALSE(VsGetDCPixels(scaled, &area, &topLeft, &pitch));
    DeleteDC(scaled);
}

TEST(GdiBlit, DamagedHeadersAreRefused)
{
    GdiTestCanvas c(1, 1);
    uint32_t pixel = 0;
    BITMAPINFO info = Header32(1, 1);
    // A row of 2^30 pixels at 4 bytes is 2^32 bytes, which becomes 0 in 32-bit arithmetic. The
    // header must be refused, as just one word stands behind it.
    info.bmiHeader.biWidth = 1 << 30;
    EXPECT_EQ(SetDIBitsToDevice(c.dc, 0, 0, 1, 1, 0, 0, 0, 1, &pixel, &info, DIB_RGB_COLORS), 0);
    info = Header32(1, 1);
    info.bmiHeader.biBitCount = 7;
    EXPECT_EQ(StretchDIBits(c.dc, 0, 0, 1, 1, 0, 0, 1, 1, &pixel, &info, DIB_RGB_COLORS, SRCCOPY), 0);
    info = Header32(1, 1);
    // Run-length data has no directly addressable pixels, so no section can be made from it, and
    // the bits pointer stays null.
    info.bmiHeader.biCompression = BI_RLE8;
    void* bits = nullptr;
    EXPECT_EQ(CreateDIBSection(c.dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    EXPECT_EQ(bits, nullptr);
}

}  // namespace gdi_blit_test
