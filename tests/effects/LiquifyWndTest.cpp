// The liquify editor's window through the toolkit's own mouse input: the
// zoom tools' steps, the rubber band, centring, scroll ranges and what a
// brush stroke repaints.
#include "effects/LiquifyWnd.h"

#include "platform/testsupport/DesktopLook.h"
#include "platform/testsupport/TestInput.h"
#include "platform/windowing/Windowing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace liquify_wnd_test {

std::vector<BYTE> Opaque(int width, int height)
{
    std::vector<BYTE> p(size_t(width) * height * 4);
    for (size_t i = 0; i < p.size(); i += 4) {
        p[i] = BYTE(i / 4 % width);
        p[i + 1] = BYTE(i / 4 / width);
        p[i + 2] = 90;
        p[i + 3] = 255;
    }
    return p;
}

// A shown top-level window large enough for the editor.
class EditorHost : public CWnd {
public:
    EditorHost()
    {
        m_ok = CreateEx(0, nullptr, u"Host", WS_OVERLAPPEDWINDOW, 0, 0, 520, 420, nullptr, nullptr) != FALSE;
        if (m_ok)
            ShowWindow(SW_SHOW);
    }
    ~EditorHost() override
    {
        if (GetSafeHwnd())
            DestroyWindow();
    }
    bool Ok() const { return m_ok; }
    CWnd* Wnd() { return this; }

private:
    bool m_ok = false;
};

// The editor, with the area each paint was asked for.
class SpyEditor : public CLiquifyWnd {
public:
    std::vector<CRect> painted;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_PAINT) {
            CRect dirty;
            if (GetUpdateRect(&dirty))
                painted.push_back(dirty);
        }
        return CLiquifyWnd::WindowProc(message, wParam, lParam);
    }
};

class LiquifyWndTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(host.Ok()); }
    // An editor of 400 x 300 over a picture of width x height.
    void Open(int width, int height)
    {
        picture = Opaque(width, height);
        ASSERT_TRUE(editor.CreateEditor(CRect(0, 0, 400, 300), host.Wnd()));
        editor.LoadBitmapSource(picture.data(), width, height, nullptr);
        VsTestPumpMessages();
    }
    // Mouse messages are queued: each is handled before the next comes.
    void Mouse(UINT message, CPoint at, UINT keys = 0)
    {
        VsTestMouse(editor.m_hWnd, message, at, keys);
        VsTestPumpMessages();
    }
    void Click(CPoint at)
    {
        Mouse(WM_LBUTTONDOWN, at, MK_LBUTTON);
        Mouse(WM_LBUTTONUP, at);
    }
    void Band(CPoint from, CPoint to)
    {
        Mouse(WM_LBUTTONDOWN, from, MK_LBUTTON);
        Mouse(WM_MOUSEMOVE, to, MK_LBUTTON);
        Mouse(WM_LBUTTONUP, to);
    }
    int Range(int bar)
    {
        int lo = 0, hi = 0;
        editor.GetScrollRange(bar, &lo, &hi);
        return hi - lo;
    }
    EditorHost host;
    SpyEditor editor;
    std::vector<BYTE> picture;
};


TEST_F(LiquifyWndTest, ZoomOutClicksStepByAFifthRoundedToTenths)
{
    Open(200, 150);
    editor.DoZoomCommand(1);
    EXPECT_EQ(editor.GetTool(), 200);
    std::vector<double> zooms;
    for (int i = 0; i < 7; ++i) {
        Click(CPoint(200, 150));
        zooms.push_back(editor.GetZoom());
    }
    const std::vector<double> expected = {0.8, 0.6, 0.5, 0.4, 0.3, 0.2, 0.2};
    ASSERT_EQ(zooms.size(), expected.size());
    for (size_t i = 0; i < zooms.size(); ++i)
        EXPECT_NEAR(zooms[i], expected[i], 1e-12) << i;
}

TEST_F(LiquifyWndTest, TheZoomInToolTakesASmallBandAsAClickAndFillsTheWindowWithALargeOne)
{
    Open(200, 150);
    editor.DoZoomCommand(0);
    EXPECT_EQ(editor.GetTool(), 100);
    Band(CPoint(150, 120), CPoint(152, 122));  // 2 pixels wide: a click
    EXPECT_DOUBLE_EQ(editor.GetZoom(), 1.4);
    Click(CPoint(200, 150));
    EXPECT_DOUBLE_EQ(editor.GetZoom(), 1.4 * 1.4);

    editor.DoZoomCommand(2);
    EXPECT_DOUBLE_EQ(editor.GetZoom(), 1.0);
    EXPECT_EQ(editor.GetTool(), 100);  // the zoom command keeps the tool
    // A band of 40 x 20 in a client of about 400 x 300: the narrower fit wins.
    const CSize client = editor.GetClientSize();
    Band(CPoint(100, 100), CPoint(140, 120));
    const float factor = std::min(float(client.cx + 1) / 40.0f, float(client.cy + 1) / 20.0f);
    EXPECT_DOUBLE_EQ(editor.GetZoom(), std::min(20.0, std::trunc(factor * 10 + 0.5) / 10));
    editor.SetMode(3);
    EXPECT_EQ(editor.GetTool(), 3);
    editor.SetMode(42);
    EXPECT_EQ(editor.GetTool(), 3);
}

