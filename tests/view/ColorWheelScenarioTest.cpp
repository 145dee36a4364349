// The colour wheel panel over the canvas view, placed as the view places it:
// a drag on the ring and one in the square give the shape their colour at
// each release, one undo step each, and undo brings the old colour back.
#include "controls/ColorWheelDlg.h"

#include "ViewFixture.h"
#include "ViewTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>

namespace color_wheel_scenario_test {

using doctest::Shape;
using viewtest::ViewFixture;

class ColorWheelScenario : public ViewFixture {
protected:
    // The view's wheel, made on its first show.
    CColorWheelDlg* ShowWheel()
    {
        view->ShowColorWheel(1);
        VsTestPumpMessages(20);
        return view->ColorWheel();
    }
    void Drag(CWnd& wheel, CPoint from, CPoint to)
    {
        VsTestMouse(wheel.m_hWnd, WM_LBUTTONDOWN, from);
        VsTestPumpMessages();
        const CPoint middle((from.x + to.x) / 2, (from.y + to.y) / 2);
        for (CPoint p : {middle, to}) {
            VsTestMouse(wheel.m_hWnd, WM_MOUSEMOVE, p, MK_LBUTTON);
            VsTestPumpMessages();
        }
        VsTestMouse(wheel.m_hWnd, WM_LBUTTONUP, to);
        VsTestPumpMessages(20);
    }
    CPoint OnRing(const CColorWheelCtrl& wheel, double degrees) const
    {
        CRect client;
        wheel.GetClientRect(&client);
        const double r = (wheel.m_inner + wheel.m_outer) / 2.0;
        const double a = degrees * 3.141592653589 / 180;
        return CPoint(client.Width() / 2 + static_cast<int>(std::lround(std::cos(a) * r)),
                      wheel.m_ringSize / 2 + static_cast<int>(std::lround(std::sin(a) * r)));
    }
};

TEST_F(ColorWheelScenario, DragsOnTheRingAndInTheSquareColourTheShapeAndUndoBringsTheOldColourBack)
{
    CDrawObject* shape = Add(Shape(100, 100, 80, 60, RGB(255, 0, 0)));
    view->SetCurrentObject(shape);
    doc->SaveUndoState(CVistrelDoc::UNDO_DRAWING);
    CColorWheelDlg* panel = ShowWheel();
    panel->SetColor(shape->GetFillColor());
    CColorWheelCtrl& wheel = panel->m_wheel;
    wheel.UpdateWindow();
    VsTestPumpMessages(20);
    ASSERT_GT(wheel.m_ringSize, 0);

    // The hue: from red round to green, below the centre on screen.
    Drag(wheel, OnRing(wheel, 0), OnRing(wheel, 120));
    const COLORREF green = wheel.m_committed;
    EXPECT_NEAR(wheel.m_hue, 120, 2);
    EXPECT_EQ(doc->Objects[0]->GetFillColor(), green);
    CString status;
    status.Format(u"RGB (%d,%d,%d)", GetRValue(green), GetGValue(green), GetBValue(green));
    EXPECT_EQ(panes.panes[1], status);

    // Then saturation and value: the square's middle.
    const CRect square = wheel.SquareRect();
    Drag(wheel, CPoint(square.right - 2, square.top + 2), square.CenterPoint());
    const COLORREF muted = wheel.m_committed;
    EXPECT_NE(muted, green);
    EXPECT_EQ(doc->Objects[0]->GetFillColor(), muted);

    // One undo step each.
    doc->Undo();
    EXPECT_EQ(doc->Objects[0]->GetFillColor(), green);
    doc->Undo();
    EXPECT_EQ(doc->Objects[0]->GetFillColor(), RGB(255, 0, 0));
}

TEST_F(ColorWheelScenario, WithoutACurrentObjectEverySelectedObjectTakesTheColour)
{
    CDrawObject* a = Add(Shape(100, 100, 50, 40, RGB(255, 0, 0)));
    CDrawObject* b = Add(Shape(200, 100, 50, 40, RGB(0, 0, 255)));
    Add(Shape(300, 100, 50, 40, RGB(9, 9, 9)));
    view->SelectObjects({a, b});
    CColorWheelDlg* panel = ShowWheel();
    panel->SetColor(RGB(255, 255, 0));
    panel->SendMessage(WM_VSCROLL, TB_ENDTRACK, reinterpret_cast<LPARAM>(panel->m_wheel.m_hWnd));
    EXPECT_EQ(doc->Objects[0]->GetFillColor(), RGB(255, 255, 0));
    EXPECT_EQ(doc->Objects[1]->GetFillColor(), RGB(255, 255, 0));
    EXPECT_EQ(doc->Objects[2]->GetFillColor(), RGB(9, 9, 9));
    // Without a wheel the call does nothing.
    ViewTestAccess(*view).ColorWheelSlot().Reset();
    b->SetFillColor(RGB(1, 2, 3));
    view->ApplyColorWheelColor();
    EXPECT_EQ(b->GetFillColor(), RGB(1, 2, 3));
}

}  // namespace color_wheel_scenario_test
