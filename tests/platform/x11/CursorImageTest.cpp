/*
 * Gives a window of another X connection a known cursor, puts the pointer on it and checks that
 * the toolkit reads back the same position, hot spot and pixels. The handle from GetCursorInfo is
 * passed on to GetIconInfo and VsGetIconPixels, so one cursor is followed through all three calls.
 */
#include <gtest/gtest.h>

#include "platform/desktop/CursorImage.h"

#include "platform/x11/ForeignClient.h"

namespace cursor_image_test {

TEST(CursorImage, ReadsAnotherClientsCursorWithItsHotSpot)
{
    ForeignClient other;
    Display* d = other.display();
    const Window w = other.MakeWindow(200, 220, 40, 40);

    // 8 x 8: the left half foreground (red), the right half background (blue),
    // the bottom row transparent.
    constexpr int kSize = 8;
    unsigned char source[kSize] = {};
    unsigned char mask[kSize] = {};
    for (int y = 0; y < kSize; ++y) {
        source[y] = 0x0F;  // bits are pixels, least significant first
        mask[y] = y == kSize - 1 ? 0x00 : 0xFF;
    }
    Pixmap sourcePixmap = XCreateBitmapFromData(d, w, reinterpret_cast<char*>(source), kSize, kSize);
    Pixmap maskPixmap = XCreateBitmapFromData(d, w, reinterpret_cast<char*>(mask), kSize, kSize);
    XColor red{}, blue{};
    red.red = 0xFFFF;
    blue.blue = 0xFFFF;
    Cursor cursor = XCreatePixmapCursor(d, sourcePixmap, maskPixmap, &red, &blue, 3, 5);
    XDefineCursor(d, w, cursor);
    XWarpPointer(d, None, w, 0, 0, 0, 0, 10, 12);
    // The server must have handled the new cursor and the warp before the toolkit asks for them.
    XSync(d, False);

    CURSORINFO info{};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetCursorInfo(&info));
    EXPECT_EQ(info.flags, CURSOR_SHOWING);
    // The window's origin plus the warp's offset: 200 + 10 here and 220 + 12 below.
    EXPECT_EQ(info.ptScreenPos.x, 210);
    EXPECT_EQ(info.ptScreenPos.y, 232);

    HICON icon = reinterpret_cast<HICON>(info.hCursor);
    ICONINFO iconInfo{};
    ASSERT_TRUE(GetIconInfo(icon, &iconInfo));
    EXPECT_EQ(iconInfo.xHotspot, 3u);
    EXPECT_EQ(iconInfo.yHotspot, 5u);

    std::vector<BYTE> bgra;
    int width = 0, height = 0;
    ASSERT_TRUE(VsGetIconPixels(icon, bgra, width, height));
    ASSERT_EQ(width, kSize);
    ASSERT_EQ(height, kSize);
    // Four bytes a pixel in the order blue, green, red, alpha, rows from the top: (7, 3) starts at
    // (3 * 8 + 7) * 4 = 124.
    auto at = [&](int x, int y) { return std::vector<BYTE>(bgra.begin() + (y * width + x) * 4, bgra.begin() + (y * width + x) * 4 + 4); };
    EXPECT_EQ(at(0, 0), (std::vector<BYTE>{0, 0, 255, 255}));
    EXPECT_EQ(at(7, 3), (std::vector<BYTE>{255, 0, 0, 255}));
    EXPECT_EQ(at(2, 7)[3], 0);

    // The same cursor keeps its handle; another one replaces it.
    EXPECT_EQ(CCursorImage::Current(nullptr), info.hCursor);
    // Without a cursor of its own the window shows its parent's, so there is still a handle to
    // return.
    XDefineCursor(d, w, None);
    XSync(d, False);
    EXPECT_NE(CCursorImage::Current(nullptr), nullptr);

    XFreeCursor(d, cursor);
    XFreePixmap(d, sourcePixmap);
    XFreePixmap(d, maskPixmap);
}

}  // namespace cursor_image_test
