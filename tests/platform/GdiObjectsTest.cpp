/*
 * Checks the life of GDI objects and contexts: what a handle reports about itself, what selecting
 * it returns, when deletion takes effect and what saving a context brings back. The usual path is
 * to create an object, select it, draw or query, put the previous object back and then delete.
 * That order matters because a context goes on using what is selected into it. The last test
 * repeats the path through the framework classes, whose destructors delete the handles they own.
 */
#include "GdiTestCanvas.h"

#include <gtest/gtest.h>

namespace gdi_objects_test {

TEST(GdiObjects, DibSectionMemoryIsBottomUpAndDescribedByGetObject)
{
    GdiTestCanvas c(3, 2);
    // At y = 1 of two rows the pixel is on the bottom row, which comes first in memory, so it is
    // word 0.
    SetPixel(c.dc, 0, 1, RGB(1, 2, 3));  // bottom-left pixel
    EXPECT_EQ(c.Bits()[0], GdiTestCanvas::Word(RGB(1, 2, 3)));
    DIBSECTION ds{};
    ASSERT_EQ(GetObject(c.bitmap, sizeof(ds), &ds), static_cast<int>(sizeof(ds)));
    EXPECT_EQ(ds.dsBm.bmWidth, 3);
    EXPECT_EQ(ds.dsBm.bmHeight, 2);
    EXPECT_EQ(ds.dsBm.bmBitsPixel, 32);
    // Three pixels of 4 bytes make 12 bytes a row, and two rows make the 24 of biSizeImage.
    EXPECT_EQ(ds.dsBm.bmWidthBytes, 12);
    EXPECT_EQ(ds.dsBm.bmBits, c.Bits());
    EXPECT_EQ(ds.dsBmih.biSizeImage, 24u);
    BITMAP bm{};
    EXPECT_EQ(GetObject(c.bitmap, sizeof(bm), &bm), static_cast<int>(sizeof(bm)));
    // Without a buffer the call answers the size needed, and that is a plain BITMAP even for a
    // section that can also fill a DIBSECTION.
    EXPECT_EQ(GetObject(c.bitmap, 0, nullptr), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(GetObjectType(c.bitmap), OBJ_BITMAP);
    EXPECT_EQ(GetObjectType(c.dc), OBJ_MEMDC);
}

TEST(GdiObjects, SelectObjectAnswersThePreviousObject)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HPEN pen = CreatePen(PS_DASH, 0, RGB(1, 2, 3));
    EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(dc, GetStockObject(WHITE_PEN)), pen);
    LOGPEN lp{};
    EXPECT_EQ(GetObject(pen, sizeof(lp), &lp), static_cast<int>(sizeof(lp)));
    EXPECT_EQ(lp.lopnStyle, PS_DASH);
    EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
    EXPECT_EQ(SelectObject(dc, GetStockObject(NULL_BRUSH)), GetStockObject(WHITE_BRUSH));

