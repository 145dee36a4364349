// The colour wheel: its conversions, where its markers sit, which presses
// start a drag, a drag on the ring and in the square through the toolkit's
// own mouse, a resize, and the panel that holds it.
#include "controls/ColorWheelCtrl.h"
#include "controls/ColorWheelDlg.h"

#include "ControlHost.h"

#include "platform/testsupport/DesktopLook.h"

#include <gtest/gtest.h>

#include <cmath>

namespace color_wheel_test {

TEST(ColorWheelConversions, HsvAndColourValuesConvertBothWays)
{
    struct Case {
        int hue, saturation, value;
        COLORREF colour;
        bool back;  // the colour converts back to the same three
    };
    // The mixed row shows the scale: saturation 102 of 255 is 0.4, so with value 200 the smallest
    // channel is 200 × 0.6 = 120. Hue 210 lies halfway between cyan (180) and blue (240), which
    // puts green halfway, at 160.
    const Case cases[] = {
        {0, 255, 255, RGB(255, 0, 0), true},      {60, 255, 255, RGB(255, 255, 0), true},
        {120, 255, 255, RGB(0, 255, 0), true},    {180, 255, 255, RGB(0, 255, 255), true},
        {240, 255, 255, RGB(0, 0, 255), true},    {300, 255, 255, RGB(255, 0, 255), true},
        {0, 0, 128, RGB(128, 128, 128), true},    {210, 102, 200, RGB(120, 160, 200), true},
        {30, 255, 255, RGB(255, 127, 0), false},  // 127 of 255 reads back as 29 degrees
        {330, 255, 255, RGB(255, 0, 127), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CColorWheelCtrl::HsvToColor(c.hue, c.saturation, c.value), c.colour) << c.hue;
        if (!c.back)
            continue;
        // No valid result is negative, so an output that ColorToHsv failed to write would show up
        // as -1.
        int h = -1, s = -1, v = -1;
        CColorWheelCtrl::ColorToHsv(c.colour, h, s, v);
        EXPECT_EQ(h, c.hue) << c.hue;
        EXPECT_EQ(s, c.saturation) << c.hue;
        EXPECT_EQ(v, c.value) << c.hue;
    }
}

class ColorWheelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.Ok());
        // The panel is 150 wide and 200 high. The ring takes the smaller side, 150, which leaves a
        // strip below it for the swatches and the read-out.
        ASSERT_TRUE(panel.Create(CRect(10, 10, 160, 210), &host, 1700));
        ASSERT_TRUE(wheel.CreateOverParent(&panel));
        ShownPixels(wheel);  // the first painting builds the ring
        ASSERT_EQ(wheel.m_ringSize, 150);
    }
    CPoint Centre() const { return CPoint(75, 75); }
    // A point in the middle of the ring's band, at radius (56 + 66) / 2 = 61. Client y grows
    // downwards, so angles run clockwise on the screen: 0 degrees is (136, 75) and 90 degrees is
    // (75, 136).
    CPoint OnRing(double degrees) const
    {
        const double r = (wheel.m_inner + wheel.m_outer) / 2.0;
        const double a = degrees * 3.141592653589 / 180;
        return CPoint(75 + static_cast<int>(std::lround(std::cos(a) * r)), 75 + static_cast<int>(std::lround(std::sin(a) * r)));
    }
    // Gives the notification codes from wParam, not the message numbers; the panel records nothing
    // but WM_VSCROLL.
    std::vector<UINT> Messages() const
    {
        std::vector<UINT> codes;
        for (const RecordingHost::Heard& h : panelHeard)
            codes.push_back(static_cast<UINT>(h.wParam));
        return codes;
    }
    // The wheel's parent, which hears its WM_VSCROLL.
    class Panel : public CWnd {
    public:
        // Keeps a reference, not a copy, so the vector must outlive the panel.
        explicit Panel(std::vector<RecordingHost::Heard>& heard) : m_heard(heard) {}
        BOOL Create(const RECT& rect, CWnd* parent, UINT id)
        {
            return CWnd::Create(nullptr, u"", WS_CHILD | WS_VISIBLE, rect, parent, id);
        }
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            // Recorded first and then still passed on, so the base class handles the message as
            // usual.
            if (message == WM_VSCROLL)
                m_heard.push_back({message, wParam, lParam, {}});
            return CWnd::WindowProc(message, wParam, lParam);
        }

    private:
        std::vector<RecordingHost::Heard>& m_heard;
    };
    // An empty watch list: the wheel reports to the panel, so the host has nothing to record.
    RecordingHost host{{}};
    // The order of these members matters. The panel refers to this vector, and the wheel is a
    // child of the panel; destruction in reverse order takes the wheel first, then the panel, then
    // the vector and the host.
    std::vector<RecordingHost::Heard> panelHeard;
    Panel panel{panelHeard};
    CColorWheelCtrl wheel;
};

