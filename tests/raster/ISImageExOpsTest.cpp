/*
 * Exercises CISImageEx operations that change or combine pixels: resizing, cropping, rotating raw
 * buffers, pasting, blending, filtering, channel work and GDI drawing. Pictures are mostly one
 * repeated byte, so a result can be checked against a constant or a few chosen offsets.
 * MakeConstant builds such a picture and AllBytes checks that it is still uniform. Most methods
 * return 0 for success and an error code otherwise. IsSimilar answers 1 for a match, and
 * FromHBITMAP reports success as nonzero.
 */
#include "raster/ISImageEx.h"

#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace is_image_ex_ops_test {

// ASSERT_EQ returns from this helper only, so after a failed Create the failure is recorded but
// the calling test runs on. The value fills raw storage: in a 1-bit image 0xFF sets eight pixels
// per byte.
void MakeConstant(CISImageEx& image, UINT w, UINT h, UINT bits, BYTE value)
{
    ASSERT_EQ(image.Create(w, h, bits), 0u);
    std::memset(image.GetBits(), value, image.ByteCount());
}

bool AllBytes(const CISImageEx& image, BYTE value)
{
    // An image with no bytes passes, so callers check size or return code as well.
    for (size_t i = 0; i < image.ByteCount(); ++i)
        if (image.GetBits()[i] != value) return false;
    return true;
}

TEST(ISImageExOpsTest, ResizeModesKeepConstantsAndFollowTheDepthRules)
{
    // Averaging equal samples with weights that sum to one gives the same value, so 90 must
    // survive each mode. From 13 x 11, one target shrinks the picture and the other enlarges it,
    // which also exercises the borders.
    for (int mode : {14, 15, 16, 17, 18, 20})
        for (UINT bits : {24u, 32u})
            for (CSize size : {CSize(7, 5), CSize(31, 29)}) {
                CISImageEx image;
                MakeConstant(image, 13, 11, bits, 90);
                image.fileXResolution = 72.7;
                ASSERT_EQ(image.Resize(size, mode, false), 0u) << mode;
                EXPECT_EQ(image.GetSize(), size);
                EXPECT_EQ(image.bitCount, bits);
                EXPECT_TRUE(AllBytes(image, 90)) << "mode " << mode << " bits " << bits;
            }

    // A 1-bit image turned grey.
    CISImageEx mono;
    // All bits set means palette index 1, which the entries below make white. The grey result must
    // therefore hold 255; a byte of 1 would mean the index had been copied without its palette
    // colour.
    MakeConstant(mono, 16, 8, 1, 0xFF);
    mono.paletteCount = 2;
    mono.palette[0] = {0, 0, 0, 0};
    mono.palette[1] = {255, 255, 255, 0};
    ASSERT_EQ(mono.Resize(CSize(8, 4), 14, true), 0u);
    EXPECT_EQ(mono.bitCount, 8u);
    EXPECT_EQ(mono.paletteCount, 256u);
    EXPECT_TRUE(AllBytes(mono, 255));

    // Resizing to the same size copies; an empty image answers 5.
    CISImageEx same;
    MakeConstant(same, 4, 4, 24, 3);
    EXPECT_EQ(same.Resize(CSize(4, 4), 17, false), 0u);
    CISImageEx empty;
    EXPECT_EQ(empty.Resize(CSize(4, 4), 17, false), 5u);
}

TEST(ISImageExOpsTest, CropsKeepTheirBounds)
{
    CISImageEx tall;
    ASSERT_EQ(tall.Create(100, 300, 24), 0u);
    // Each row holds its own number, so the first byte after a crop tells which row became the top
    // one. A row is 100 x 3 = 300 bytes, and numbers wrap at 256.
    for (UINT y = 0; y < 300; ++y) std::memset(tall.GetBits() + size_t(y) * 300, static_cast<int>(y % 256), 300);
    tall.fileType = 0;
    CISImageEx centred;
    centred.CopyFrom(tall);
    // With true the cut is taken from the middle: (300 - 100) / 2 = 100, so row 100 comes first.
    // The crop also turns fileType from 0 into 27. With false, below, the top rows stay.
    ASSERT_EQ(centred.CropCentred(100, 100, true), 0u);
    EXPECT_EQ(centred.GetSize(), CSize(100, 100));
    EXPECT_EQ(centred.GetBits()[0], 100);
    EXPECT_EQ(centred.fileType, 27);
    ASSERT_EQ(tall.CropCentred(100, 100, false), 0u);
    EXPECT_EQ(tall.GetBits()[0], 0);

    CISImageEx image;
    MakeConstant(image, 10, 10, 24, 1);
    EXPECT_EQ(image.Crop(0, 5), 2u);
    // A width beyond the image is limited to the 10 pixels present, whereas the zero width above
    // is refused.
    EXPECT_EQ(image.Crop(50, 4), 0u);
    EXPECT_EQ(image.GetSize(), CSize(10, 4));
    CISImageEx rgba;
    MakeConstant(rgba, 4, 4, 32, 1);
    EXPECT_EQ(rgba.Crop(2, 2), 5u);
    CISImageEx none;
    // Cropping an empty image this way counts as success, unlike Resize, which answers 5.
    EXPECT_EQ(none.CropCentred(2, 2, true), 0u);
}

