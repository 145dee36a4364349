/*
 * Checks drawing of raw pixel buffers into a device context, and conversion between such buffers,
 * device bitmaps and global-memory DIBs. The drawing test paints one small image after another
 * onto the same grey canvas and reads single pixels back with GetPixel, so untouched grey also
 * shows where nothing was drawn. The conversion tests go from bytes to bitmap and back through the
 * screen's device context. The bitmap creation method is a setting shared between calls, so it has
 * to be put back after use.
 */
#include "platform/gdi/Gdi.h"
#include "platform/imaging/ImagingKit.h"
#include "platform/imaging/KitDraw.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace kit_draw_test {

// A 4 x 3 memory device context over a DIB section filled with grey.
struct Canvas {
    HDC dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    HBITMAP section = nullptr;
    HGDIOBJ old = nullptr;
    Canvas()
    {
        BITMAPINFO info = {};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), 4, 3, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        section = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        // The previously selected bitmap is kept because GDI does not delete a bitmap while a
        // device context holds it; the destructor therefore selects the old one back before it
        // deletes the section.
        old = SelectObject(dc, section);
        RECT all = {0, 0, 4, 3};
        HBRUSH grey = CreateSolidBrush(RGB(100, 100, 100));
        FillRect(dc, &all, grey);
        DeleteObject(grey);
    }
    ~Canvas()
    {
        SelectObject(dc, old);
        DeleteObject(section);
        DeleteDC(dc);
    }
};

TEST(KitDrawTest, DrawsEveryDepthAtItsPosition)
{
    Canvas c;
    const BYTE rgb[6] = {255, 0, 0, 0, 255, 0};
    // Two pixels with a 6-byte stride go to x 1, y 2, so they cover (1,2) and (2,2) while (0,2)
    // stays grey.
    ASSERT_TRUE(_is6_DrawRGB(c.dc, rgb, 2, 1, 6, 1, 2, 0));
    EXPECT_EQ(GetPixel(c.dc, 1, 2), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(c.dc, 2, 2), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(c.dc, 0, 2), RGB(100, 100, 100));

    // Alpha composites over what is there.
    const BYTE rgba[8] = {200, 200, 200, 255, 200, 200, 200, 0};
    ASSERT_TRUE(_is6_DrawRGBA(c.dc, rgba, 2, 1, 8, 0, 0, 0, 0));
    EXPECT_EQ(GetPixel(c.dc, 0, 0), RGB(200, 200, 200));
    EXPECT_EQ(GetPixel(c.dc, 1, 0), RGB(100, 100, 100));

    RGBQUAD palette[256] = {};
    // RGBQUAD stores blue, green, red, so the third value of 255 makes entry 1 red.
    palette[1] = {0, 0, 255, 0};
    const BYTE indices[1] = {1};
    ASSERT_TRUE(_is6_Draw8Bit(c.dc, indices, 1, 1, 1, palette, 3, 1, 0));
    EXPECT_EQ(GetPixel(c.dc, 3, 1), RGB(255, 0, 0));
    // The highest bit is the leftmost pixel, so 0x80 selects palette entry 1 for the single pixel.
    const BYTE bit[1] = {0x80};
    palette[1] = {0, 255, 0, 0};
    ASSERT_TRUE(_is6_Draw1Bit(c.dc, bit, 1, 1, 1, palette, 2, 1, 0));
    EXPECT_EQ(GetPixel(c.dc, 2, 1), RGB(0, 255, 0));
}

TEST(KitDrawTest, DeviceBitmapsRoundTripByBothMethods)
{
    HDC screen = GetDC(nullptr);
    // Twelve different bytes make a swapped channel or a flipped row visible after the round trip.
    const BYTE rgb[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    for (UINT method : {0u, 1u}) {
        _is6_SetHBITMAPCreateMethod(method);
        HBITMAP bitmap = _is6_RGBToHBITMAP(rgb, 2, 2, 6, 0, screen);
        ASSERT_NE(bitmap, nullptr) << method;
        UINT w = 0, h = 0;
        ASSERT_TRUE(_is6_GetHBITMAPDimensions(bitmap, &w, &h));
        EXPECT_EQ(w, 2u);
        EXPECT_EQ(h, 2u);
        std::vector<BYTE> back(12);
        ASSERT_TRUE(_is6_HBITMAPToRGB(bitmap, screen, 0, back.data()));
        EXPECT_EQ(back, std::vector<BYTE>(rgb, rgb + 12)) << method;
        DeleteObject(bitmap);
    }
    // The method outlives the loop, so it is set back to 0 for the conversions that follow.
    _is6_SetHBITMAPCreateMethod(0);

    HGLOBAL dib = _is6_RGBToDIB(rgb, 2, 2, 6, 0);
    HBITMAP fromDib = _is6_DIBToHBITMAP(dib, 0, screen);
    ASSERT_NE(fromDib, nullptr);
    std::vector<BYTE> back(12);
    ASSERT_TRUE(_is6_HBITMAPToRGB(fromDib, screen, 0, back.data()));
    // The last byte is the blue of the bottom right pixel; with the rows flipped it would be 6.
    EXPECT_EQ(back[11], 12);
    DeleteObject(fromDib);
    GlobalFree(dib);
    ReleaseDC(nullptr, screen);
}

// A clipboard DIB whose header claims millions of rows it does not hold is
// refused before any pixel buffer of that size is made.
TEST(KitDrawTest, DibHeadersThatNameNoRowsAreRefused)
{
    struct Case {
        WORD bits;
        DWORD compression;
        UINT error;
    };
    const Case cases[] = {{0, BI_RGB, IS_ERR_INVALIDBMP}, {24, BI_RGB, IS_ERR_INVALIDBMP},
                          {8, BI_RLE8, IS_ERR_BMPCOMPRESSION}, {24, BI_BITFIELDS, IS_ERR_BMPCOMPRESSION}};
    HDC screen = GetDC(nullptr);
    for (const Case& c : cases) {
        BITMAPINFOHEADER header = {};
        header.biSize = sizeof header;
        header.biWidth = 12;
        // This is 18,350,080 rows. At 24 bits a row of 12 pixels takes 36 bytes, about 660 MB in
        // total, yet only 8 bytes follow the header.
        header.biHeight = 0x01180000;
        header.biPlanes = 1;
        header.biBitCount = c.bits;
        header.biCompression = c.compression;
        HGLOBAL dib = GlobalAlloc(GHND, sizeof header + 8);
        std::memcpy(GlobalLock(dib), &header, sizeof header);
        EXPECT_EQ(_is6_DIBToHBITMAP(dib, 0, screen), nullptr) << c.bits;
        EXPECT_EQ(_is6_GetLastError(), c.error) << c.bits;
        GlobalFree(dib);
    }
    ReleaseDC(nullptr, screen);
}

}  // namespace kit_draw_test
