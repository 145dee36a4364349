#include "platform/testsupport/DesktopLook.h"
#include "platform/testsupport/TestInput.h"
#include "platform/windowing/DesktopShade.h"
#include "platform/windowing/Windowing.h"

#include <gtest/gtest.h>

#include <vector>

namespace wnd_paint_test {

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

// A colour as the grabbed pixels hold it (0x00RRGGBB).
DWORD Pixel(COLORREF c)
{
    return (DWORD(GetRValue(c)) << 16) | (DWORD(GetGValue(c)) << 8) | GetBValue(c);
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
    const DWORD facePixel = Pixel(GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(PixelAt(plain, 20, 20), facePixel);
    {
        CClientDC dc(&plain);
        dc.FillSolidRect(0, 0, 10, 10, RGB(0, 128, 0));
    }
    VsTestPumpMessages();
    EXPECT_EQ(PixelAt(plain, 5, 5), 0x008000u);
    EXPECT_EQ(PixelAt(plain, 20, 20), facePixel);
}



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



int Brightness(COLORREF c)
{
    return (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3;
}

COLORREF BrushColor(HBRUSH brush)
{
    LOGBRUSH logBrush{};
    return GetObject(brush, sizeof(logBrush), &logBrush) == sizeof(logBrush) ? logBrush.lbColor : CLR_INVALID;
}

class CLogColorsWnd : public CWnd {
public:
    int colorChanges = 0;

protected:
    afx_msg LRESULT OnSysColorChange(WPARAM, LPARAM)
    {
        ++colorChanges;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CLogColorsWnd, CWnd)
    ON_MESSAGE(WM_SYSCOLORCHANGE, &CLogColorsWnd::OnSysColorChange)
END_MESSAGE_MAP()

// The system colours are the desktop palette's: a dark palette gives dark
// faces and light text, its brushes change colour in place, and the windows
// painted with them repaint themselves when the palette changes.
TEST(WndSystemColors, FollowTheDesktopPaletteAndItsChanges)
{
    CLogColorsWnd face;
    ASSERT_TRUE(face.CreateEx(0, AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)), nullptr,
                              WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, nullptr, nullptr));
    VsTestPumpMessages();
    const HBRUSH faceBrush = GetSysColorBrush(COLOR_BTNFACE);
    // The toolkit's default palette is a light one.
    EXPECT_GT(Brightness(GetSysColor(COLOR_BTNFACE)), 200);
    EXPECT_LT(Brightness(GetSysColor(COLOR_WINDOWTEXT)), 60);
    EXPECT_EQ(PixelAt(face, 20, 20), Pixel(GetSysColor(COLOR_BTNFACE)));

    VsTestUseDarkPalette();
    const struct {
        int index;
        COLORREF color;
        const char* name;
    } expected[] = {
        {COLOR_BTNFACE, RGB(45, 45, 45), "face"},
        {COLOR_MENU, RGB(45, 45, 45), "menu"},
        {COLOR_BTNTEXT, RGB(230, 230, 230), "button text"},
        {COLOR_MENUTEXT, RGB(230, 230, 230), "menu text"},
        {COLOR_WINDOW, RGB(30, 30, 30), "list"},
        {COLOR_WINDOWTEXT, RGB(220, 220, 220), "list text"},
        {COLOR_HIGHLIGHT, RGB(42, 130, 218), "selection"},
        {COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255), "selected text"},
        {COLOR_GRAYTEXT, RGB(128, 128, 128), "disabled text"},
        {COLOR_BTNSHADOW, RGB(80, 80, 80), "shadow"},
        {COLOR_INFOBK, RGB(60, 60, 60), "tip"},
        {COLOR_INFOTEXT, RGB(235, 235, 235), "tip text"},
        {COLOR_HOTLIGHT, RGB(110, 175, 255), "link"},
    };
    for (const auto& e : expected)
        EXPECT_EQ(GetSysColor(e.index), e.color) << e.name;
    // The bevels' shades come from the dark face: the light edge is lighter
    // than it, the dark shadow darker.
    EXPECT_GT(Brightness(GetSysColor(COLOR_BTNHIGHLIGHT)), 45);
    EXPECT_LT(Brightness(GetSysColor(COLOR_BTNHIGHLIGHT)), 128);
    EXPECT_LT(Brightness(GetSysColor(COLOR_3DDKSHADOW)), 45);
    // The brush handed out earlier is the same one, in the new colour.
    EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE), faceBrush);
    EXPECT_EQ(BrushColor(faceBrush), RGB(45, 45, 45));
    // The window learns of the change and paints its face again unasked.
    VsTestPumpMessages(50);
    EXPECT_EQ(face.colorChanges, 1);
    EXPECT_EQ(PixelAt(face, 20, 20), 0x2D2D2Du);

    VsTestRestorePalette();
    VsTestPumpMessages(50);
    EXPECT_GT(Brightness(GetSysColor(COLOR_BTNFACE)), 200);
    EXPECT_EQ(BrushColor(faceBrush), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(PixelAt(face, 20, 20), Pixel(GetSysColor(COLOR_BTNFACE)));
    face.DestroyWindow();
}