TEST(ISImageExOpsTest, RawBufferRotation)
{
    BYTE rgba[4 * 3 * 2];
    for (int i = 0; i < 6; ++i) {
        rgba[i * 4] = 10;
        rgba[i * 4 + 1] = 20;
        rgba[i * 4 + 2] = 30;
        rgba[i * 4 + 3] = 255;
    }
    UINT w = 0, h = 0;
    // Rotate returns a new global memory block that the caller must free, and writes the new size
    // to w and h. Angle 0 yields an identical copy.
    HGLOBAL copy = CISImageEx::Rotate(rgba, 3, 2, 4, 0, 0, 0, 0, w, h, 0);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(w, 3u);
    EXPECT_EQ(0, std::memcmp(GlobalLock(copy), rgba, sizeof rgba));
    GlobalFree(copy);

    // A quarter turn swaps the sides exactly, 3 x 2 to 2 x 3, without the extra pixel that the
    // 30-degree turn below adds.
    HGLOBAL quarter = CISImageEx::Rotate(rgba, 3, 2, 4, 0, 0, -3.141592653589793 / 2, 0, w, h, 0);
    ASSERT_NE(quarter, nullptr);
    EXPECT_EQ(w, 2u);
    EXPECT_EQ(h, 3u);
    GlobalFree(quarter);

    BYTE big[40 * 20 * 4];
    for (size_t i = 0; i < sizeof big; i += 4) big[i] = 10, big[i + 1] = 20, big[i + 2] = 30, big[i + 3] = 255;
    const double a = 30 * 3.141592653589793 / 180;
    HGLOBAL turned = CISImageEx::Rotate(big, 40, 20, 4, 0, 0, a, 0, w, h, 0);
    ASSERT_NE(turned, nullptr);
    // 40 x 0.866 + 20 x 0.5 = 44.64, cut to 44, plus 1 gives a width of 45.
    EXPECT_EQ(w, static_cast<UINT>(40 * std::cos(a) + 20 * std::sin(a)) + 1);
    const BYTE* corner = static_cast<const BYTE*>(GlobalLock(turned));
    EXPECT_EQ(corner[0], 10); // the first pixel's colour, transparent
    EXPECT_EQ(corner[2], 30);
    EXPECT_EQ(corner[3], 0);
    GlobalFree(turned);

    // Rows are packed: 2 pixels x 3 bytes = 6, with no padding to a multiple of four. Lacking
    // alpha, these pixels show the background colour in the uncovered corners.
    BYTE rgb[3 * 4] = {};
    HGLOBAL viaKit = CISImageEx::Rotate(rgb, 2, 2, 3, 0, 0, 0.3, RGB(1, 2, 3), w, h, 0);
    ASSERT_NE(viaKit, nullptr);
    EXPECT_EQ(static_cast<const BYTE*>(GlobalLock(viaKit))[0], 1); // background in the corner
    GlobalFree(viaKit);
}

TEST(ISImageExOpsTest, SimilarityTilesBlendsAndOverlays)
{
    CISImageEx a, b;
    MakeConstant(a, 8, 8, 24, 50);
    MakeConstant(b, 8, 8, 24, 50);
    // Bytes 0, 30 and 60 belong to pixels 0, 10 and 20. Two differences still meet the limit of 2;
    // the third exceeds it.
    b.GetBits()[0] = 1;
    b.GetBits()[30] = 1;
    EXPECT_EQ(a.IsSimilar(b, 2), 1u);
    b.GetBits()[60] = 1;
    EXPECT_EQ(a.IsSimilar(b, 2), 0u);
    CISImageEx other;
    MakeConstant(other, 8, 7, 24, 50);
    // A different height rules out similarity, however generous the limit.
    EXPECT_EQ(a.IsSimilar(other, 100), 0u);

    CISImageEx strip, tile;
    MakeConstant(strip, 35, 10, 24, 0);
    MakeConstant(tile, 10, 10, 24, 9);
    // Tile index 3 starts at x = 3 x 10 = 30. Only five columns are left in the 35-pixel strip, so
    // the tile is cut at the right edge and column 29 stays untouched.
    EXPECT_EQ(strip.PasteTile(tile, 3), 0u);
    EXPECT_EQ(strip.GetBits()[29 * 3], 0);
    EXPECT_EQ(strip.GetBits()[30 * 3], 9);
    EXPECT_EQ(strip.GetBits()[34 * 3], 9);

    // Alpha blending by the source's alpha.
    CISImageEx base, over;
    MakeConstant(base, 2, 1, 24, 0);
    ASSERT_EQ(over.Create(2, 1, 32), 0u);
    // The first pixel is opaque and the second fully transparent, so blending replaces the first
    // and leaves the second at 0.
    const BYTE px[8] = {200, 200, 200, 255, 200, 200, 200, 0};
    std::memcpy(over.GetBits(), px, 8);
    EXPECT_EQ(base.AlphaBlend(over, CPoint(0, 0), 0, 1.0), 0u);
    EXPECT_EQ(base.GetBits()[0], 200);
    EXPECT_EQ(base.GetBits()[3], 0);
    CISImageEx grey;
    MakeConstant(grey, 2, 1, 8, 0);
    EXPECT_EQ(base.AlphaBlend(grey, CPoint(0, 0), 0, 1.0), 28u);

    // Overlay converts the source to this depth and reports what fails.
    EXPECT_EQ(base.Overlay(over, 1, 0, 1.0), 0u);
    EXPECT_EQ(base.GetBits()[3], 200);
    CISImageEx nothing;
    EXPECT_EQ(base.Overlay(nothing, 0, 0, 1.0), 5u);
}