TEST_F(LiquifyWndTest, ASmallPictureStaysCentredWithoutScrollRange)
{
    Open(100, 80);
    EXPECT_EQ(editor.GetOffset(), CPoint(150, 110));
    EXPECT_EQ(Range(SB_HORZ), 0);
    EXPECT_EQ(Range(SB_VERT), 0);
    editor.SetZoom(2.0);
    EXPECT_EQ(editor.GetOffset(), CPoint(100, 70));
    EXPECT_EQ(Range(SB_HORZ), 0);
}

TEST_F(LiquifyWndTest, ALargePictureScrollsOverItsOverflow)
{
    Open(1000, 800);
    const CSize client = editor.GetClientSize();
    EXPECT_LT(client.cx, 400);  // the bars took their room
    EXPECT_EQ(Range(SB_HORZ), 1000 - client.cx);
    EXPECT_EQ(Range(SB_VERT), 800 - client.cy);
    // Centred on the window as it was before the bars took their room.
    EXPECT_EQ(editor.GetOffset().x, (400 - 1000) / 2);
    const int before = editor.GetScrollPos(SB_HORZ);
    editor.SendMessage(WM_HSCROLL, SB_LINEDOWN);
    EXPECT_EQ(editor.GetScrollPos(SB_HORZ), before + 5);
    EXPECT_EQ(editor.GetOffset().x, -(before + 5));
    editor.SendMessage(WM_VSCROLL, SB_PAGEUP);
    editor.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 100000));
    EXPECT_EQ(editor.GetOffset().y, -(800 - client.cy));
    // Centring on a point keeps the picture over the window.
    editor.CenterOn(0, 0);
    EXPECT_EQ(editor.GetOffset(), CPoint(0, 0));
}

TEST_F(LiquifyWndTest, ABrushStrokeRepaintsOnlyTheBrushesSquare)
{
    Open(200, 150);
    editor.SetBrushRadius(10);
    editor.SetStrength(1.0);
    const CPoint offset = editor.GetOffset();
    // The field point under a window pixel: rows count from the bottom.
    EXPECT_EQ(editor.FieldPointAt(CPoint(offset.x + 40, offset.y + 30)), CPoint(40, 150 - 30 - 1));
    EXPECT_EQ(editor.ScreenRectOfField(CRect(30, 109, 51, 130)),
              CRect(offset.x + 30, offset.y + 20, offset.x + 51, offset.y + 41));
    VsTestPumpMessages();
    Mouse(WM_LBUTTONDOWN, CPoint(offset.x + 40, offset.y + 30), MK_LBUTTON);
    editor.painted.clear();
    Mouse(WM_MOUSEMOVE, CPoint(offset.x + 44, offset.y + 30), MK_LBUTTON);
    // One application at (44, 119), radius 10: field columns 34..54, rows 109..129.
    ASSERT_EQ(editor.painted.size(), 1u);
    EXPECT_EQ(editor.painted[0], CRect(offset.x + 34, offset.y + 20, offset.x + 55, offset.y + 41));
    Mouse(WM_LBUTTONUP, CPoint(offset.x + 44, offset.y + 30));
    std::vector<float> field(200 * 150 * 2);
    editor.CopyField(field.data());
    EXPECT_LT(field[(size_t(119) * 200 + 44) * 2], 0.0f);  // pushed right: taken from the left
}

TEST_F(LiquifyWndTest, EachToolShowsItsOwnPointer)
{
    Open(100, 80);
    const POINT inside = {200, 150};
    auto shown = [&] {
        Mouse(WM_MOUSEMOVE, inside);
        return ::GetCursor();
    };
    struct Case {
        int mode, zoomCommand;
        UINT resource;
    } cases[] = {{2, -1, 21825}, {3, -1, 21825}, {4, -1, 21825}, {5, -1, 21825}, {1, -1, 21826},
                 {0, -1, 21824}, {0, 0, 1000},   {0, 1, 21809}};
    for (const Case& c : cases) {
        editor.SetMode(c.mode);
        if (c.zoomCommand >= 0)
            editor.DoZoomCommand(c.zoomCommand);
        EXPECT_EQ(shown(), ::LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(c.resource))) << c.resource;
    }
}


int Lightness(DWORD pixel) { return (((pixel >> 16) & 0xff) + ((pixel >> 8) & 0xff) + (pixel & 0xff)) / 3; }

// The ground around the picture and the picture's edge follow the desktop's
// palette: light on a light one, dark on a dark one, the edge visible on both.
TEST_F(LiquifyWndTest, TheGroundAroundThePictureFollowsThePalette)
{
    struct Case {
        bool dark;
        bool groundLight;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.dark ? "dark" : "light");
        if (c.dark) VsTestUseDarkPalette();
        if (!editor.GetSafeHwnd()) Open(100, 80);
        editor.Invalidate();
        VsTestPumpMessages();
        std::vector<DWORD> pixels;
        int width = 0, height = 0;
        ASSERT_TRUE(VsTestGrabClient(editor.m_hWnd, pixels, width, height));
        ASSERT_GT(width, 10);
        const int ground = Lightness(pixels[size_t(height - 3) * width + 3]);
        EXPECT_EQ(ground > 128, c.groundLight) << "ground " << ground;
        // The edge runs one pixel left of the picture.
        const CPoint at = editor.GetOffset() + CPoint(-1, 40);
        const int edge = Lightness(pixels[size_t(at.y) * width + at.x]);
        EXPECT_GT(std::abs(edge - ground), 60) << "edge " << edge << " on ground " << ground;
        if (c.dark) VsTestRestorePalette();
    }
}

}  // namespace liquify_wnd_test