TEST(WndSystemColors, UnknownIndexesHaveNoColourOrBrush)
{
    for (int index : {-1, 31, 1000}) {
        EXPECT_EQ(GetSysColor(index), 0u) << index;
        EXPECT_EQ(GetSysColorBrush(index), nullptr) << index;
    }
}


// Plain frames and filled rectangles of a dialog show the system colour of
// the palette in force, also after the desktop changes it, and the children
// of a top-level window hear of the change through it.
TEST(WndSystemColors, StaticFramesAndRectanglesRepaintInANewPaletteAndChildrenHearOfIt)
{
    CLogColorsWnd top;
    ASSERT_TRUE(top.CreateEx(0, AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)), nullptr,
                             WS_POPUP | WS_VISIBLE, 0, 0, 120, 60, nullptr, nullptr));
    CLogColorsWnd child;
    ASSERT_TRUE(child.CreateEx(0, AfxRegisterWndClass(0), nullptr, WS_CHILD | WS_VISIBLE, CRect(100, 0, 120, 20),
                               &top, 7));
    CStatic grayRect, blackFrame;
    ASSERT_TRUE(grayRect.Create(u"", WS_CHILD | WS_VISIBLE | SS_GRAYRECT, CRect(10, 10, 40, 40), &top, 1));
    ASSERT_TRUE(blackFrame.Create(u"", WS_CHILD | WS_VISIBLE | SS_BLACKFRAME, CRect(50, 10, 80, 40), &top, 2));
    VsTestPumpMessages();
    auto expectColours = [&](const char* palette) {
        EXPECT_EQ(PixelAt(top, 25, 25), Pixel(GetSysColor(COLOR_3DSHADOW))) << palette << ": grey rectangle";
        EXPECT_EQ(PixelAt(top, 50, 25), Pixel(GetSysColor(COLOR_3DDKSHADOW))) << palette << ": black frame's edge";
        EXPECT_EQ(PixelAt(top, 65, 25), Pixel(GetSysColor(COLOR_BTNFACE))) << palette << ": inside the frame";
    };
    expectColours("light");
    const COLORREF lightShadow = GetSysColor(COLOR_3DSHADOW);

    VsTestUseDarkPalette();
    VsTestPumpMessages(50);
    ASSERT_NE(GetSysColor(COLOR_3DSHADOW), lightShadow);
    expectColours("dark");
    EXPECT_EQ(top.colorChanges, 1);
    EXPECT_EQ(child.colorChanges, 1) << "passed on by its top-level window";

    VsTestRestorePalette();
    VsTestPumpMessages(50);
    expectColours("light again");
    top.DestroyWindow();
}


// A colour designed for a light face is itself on a light one; on a dark one
// white becomes the face, black the ink, and every colour keeps its hue.
TEST(WndSystemColors, TheDesktopShadeTurnsLightnessOverOnlyOnADarkFace)
{
    const CDesktopShade light(RGB(255, 255, 255), RGB(0, 0, 0)), dark(RGB(30, 30, 30), RGB(220, 220, 220));
    EXPECT_FALSE(light.IsDark());
    EXPECT_TRUE(dark.IsDark());
    EXPECT_EQ(dark(RGB(255, 255, 255)), RGB(30, 30, 30));
    EXPECT_EQ(dark(RGB(0, 0, 0)), RGB(220, 220, 220));
    // Light tints of each sixth of the colour circle: dark afterwards, with
    // the channels in the same order.
    const COLORREF tints[] = {RGB(250, 200, 180), RGB(240, 240, 190), RGB(190, 250, 200),
                              RGB(190, 235, 250), RGB(199, 218, 236), RGB(240, 190, 245)};
    for (COLORREF tint : tints) {
        EXPECT_EQ(light(tint), tint);
        const COLORREF shaded = dark(tint);
        EXPECT_LT(Brightness(shaded), 90) << std::hex << tint;
        const int before[3] = {GetRValue(tint), GetGValue(tint), GetBValue(tint)};
        const int after[3] = {GetRValue(shaded), GetGValue(shaded), GetBValue(shaded)};
        for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 3; ++b)
                if (before[a] > before[b]) {
                    EXPECT_GT(after[a], after[b]) << std::hex << tint << " channels " << a << ", " << b;
                }
    }
}

}  // namespace wnd_paint_test