TEST(ISImageExOpsTest, FiltersBuffersAndChannels)
{
    CISImageEx image;
    EXPECT_EQ(image.FromRGBBuffer(nullptr, 2, 2), 1u);
    EXPECT_TRUE(image.IsEmpty());
    const BYTE bgra[8] = {1, 2, 3, 4, 5, 6, 7, 8}; // 1 x 2, bottom row first
    // Byte 3 already belongs to the second row, so the stored pixels take three bytes and the
    // source's fourth byte is dropped.
    ASSERT_EQ(image.FromBGRA(bgra, 1, 2), 0u);
    EXPECT_EQ(image.GetBits()[0], 7); // top row is the second source row, red from byte 2
    EXPECT_EQ(image.GetBits()[3], 3);

    CISImageEx flat;
    MakeConstant(flat, 6, 6, 24, 77);
    // A flat picture has no differences to smooth or strengthen, so the three filters must leave
    // it alone, borders included.
    EXPECT_EQ(flat.Blur(100), 0u);
    EXPECT_EQ(flat.Sharpen(100), 0u);
    EXPECT_EQ(flat.UnsharpMask(0, 1.0, 1.0), 0u);
    EXPECT_TRUE(AllBytes(flat, 77));

    CISImageEx palette8;
    MakeConstant(palette8, 4, 4, 8, 3);
    // An 8-bit image is blurred only once it has the grey palette set below; Sharpen refuses the
    // depth with a different code.
    EXPECT_EQ(palette8.Blur(50), 5u);
    EXPECT_EQ(palette8.Sharpen(50), 28u);
    palette8.SetGreyPalette();
    EXPECT_EQ(palette8.Blur(50), 0u);

    CISImageEx rgba, plane;
    MakeConstant(rgba, 3, 3, 32, 0);
    MakeConstant(plane, 3, 3, 8, 200);
    EXPECT_EQ(rgba.SetChannel(plane, 3), 0u);
    EXPECT_EQ(rgba.GetBits()[3], 200);
    CISImageEx small;
    MakeConstant(small, 2, 3, 8, 1);
    EXPECT_EQ(rgba.SetChannel(small, 3), 5u);
    // Both depth and width are wrong here, and the answer is 28, so the depth error takes
    // precedence over the size error.
    EXPECT_EQ(plane.SetChannel(small, 0), 28u);

    EXPECT_EQ(rgba.Fill(RGB(9, 8, 7)), 0u);
    EXPECT_EQ(rgba.GetBits()[0], 9);
    EXPECT_EQ(rgba.GetBits()[2], 7);
}

TEST(ISImageExOpsTest, DrawsAndMakesDeviceBitmaps)
{
    CISImageEx image;
    MakeConstant(image, 3, 2, 24, 0);
    image.GetBits()[0] = 255; // top-left red
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 4, 4, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(dc.GetSafeHdc(), &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // GDI draws into the section only while it is selected. The old object goes back before
    // DeleteObject, because a bitmap still selected into a device context cannot be deleted.
    HGDIOBJ old = dc.SelectObject(section);
    EXPECT_EQ(image.Draw(&dc, CPoint(1, 1)), 0u);
    EXPECT_EQ(GetPixel(dc.GetSafeHdc(), 1, 1), RGB(255, 0, 0));
    EXPECT_EQ(image.DrawClipped(&dc, 0, 0, 1, 1), 0u);
    EXPECT_EQ(GetPixel(dc.GetSafeHdc(), 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc.GetSafeHdc(), 1, 0), RGB(0, 0, 0));
    dc.SelectObject(old);
    DeleteObject(section);

    CBitmap bitmap;
    EXPECT_EQ(image.ToHBITMAP(bitmap, 0, RGB(255, 255, 255)), 0u);
    ASSERT_NE(bitmap.GetSafeHandle(), nullptr);
    CISImageEx back;
    // Success is nonzero here, the reverse of ToHBITMAP above.
    EXPECT_NE(back.FromHBITMAP(static_cast<HBITMAP>(bitmap.GetSafeHandle())), 0u);
    EXPECT_EQ(back.GetSize(), CSize(3, 2));
    EXPECT_EQ(back.GetBits()[0], 255);
}

}  // namespace is_image_ex_ops_test
