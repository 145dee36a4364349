// A real window on a screen of two pixels per unit (the toolkit's scale
// factor 2 under Xvfb): what the window draws with the drawing calls reaches
// the screen at the screen's pixels, not enlarged from one pixel per unit.

#include <gtest/gtest.h>

#include "platform/testsupport/TestInput.h"
#include "platform/testsupport/XTestInput.h"
#include "platform/windowing/Windowing.h"

#include <vector>

namespace device_pixel_ratio_test {

constexpr COLORREF kBlue = RGB(0, 0, 255);

class CLinesWnd : public CWnd {
protected:
    afx_msg void OnPaint()
    {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(&client, RGB(255, 255, 255));
        CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
        CPen* old = dc.SelectObject(&pen);
        dc.MoveTo(10, 20);
        dc.LineTo(110, 20);
        dc.MoveTo(60, 30);
        dc.LineTo(60, 70);
        dc.SelectObject(old);
        dc.FillSolidRect(CRect(10, 40, 14, 44), kBlue);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(200, 0, 0));
        dc.TextOut(70, 36, u"Ag", 2);
        // Double-buffered, as views and controls paint: a one-unit line at
        // unit row 75 drawn into a buffer made compatible with the window.
        CDC memory;
        memory.CreateCompatibleDC(&dc);
        CBitmap buffer;
        buffer.CreateCompatibleBitmap(&dc, 10, 8);
        CBitmap* oldBitmap = memory.SelectObject(&buffer);
        memory.FillSolidRect(0, 0, 10, 8, RGB(255, 255, 255));
        CPen* oldPen = memory.SelectObject(&pen);
        memory.MoveTo(2, 3);
        memory.LineTo(8, 3);
        memory.SelectObject(oldPen);
        dc.BitBlt(0, 72, 10, 8, &memory, 0, 0, SRCCOPY);
        memory.SelectObject(oldBitmap);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CLinesWnd, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

struct Grab {
    std::vector<DWORD> pixels;
    int width = 0;
    DWORD At(int x, int y) const { return pixels[size_t(y) * width + x]; }
    // Black pixels down a column and along a row.
    int BlackInColumn(int x) const
    {
        int n = 0;
        for (size_t y = 0; y < pixels.size() / width; ++y) n += At(x, int(y)) == 0;
        return n;
    }
    int BlackInRow(int y) const
    {
        int n = 0;
        for (int x = 0; x < width; ++x) n += At(x, y) == 0;
        return n;
    }
};

// The lines window of 120 x 80 units, shown where the window manager placed it.
bool ShowLines(CLinesWnd& wnd)
{
    return VsXTestAvailable() &&
           wnd.CreateEx(WS_EX_TOPMOST, nullptr, u"lines", WS_POPUP | WS_VISIBLE, 100, 100, 120, 80, nullptr, nullptr) &&
           VsXTestWaitPlaced(wnd.GetSafeHwnd());
}

TEST(DevicePixelRatio, AOnePixelLineCoversOneDevicePixelAndTextIsDrawnAtThePixels)
{
    CLinesWnd wnd;
    ASSERT_TRUE(ShowLines(wnd));
    RECT rect{};
    ASSERT_TRUE(VsXTestScreenRect(wnd.GetSafeHwnd(), rect));
    // The screen has two pixels for each of the window's units.
    ASSERT_EQ(rect.right - rect.left, 240);
    ASSERT_EQ(rect.bottom - rect.top, 160);
    Grab g;
    g.width = 240;
    const auto grab = [&] { return VsXTestGrabScreen(rect, g.pixels); };
    ASSERT_TRUE(VsXTestWaitUntil([&] { return grab() && g.At(80, 40) == 0 && g.At(2, 2) == 0xFFFFFFu; }, 5000));

    // The horizontal line at unit row 20: one pixel row, 40; along units 10
    // to 109 every pixel.
    EXPECT_EQ(g.BlackInColumn(80), 1);
    EXPECT_EQ(g.At(80, 40), 0u);
    EXPECT_EQ(g.BlackInRow(40), 200);
    // The vertical line at unit column 60: one pixel column, 120.
    EXPECT_EQ(g.BlackInRow(100), 1);
    EXPECT_EQ(g.At(120, 100), 0u);
    // The buffered line at unit row 75: one pixel row, 150, and 12 pixels
    // along for its 6 units.
    EXPECT_EQ(g.BlackInColumn(10), 1);
    EXPECT_EQ(g.At(10, 150), 0u);
    EXPECT_EQ(g.BlackInRow(150), 12);
    // A fill of 4 x 4 units covers 8 x 8 pixels.
    int blue = 0;
    for (int y = 0; y < 160; ++y) {
        for (int x = 0; x < 240; ++x) blue += g.At(x, y) == 0x0000FFu;
    }
    EXPECT_EQ(blue, 64);
    EXPECT_EQ(g.At(20, 80), 0x0000FFu);
    EXPECT_EQ(g.At(27, 87), 0x0000FFu);
    // The text's edges fall between the pixels of a unit: an enlarged
    // picture would keep every unit's four pixels alike.
    bool finer = false;
    for (int y = 36; y < 60 && !finer; ++y) {
        for (int x = 70; x < 110 && !finer; ++x) {
            const DWORD c = g.At(2 * x, 2 * y);
            finer = c != g.At(2 * x + 1, 2 * y) || c != g.At(2 * x, 2 * y + 1) || c != g.At(2 * x + 1, 2 * y + 1);
        }
    }
    EXPECT_TRUE(finer);
    wnd.DestroyWindow();
}

// What a test reads of a client comes in the window's units: a pixel per
// unit, the one-unit lines where they were drawn.
TEST(DevicePixelRatio, AClientGrabbedForATestHasAPixelPerUnit)
{
    CLinesWnd wnd;
    ASSERT_TRUE(ShowLines(wnd));
    // Painted now, not when the queue gets round to it.
    wnd.Invalidate(FALSE);
    wnd.UpdateWindow();
    Grab g;
    int height = 0;
    ASSERT_TRUE(VsTestGrabClient(wnd.GetSafeHwnd(), g.pixels, g.width, height));
    ASSERT_EQ(g.width, 120);
    ASSERT_EQ(height, 80);
    EXPECT_EQ(g.BlackInColumn(80), 1);
    EXPECT_EQ(g.At(80, 20), 0u);
    EXPECT_EQ(g.BlackInRow(20), 100);
    EXPECT_EQ(g.At(60, 50), 0u);
    EXPECT_EQ(g.BlackInColumn(5), 1);
    EXPECT_EQ(g.At(5, 75), 0u);
    EXPECT_EQ(g.At(10, 40), 0x0000FFu);
    EXPECT_EQ(g.At(13, 43), 0x0000FFu);
    EXPECT_EQ(g.At(14, 44), 0xFFFFFFu);
    wnd.DestroyWindow();
}

}  // namespace device_pixel_ratio_test