TEST_F(ColorWheelTest, TheGeometryFollowsTheSideOfTheWheel)
{
    // m = 150: outer 132 / 2, inner (150 - 38) / 2, marker ((132 + 38 - 150) / 2
    // + 112) / 2, square trunc(√2 × 56) - 7.
    EXPECT_EQ(wheel.m_outer, 66);
    EXPECT_EQ(wheel.m_inner, 56);
    EXPECT_EQ(wheel.m_markerRadius, 61);
    EXPECT_EQ(wheel.m_squareSide, 72);
    // The swatches start at y = 150, right below the ring. The live one is the same 30 by 20 size,
    // moved by 10 both ways, so it overlaps the previous one; the text begins 10 to the right of
    // it.
    EXPECT_EQ(wheel.m_previousSwatch, CRect(10, 150, 40, 170));
    EXPECT_EQ(wheel.m_liveSwatch, CRect(20, 160, 50, 180));
    EXPECT_EQ(wheel.m_textArea, CRect(60, 150, 150, 170));
}

// The read-out stays dark on the wheel's light grey, also on a dark desktop.
TEST_F(ColorWheelTest, TheReadOutIsDarkOnTheWheelsGreyOnEitherPalette)
{
    for (bool dark : {false, true}) {
        if (dark)
            VsTestUseDarkPalette();
        // ShownPixels only flushes pending paints, so the whole client area is marked for painting
        // again under the palette now in use.
        wheel.Invalidate();
        const Shown shown = ShownPixels(wheel);
        // Searches the text area and up to 12 rows below it for the pixel with the lowest channel
        // average. The background averages 240, so a value below 60 can only come from the dark
        // text.
        int darkest = 255;
        for (int y = wheel.m_textArea.top; y < wheel.m_textArea.bottom + 12 && y < shown.height; ++y)
            for (int x = wheel.m_textArea.left; x < wheel.m_textArea.right && x < shown.width; ++x) {
                const DWORD c = shown.At(x, y);
                darkest = std::min(darkest, int(((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF)) / 3);
            }
        EXPECT_EQ(shown.At(wheel.m_textArea.right - 2, wheel.m_textArea.top + 1), 0xF0F0F0u) << "dark " << dark;
        EXPECT_LT(darkest, 60) << "dark " << dark;
    }
    // The palette outlives this test. The checks in the loop are EXPECTs, which do not return
    // early, so a failed one still gets here.
    VsTestRestorePalette();
}

TEST_F(ColorWheelTest, PureRedSitsRightOfTheCentreAndAGreyOnTheSquaresLeftEdge)
{
    wheel.SetColor(RGB(255, 0, 0));
    EXPECT_EQ(wheel.m_hue, 0);
    EXPECT_EQ(wheel.m_saturation, 255);
    EXPECT_EQ(wheel.m_value, 255);
    EXPECT_EQ(wheel.m_hueMarker, CPoint(75 + 62, 75));
    const CRect square = wheel.SquareRect();
    // Saturation grows to the right and value grows upwards, so a full, bright colour sits in the
    // upper right corner.
    EXPECT_EQ(wheel.m_squareMarker, CPoint(square.right, square.top));

    wheel.SetColor(RGB(128, 128, 128));
    EXPECT_EQ(wheel.m_hue, 0);
    EXPECT_EQ(wheel.m_saturation, 0);
    // The marker lies 255 - 128 = 127 parts of 255 below the top; with a side of 72 that is 35.86,
    // cut to 35.
    EXPECT_EQ(wheel.m_squareMarker, CPoint(square.left, square.top + static_cast<int>(127 / 255.0 * square.Height())));

    // What is shown: red on the ring right of the centre, the live swatch grey.
    const Shown shown = ShownPixels(wheel);
    // This point is about 60.5 from the centre, inside the band from 56 to 66, and 8 rows above
    // the hue marker's centre. Its hue is near 352, not exactly 0, hence limits instead of an
    // exact colour.
    const DWORD ring = shown.At(75 + 60, 75 - 8);
    EXPECT_GT((ring >> 16) & 0xFF, 200u) << std::hex << ring;
    EXPECT_LT((ring >> 8) & 0xFF, 90u) << std::hex << ring;
    // Row 170 is just past the previous swatch, whose bottom edge is exclusive, so only the live
    // swatch covers this point.
    EXPECT_EQ(shown.At(35, 170), 0x808080u);
    EXPECT_EQ(shown.At(2, 2), 0xF0F0F0u);
}

TEST_F(ColorWheelTest, PressesOnAnEdgeOfTheRingOrInItsHoleStartNothing)
{
    struct Case {
        CPoint at;
        int drag;
    };
    const CRect square = wheel.SquareRect();
    // Both radii are exclusive: 57 and 65 from the centre start a ring drag, 56 and 66 do not. The
    // square reaches only 36 from the centre, so 52 to the right falls between it and the ring.
    const Case cases[] = {
        {CPoint(75, 75 - 66), CColorWheelCtrl::DRAG_NONE},   // on the outer radius
        {CPoint(75 + 52, 75), CColorWheelCtrl::DRAG_NONE},   // in the hole, beside the square
        {CPoint(75 + 70, 75 + 30), CColorWheelCtrl::DRAG_NONE},  // outside the ring
        {CPoint(75 + 57, 75), CColorWheelCtrl::DRAG_RING},
        {CPoint(75 + 56, 75), CColorWheelCtrl::DRAG_NONE},   // on the inner radius
        {CPoint(75, 75 + 65), CColorWheelCtrl::DRAG_RING},
        {square.CenterPoint(), CColorWheelCtrl::DRAG_SQUARE},
    };
    for (const Case& c : cases) {
        VsTestMouse(wheel.m_hWnd, WM_LBUTTONDOWN, c.at);
        VsTestPumpMessages();
        EXPECT_EQ(wheel.m_drag, c.drag) << c.at.x << "," << c.at.y;
        // The mouse is captured exactly when a drag has started.
        EXPECT_EQ(CWnd::GetCapture() == &wheel, c.drag != CColorWheelCtrl::DRAG_NONE);
        VsTestMouse(wheel.m_hWnd, WM_LBUTTONUP, c.at);
        VsTestPumpMessages();
    }
    // Only the presses that started a drag ended one.
    EXPECT_EQ(Messages(), (std::vector<UINT>{TB_ENDTRACK, TB_ENDTRACK, TB_ENDTRACK}));
}

TEST_F(ColorWheelTest, ADragOnTheRingThenInTheSquareGivesTheColourAtItsEnd)
{
    wheel.SetColor(RGB(255, 0, 0));
    VsTestMouse(wheel.m_hWnd, WM_LBUTTONDOWN, OnRing(0));
    VsTestMouse(wheel.m_hWnd, WM_MOUSEMOVE, OnRing(60), MK_LBUTTON);
    VsTestPumpMessages();
    VsTestMouse(wheel.m_hWnd, WM_MOUSEMOVE, OnRing(120), MK_LBUTTON);
    VsTestPumpMessages();
    // Mouse positions are whole pixels, so the angle read back from one can miss 120 by a
    // fraction; one degree is allowed.
    EXPECT_NEAR(wheel.m_hue, 120, 1);
    // While dragging the committed colour is still the one before.
    EXPECT_EQ(wheel.m_committed, RGB(255, 0, 0));
    VsTestMouse(wheel.m_hWnd, WM_LBUTTONUP, OnRing(120));
    VsTestPumpMessages();
    // The moves send the panel nothing; it hears one code, at the release.
    EXPECT_EQ(Messages(), std::vector<UINT>{TB_ENDTRACK});
    EXPECT_EQ(panelHeard.back().lParam, reinterpret_cast<LPARAM>(wheel.m_hWnd));
    // Kept as measured, since it may be 119 or 121; the later checks compare with this value.
    const int hue = wheel.m_hue;
    EXPECT_EQ(wheel.m_committed, CColorWheelCtrl::HsvToColor(hue, 255, 255));

    // The square's lower left quarter: half the value, a quarter of the saturation.
    const CRect square = wheel.SquareRect();
    // With a side of 72 this is 18 from the left and 36 above the bottom: saturation 18 × 255 / 72
    // = 63 and value 36 × 255 / 72 = 127, both cut to whole numbers.
    const CPoint inSquare(square.left + square.Width() / 4, square.bottom - square.Height() / 2);
    VsTestMouse(wheel.m_hWnd, WM_LBUTTONDOWN, inSquare);
    VsTestMouse(wheel.m_hWnd, WM_LBUTTONUP, inSquare);
    VsTestPumpMessages();
    EXPECT_EQ(wheel.m_hue, hue);
    EXPECT_EQ(wheel.m_value, 127);
    EXPECT_EQ(wheel.m_saturation, (square.Width() / 4) * 255 / square.Width());
    EXPECT_EQ(wheel.GetColor(), CColorWheelCtrl::HsvToColor(hue, wheel.m_saturation, 127));
}

TEST_F(ColorWheelTest, AResizeRebuildsTheRingAndMovesTheSwatches)
{
    wheel.MoveWindow(0, 0, 220, 300);
    // The ring is built while painting, so a paint has to run before its size is checked.
    ShownPixels(wheel);
    EXPECT_EQ(wheel.m_ringSize, 220);
    EXPECT_EQ(wheel.m_ring.GetWidth(), 220);
    EXPECT_EQ(wheel.m_previousSwatch.top, 220);
    EXPECT_EQ(wheel.m_textArea.right, 220);
}

TEST(ColorWheelPanel, ThePanelHoldsTheWheelAndEnterAndEscapeLeaveItOpen)
{
    RecordingHost host{{}};
    ASSERT_TRUE(host.Ok());
    CColorWheelDlg panel(&host);
    ASSERT_TRUE(panel.Create(&host));
    EXPECT_TRUE(panel.GetStyle() & WS_CHILD);
    EXPECT_TRUE(panel.GetExStyle() & WS_EX_TOOLWINDOW);
    panel.MoveWindow(300, 20, 150, 200);
    panel.ShowWindow(SW_SHOW);
    VsTestPumpMessages();
    ASSERT_TRUE(panel.m_wheel.GetSafeHwnd());
    CRect wheel;
    panel.m_wheel.GetClientRect(&wheel);
    CRect client;
    panel.GetClientRect(&client);
    EXPECT_EQ(wheel.Size(), client.Size());
    panel.SetColor(RGB(0, 0, 255));
    EXPECT_EQ(panel.GetColor(), RGB(0, 0, 255));
    // In a dialog these keys normally mean OK and Cancel, which would close the panel. Each is
    // sent to the wheel and to the panel itself.
    for (UINT key : {VK_RETURN, VK_ESCAPE}) {
        panel.m_wheel.SetFocus();
        VsTestKey(panel.m_wheel.m_hWnd, key);
        VsTestKey(panel.m_hWnd, key);
        VsTestPumpMessages();
        // The handle is tested first, so a destroyed panel fails here without being asked whether
        // it is visible.
        EXPECT_TRUE(panel.GetSafeHwnd() && panel.IsWindowVisible()) << key;
    }
    // Without a view the end of a drag changes nothing but the wheel.
    panel.SendMessage(WM_VSCROLL, TB_ENDTRACK, reinterpret_cast<LPARAM>(panel.m_wheel.m_hWnd));
    EXPECT_EQ(panel.m_wheel.m_committed, RGB(0, 0, 255));
}

}  // namespace color_wheel_test