    // A bitmap lives in one context at a time; a new memory context holds a 1 x 1 monochrome one.
    HBITMAP bmp = CreateCompatibleBitmap(dc, 4, 4);
    // The new bitmap follows the one selected in dc. That is still the monochrome default, so it
    // gets 1 bit per pixel; the screen context below gives 32.
    BITMAP bm{};
    GetObject(bmp, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    HDC other = CreateCompatibleDC(dc);
    HGDIOBJ stock = SelectObject(dc, bmp);
    GetObject(stock, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmWidth, 1);
    // bmp is still held by dc, so the second context refuses it and answers null. Once dc takes
    // its stock bitmap back, the same call succeeds.
    EXPECT_EQ(SelectObject(other, bmp), nullptr);
    SelectObject(dc, stock);
    EXPECT_NE(SelectObject(other, bmp), nullptr);
    // Deleting the context also releases bmp, which lets DeleteObject succeed on it below.
    DeleteDC(other);

    HDC screen = GetDC(nullptr);
    HBITMAP colour = CreateCompatibleBitmap(screen, 4, 4);
    GetObject(colour, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
    EXPECT_NE(GetDeviceCaps(screen, RASTERCAPS) & RC_DI_BITMAP, 0);
    ReleaseDC(nullptr, screen);
    for (HGDIOBJ o : {HGDIOBJ(pen), HGDIOBJ(bmp), HGDIOBJ(colour)}) EXPECT_TRUE(DeleteObject(o));
    EXPECT_FALSE(DeleteObject(pen));  // already gone
    DeleteDC(dc);
}

TEST(GdiObjects, ObjectDeletedWhileSelectedStaysUsableUntilDeselected)
{
    GdiTestCanvas c(4, 1);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(c.dc, pen);
    // Deletion reports success but is put off while the pen is selected: the line still comes out
    // red, and the handle turns invalid when the old pen returns.
    EXPECT_TRUE(DeleteObject(pen));
    MoveToEx(c.dc, 0, 0, nullptr);
    LineTo(c.dc, 4, 0);
    EXPECT_EQ(c.ColorAt(2, 0), RGB(255, 0, 0));
    SelectObject(c.dc, old);
    EXPECT_EQ(GetObjectType(pen), 0u);
}

TEST(GdiObjects, SaveAndRestoreBringBackSelectionsAndAttributes)
{
    GdiTestCanvas c(2, 2);
    HBRUSH brush = CreateSolidBrush(RGB(9, 9, 9));
    const int level = SaveDC(c.dc);
    EXPECT_EQ(level, 1);
    HGDIOBJ before = SelectObject(c.dc, brush);
    SetROP2(c.dc, R2_XORPEN);
    SetTextColor(c.dc, RGB(1, 1, 1));
    SetWindowOrgEx(c.dc, 5, 5, nullptr);
    // The second level is saved after the XOR mode is set and before the background mode changes.
    // Restoring -1 therefore undoes TRANSPARENT but keeps R2_XORPEN, and restoring level 1 brings
    // back the defaults.
    SaveDC(c.dc);
    SetBkMode(c.dc, TRANSPARENT);
    EXPECT_TRUE(RestoreDC(c.dc, -1));
    EXPECT_EQ(GetBkMode(c.dc), OPAQUE);
    EXPECT_EQ(GetROP2(c.dc), R2_XORPEN);
    EXPECT_TRUE(RestoreDC(c.dc, level));
    EXPECT_EQ(GetROP2(c.dc), R2_COPYPEN);
    EXPECT_EQ(GetTextColor(c.dc), RGB(0, 0, 0));
    EXPECT_EQ(GetCurrentObject(c.dc, OBJ_BRUSH), before);
    EXPECT_FALSE(RestoreDC(c.dc, 1));  // nothing saved any more
    // The restore has put the former brush back, so this one is no longer selected.
    DeleteObject(brush);
}

TEST(GdiObjects, FrameworkWrappersOwnTheirHandles)
{
    HGDIOBJ handle = nullptr;
    {
        CBrush brush(RGB(1, 2, 3));
        handle = brush.GetSafeHandle();
        CBrush* wrapper = CBrush::FromHandle(brush);
        ASSERT_NE(wrapper, nullptr);
        EXPECT_EQ(wrapper->GetSafeHandle(), handle);
        EXPECT_EQ(wrapper, CBrush::FromHandle(brush));
        LOGBRUSH lb{};
        brush.GetLogBrush(&lb);
        EXPECT_EQ(lb.lbColor, RGB(1, 2, 3));
    }
    // The wrapper went out of scope and took its brush along; the kept handle value now names
    // nothing.
    EXPECT_EQ(GetObjectType(handle), 0u);

    GdiTestCanvas c(4, 4);
    CDC* dc = CDC::FromHandle(c.dc);
    EXPECT_EQ(dc, CDC::FromHandle(c.dc));
    CPen pen(PS_SOLID, 1, RGB(0, 0, 255));
    CPen* old = dc->SelectObject(&pen);
    EXPECT_EQ(old->GetSafeHandle(), GetStockObject(BLACK_PEN));
    dc->MoveTo(0, 3);
    dc->LineTo(4, 3);
    EXPECT_EQ(c.ColorAt(3, 3), RGB(0, 0, 255));
    // pen is destroyed before the canvas, so it must leave the context first.
    dc->SelectObject(old);
    dc->Draw3dRect(CRect(0, 0, 4, 3), RGB(255, 255, 255), RGB(0, 0, 0));
    EXPECT_EQ(c.ColorAt(3, 2), RGB(0, 0, 0));
    EXPECT_EQ(c.ColorAt(2, 0), RGB(255, 255, 255));
    // The right edge owns the top right corner: the white top line stops one pixel short, at x =
    // 2.
    EXPECT_EQ(c.ColorAt(3, 0), RGB(0, 0, 0));

    CDC mem;
    EXPECT_TRUE(mem.CreateCompatibleDC(dc));
    CBitmap bmp;
    // The bitmap is made compatible with dc, not mem; mem still holds its monochrome default and
    // would give 1 bit per pixel.
    EXPECT_TRUE(bmp.CreateCompatibleBitmap(dc, 3, 3));
    BITMAP bm{};
    bmp.GetBitmap(&bm);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    CBitmap* previous = mem.SelectObject(&bmp);
    mem.FillSolidRect(0, 0, 3, 3, RGB(5, 6, 7));
    dc->BitBlt(1, 1, 3, 3, &mem, 0, 0, SRCCOPY);
    EXPECT_EQ(c.ColorAt(3, 3), RGB(5, 6, 7));
    // bmp is destroyed before mem, as locals go in reverse order, so it is deselected here.
    mem.SelectObject(previous);
}

}  // namespace gdi_objects_test
