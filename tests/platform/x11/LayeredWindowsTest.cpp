/*
 * Checks layered and unmanaged windows by reading back the pixels the screen really shows. The
 * fixture puts a plain green window at 200,200, and each test lays another window over it, then
 * looks at chosen points for the upper window's colour or the green beneath. ShowsAt polls,
 * because mapping and painting finish some time after the calls that ask for them. The points are
 * screen coordinates, so they depend on the positions given at creation or in the layered update.
 */
#include <gtest/gtest.h>

#include "platform/testsupport/XTestInput.h"
#include "platform/windowing/Windowing.h"

#include <vector>

namespace layered_windows_test {

// Paints its client area in one colour, with an optional square of another.
class CPlainWnd : public CWnd {
public:
    COLORREF color = RGB(0, 160, 0);
    COLORREF squareColor = 0;
    CRect square;

protected:
    afx_msg void OnPaint()
    {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(&client, color);
        // The square is optional: left empty, as in the window beneath, it draws nothing.
        if (!square.IsRectEmpty())
            dc.FillSolidRect(&square, squareColor);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPlainWnd, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

DWORD ScreenPixel(LONG x, LONG y)
{
    std::vector<DWORD> pixels;
    // A failed grab gives a value with its top byte set, which cannot equal the 0xRRGGBB colours
    // the tests wait for.
    return VsXTestGrabScreen(RECT{x, y, x + 1, y + 1}, pixels) ? pixels[0] : 0xFFFFFFFFu;
}

// The colour is written 0xRRGGBB, while a COLORREF keeps red in its low byte: RGB(0, 0, 255) is
// awaited here as 0x0000FF.
bool ShowsAt(LONG x, LONG y, DWORD rgb)
{
    return VsXTestWaitUntil([&] { return ScreenPixel(x, y) == rgb; }, 3000);
}

class LayeredWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(VsXTestAvailable());
        // What lies beneath: a green window.
        ASSERT_TRUE(m_below.CreateEx(0, nullptr, u"below", WS_POPUP | WS_VISIBLE, 200, 200, 300, 300, nullptr, nullptr));
        ASSERT_TRUE(VsXTestWaitMapped(VsXTestWindowOf(m_below.GetSafeHwnd())));
        // Mapped does not yet mean painted. Waiting for the green here means a later failure
        // concerns the upper window, not a late paint below.
        ASSERT_TRUE(ShowsAt(260, 260, 0x00A000u));
    }
    void TearDown() override { m_below.DestroyWindow(); }

    CPlainWnd m_below;
};

TEST_F(LayeredWindows, ColourKeyLeavesAHoleShowingWhatIsBeneath)
{
    CPlainWnd top;
    top.color = RGB(0, 0, 255);
    top.squareColor = RGB(255, 0, 255);
    // In client coordinates: on the screen the square covers 260 to 300 both ways, so the point
    // 280,280 checked below lies inside it and 245,245 outside.
    top.square = CRect(20, 20, 60, 60);
    ASSERT_TRUE(top.CreateEx(WS_EX_LAYERED | WS_EX_TOPMOST, nullptr, u"keyed", WS_POPUP, 240, 240, 100, 100,
                             m_below.GetSafeHwnd(), nullptr));
    ASSERT_TRUE(SetLayeredWindowAttributes(top.GetSafeHwnd(), RGB(255, 0, 255), 255, LWA_COLORKEY));
    top.ShowWindow(SW_SHOWNA);
    ASSERT_TRUE(VsXTestWaitMapped(VsXTestWindowOf(top.GetSafeHwnd())));
    EXPECT_TRUE(ShowsAt(240 + 5, 240 + 5, 0x0000FFu));    // the window's own blue
    EXPECT_TRUE(ShowsAt(240 + 40, 240 + 40, 0x00A000u));  // the keyed square: green from beneath
    COLORREF key = 0;
    BYTE alpha = 0;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(top.GetSafeHwnd(), &key, &alpha, &flags));
    EXPECT_EQ(key, RGB(255, 0, 255));
    EXPECT_EQ(flags, LWA_COLORKEY);
    top.DestroyWindow();
}

