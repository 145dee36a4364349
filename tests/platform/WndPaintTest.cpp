#include "platform/testsupport/TestInput.h"
#include "platform/windowing/Windowing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Paints a red square on a blue client area and remembers what it was asked to paint.
class CSwatchWnd : public CWnd {
public:
    std::vector<CRect> painted;
    int erased = 0;

protected:
    afx_msg void OnPaint()
    {
        CPaintDC dc(this);
        painted.push_back(CRect(dc.m_ps.rcPaint));
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(&client, RGB(0, 0, 255));
        dc.FillSolidRect(10, 10, 20, 20, RGB(255, 0, 0));
    }
    afx_msg BOOL OnEraseBkgnd(CDC* dc)
    {
        ++erased;
        return CWnd::OnEraseBkgnd(dc);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSwatchWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

DWORD PixelAt(HWND hwnd, int x, int y)
{
    std::vector<DWORD> pixels;
    int width = 0, height = 0;
    if (!VsTestGrabClient(hwnd, pixels, width, height) || x >= width || y >= height)
        return 0xFFFFFFFF;
    return pixels[static_cast<size_t>(y * width + x)];
}

TEST(WndPaint, WhatOnPaintDrawsIsWhatTheWindowShows)
{
    CSwatchWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 64, 48, nullptr, nullptr));
    VsTestPumpMessages();
    ASSERT_EQ(wnd.painted.size(), 1u);
    EXPECT_EQ(wnd.painted[0], CRect(0, 0, 64, 48));
    EXPECT_EQ(wnd.erased, 1);
    EXPECT_EQ(PixelAt(wnd, 15, 15), 0xFF0000u);
    EXPECT_EQ(PixelAt(wnd, 5, 5), 0x0000FFu);
    EXPECT_EQ(PixelAt(wnd, 30, 30), 0x0000FFu);

    // Only the invalid part is painted again, without erasing when not asked.
    CRect part(40, 0, 64, 20);
    wnd.InvalidateRect(&part, FALSE);
    VsTestPumpMessages();
    ASSERT_EQ(wnd.painted.size(), 2u);
    EXPECT_EQ(wnd.painted[1], part);
    EXPECT_EQ(wnd.erased, 1);
    // Nothing more is waiting once the window has painted.
    VsTestPumpMessages();
    EXPECT_EQ(wnd.painted.size(), 2u);
    wnd.Invalidate();
    wnd.UpdateWindow();
    EXPECT_EQ(wnd.painted.size(), 3u);
}

TEST(WndPaint, ClientContextsDrawAtOnceAndTheBackgroundFillsTheRest)
{
    CWnd plain;
    ASSERT_TRUE(plain.CreateEx(0, AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)), nullptr,
                               WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, nullptr, nullptr));
    VsTestPumpMessages();
    EXPECT_EQ(PixelAt(plain, 20, 20), static_cast<DWORD>(0xF0F0F0));
    {
        CClientDC dc(&plain);
        dc.FillSolidRect(0, 0, 10, 10, RGB(0, 128, 0));
    }
    VsTestPumpMessages();
    EXPECT_EQ(PixelAt(plain, 5, 5), 0x008000u);
    EXPECT_EQ(PixelAt(plain, 20, 20), 0xF0F0F0u);
}

}  // namespace

namespace {

TEST(WndPaint, AWindowRegionCutsTheWindowsShape)
{
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, nullptr, nullptr));
    HRGN outer = CreateRectRgn(0, 0, 40, 40);
    HRGN hole = CreateRectRgn(10, 10, 30, 30);
    CombineRgn(outer, outer, hole, RGN_XOR);
    DeleteObject(hole);
    EXPECT_EQ(wnd.SetWindowRgn(outer, TRUE), 1);
    // The window owns the region now; the handle is gone.
    EXPECT_EQ(GetObjectType(outer), 0u);
    EXPECT_EQ(CWnd::WindowFromPoint(CPoint(5, 5)), &wnd);
    EXPECT_NE(CWnd::WindowFromPoint(CPoint(20, 20)), &wnd);
    EXPECT_EQ(wnd.SetWindowRgn(nullptr, TRUE), 1);
    EXPECT_EQ(CWnd::WindowFromPoint(CPoint(20, 20)), &wnd);
}

}  // namespace