TEST_F(LayeredWindows, PictureWithAlphaShowsItsOpaquePartsAndCutsTheClearOnes)
{
    CWnd top;
    ASSERT_TRUE(top.CreateEx(WS_EX_LAYERED | WS_EX_TOPMOST, nullptr, u"picture", WS_POPUP, 0, 0, 10, 10,
                             m_below.GetSafeHwnd(), nullptr));
    // A 100 x 60 picture: the left half opaque red, the right half clear.
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(nullptr));
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 100;
    // A negative height makes the rows run from the top down, so pixel x, y is at y * 100 + x; at
    // 32 bits a row needs no padding.
    info.bmiHeader.biHeight = -60;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(memory.GetSafeHdc(), &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(dib, nullptr);
    auto* pixels = static_cast<DWORD*>(bits);
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 100; ++x)
            pixels[y * 100 + x] = x < 50 ? 0xFFFF0000u : 0x00000000u;
    }
    // The update reads its picture through the device context, so the bitmap has to be selected
    // into it first.
    HGDIOBJ old = SelectObject(memory.GetSafeHdc(), dib);
    const POINT at{250, 250};
    const SIZE size{100, 60};
    const POINT from{0, 0};
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    // This call also moves and sizes the window, made as 10 x 10 at 0,0. With the picture at
    // 250,250, the point 255,255 is column 5, in the red half, and 340,300 is column 90, in the
    // clear half.
    ASSERT_TRUE(UpdateLayeredWindow(top.GetSafeHwnd(), nullptr, &at, &size, memory.GetSafeHdc(), &from, 0, &blend,
                                    ULW_ALPHA));
    top.ShowWindow(SW_SHOWNA);
    ASSERT_TRUE(VsXTestWaitMapped(VsXTestWindowOf(top.GetSafeHwnd())));
    EXPECT_TRUE(ShowsAt(255, 255, 0xFF0000u));
    EXPECT_TRUE(ShowsAt(340, 300, 0x00A000u));
    // A source too small for the size asked is refused.
    const SIZE tooLarge{200, 60};
    EXPECT_FALSE(UpdateLayeredWindow(top.GetSafeHwnd(), nullptr, &at, &tooLarge, memory.GetSafeHdc(), &from, 0, &blend,
                                     ULW_ALPHA));
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(memory.GetSafeHdc(), old);
    DeleteObject(dib);
    top.DestroyWindow();
}

TEST_F(LayeredWindows, UnmanagedOverlayCoversTheScreenWhereAsked)
{
    const RECT work = VsXTestWorkArea();
    CPlainWnd overlay;
    overlay.color = RGB(10, 20, 30);
    ASSERT_TRUE(overlay.CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, nullptr, u"overlay", WS_POPUP, 0, 0, work.right,
                                 work.bottom, nullptr, nullptr));
    // A window manager leaves a window alone only if the flag is set when it is mapped, so this
    // comes before ShowWindow.
    ASSERT_TRUE(VsSetOverrideRedirect(overlay.GetSafeHwnd(), TRUE));
    overlay.ShowWindow(SW_SHOW);
    const VsXWindow x = VsXTestWindowOf(overlay.GetSafeHwnd());
    ASSERT_TRUE(VsXTestWaitMapped(x));
    EXPECT_TRUE(VsXTestIsOverrideRedirect(x));
    RECT r{};
    ASSERT_TRUE(VsXTestWindowRect(x, r));
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, work.right);
    EXPECT_EQ(r.bottom, work.bottom);
    // Above the managed window beneath.
    EXPECT_TRUE(ShowsAt(260, 260, 0x0A141Eu));
    overlay.DestroyWindow();
}

}  // namespace layered_windows_test
