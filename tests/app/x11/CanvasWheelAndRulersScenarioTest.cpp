// The whole program on a real display: the real wheel over the canvas steps
// the picked open path's line width and the picked text's size, and scrolls
// the canvas unless Ctrl or Shift is held; over a capture it steps the resize
// percentage by two, by ten with Ctrl; the rulers follow a zoom by the
// keyboard while the pointer rests outside the canvas; and the status bar's
// panes come back once a menu has closed.

#include "../../view/ViewTestAccess.h"
#include "MenuScenario.h"
#include "UserDialogs.h"

#include "app/ChildFrame.h"
#include "app/PropertColor.h"
#include "document/DrawingFixture.h"
#include "platform/uikit/KitStatusBar.h"

#include <vector>

namespace canvas_wheel_and_rulers_scenario_test {

constexpr int kWheelUp = 4;
constexpr int kWheelDown = 5;
constexpr UINT kUndo = 57643;

class CanvasWheelAndRulersScenario : public MenuScenario {
protected:
    void SetUp() override
    {
        MenuScenario::SetUp();
        if (HasFatalFailure())
            return;
        EnterEditMode();
        Doc()->SnapToGuidelines = 0;
        frame->ShowEditingTools(TRUE);
        VsTestPumpMessages(300);
    }
    CDrawObject* AddPath(bool closed)
    {
        auto o = drawingtest::Shape(80, 80, 120, 90, RGB(40, 90, 200));
        o->Bezier.Closed = closed ? 1 : 0;
        o->Render();
        Doc()->Objects.push_back(std::move(o));
        View()->Invalidate(FALSE);
        return Doc()->Objects.back().get();
    }
    // A notch of the real wheel over the middle of the canvas with the
    // modifiers held; waits until done tells the program has taken it.
    void Notch(int button, UINT modifiers, const std::function<bool()>& done)
    {
        CRect client;
        View()->GetClientRect(&client);
        CPoint middle = client.CenterPoint();
        View()->ClientToScreen(&middle);
        Act(
            [&] {
                VsXTestMovePointer(middle);
                if (modifiers)
                    VsXTestHoldModifiers(modifiers, true);
                VsXTestClick(middle, button);
                if (modifiers)
                    VsXTestHoldModifiers(modifiers, false);
            },
            done, 5000);
    }
    // The canvas origin as the horizontal ruler should show it, in its client coordinates.
    CPoint OriginInRuler(CWnd& ruler)
    {
        CPoint p = View()->CanvasToDevicePoint(CPoint(0, 0));
        View()->ClientToScreen(&p);
        ruler.ScreenToClient(&p);
        return p;
    }
};

TEST_F(CanvasWheelAndRulersScenario, TheWheelOverTheCanvasStepsThePickedPathsLineWidth)
{
    CDrawObject* path = AddPath(false);
    path->SetOpenLineSize(10);
    ViewTestAccess(*View()).SetCurrentObjectOnly(path);
    const POINT over = Screen(CPoint(300, 300));
    Act([&] { VsXTestClick(over, kWheelUp); }, [&] { return path->GetOpenLineSize() == 11; }, 5000);
    EXPECT_EQ(path->GetOpenLineSize(), 11) << "a notch up widens the line by one";
    Act([&] { VsXTestClick(over, kWheelDown); VsXTestClick(over, kWheelDown); },
        [&] { return path->GetOpenLineSize() == 9; }, 5000);
    EXPECT_EQ(path->GetOpenLineSize(), 9) << "two notches down narrow it by two";
}

TEST_F(CanvasWheelAndRulersScenario, TheWheelStepsThePickedTextsSizeAndScrollsTheCanvasUnlessCtrlOrShiftIsHeld)
{
    Doc()->CanvasSize = CSize(2400, 2400);
    ASSERT_TRUE(View()->SetZoomScale(1.0f));
    View()->UpdateScrollSizes();
    auto o = std::make_unique<CDrawObject>();
    o->Type = OBJ_POLYNOME;
    o->SubType = OBJ_POLYNOME_TEXT;
    o->Text = u"Wheel";
    o->Box.Set(100, 700, 200, 60, 0);
    o->TextSize = 20.0;
    o->RebuildTextPath(0, o->TextSize);
    o->SetSize(200, 60);
    Doc()->Objects.push_back(std::move(o));
    CDrawObject* text = Doc()->Objects.back().get();
    ViewTestAccess(*View()).SetCurrentObjectOnly(text);
    int mapMode = 0;
    CSize total, page, line;
    View()->GetDeviceScrollSizes(mapMode, total, page, line);
    ASSERT_GT(line.cy, 0);
    struct Case {
        int button;
        UINT modifiers;
        double size;
        int scrolled;  // in lines
    };
    const Case cases[] = {{kWheelUp, 0, 21, -3},
                          {kWheelDown, 0, 20, 3},
                          {kWheelUp, kXTestControl, 21, 0},
                          {kWheelDown, kXTestShift, 20, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modifiers);
        View()->ScrollToPosition(CPoint(0, 600));
        VsTestPumpMessages(50);
        const CPoint before = View()->GetDeviceScrollPosition();
        ASSERT_GT(before.y, 3 * line.cy);
        Notch(c.button, c.modifiers, [&] { return text->TextSize == c.size; });
        EXPECT_DOUBLE_EQ(text->TextSize, c.size);
        VsTestPumpMessages(100);
        EXPECT_EQ(View()->GetDeviceScrollPosition(), before + CSize(0, c.scrolled * line.cy));
    }
}

TEST_F(CanvasWheelAndRulersScenario, TheWheelOverACaptureStepsItsResizePercentageByTwoAndByTenWithCtrl)
{
    CVistrelDoc* doc = Doc();
    doc->ToggleEditMode();
    ASSERT_EQ(doc->EditMode, 0);
    const int width = 400, height = 300;
    const std::vector<BYTE> grey(size_t(width) * height * 3, 128);
    doc->SetCaptureImage(grey.data(), width, height);
    doc->CaptureResize = 1;
    doc->ResizeType = 0;
    doc->ResizePercent = 50;
    doc->Resize2On = doc->Resize3On = 0;
    doc->ProcessCaptureImage(View());
    // What the rest of the pipeline adds to the resized width stays the same.
    const int added = doc->OutputWidth - width * 50 / 100;
    CPropertColor* options = GetOptionsPane();
    ASSERT_NE(options, nullptr);
    struct Case {
        int button;
        UINT modifiers;
        int percent;
    };
    const Case cases[] = {{kWheelUp, 0, 52}, {kWheelDown, 0, 50}, {kWheelDown, kXTestControl, 40},
                          {kWheelUp, kXTestControl, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        Notch(c.button, c.modifiers, [&] { return doc->ResizePercent == c.percent; });
        EXPECT_EQ(doc->ResizePercent, c.percent);
        EXPECT_EQ(doc->OutputWidth, width * c.percent / 100 + added) << "the capture is resized again";
        EXPECT_EQ(options->m_percentA.m_nPercent, c.percent) << "the Options pane shows the new percentage";
    }
}

TEST_F(CanvasWheelAndRulersScenario, RulersFollowAZoomByTheKeyboardWithThePointerOutsideTheCanvas)
{
    auto* child = dynamic_cast<CChildFrame*>(View()->GetParentFrame());
    ASSERT_NE(child, nullptr);
    CRulerBar& ruler = child->m_wndRulerH;
    ASSERT_TRUE(ruler.IsWindowVisible());
    View()->SetFocus();
    // The pointer on the status bar, far from the canvas.
    CRect bar;
    frame->GetStatusBar()->GetWindowRect(&bar);
    const float zoom = View()->GetZoomScale();
    Act(
        [&] {
            VsXTestMovePointer(bar.CenterPoint());
            Sleep(200);
            VsXTestKey(VK_ADD, 0, 40);
        },
        [&] { return View()->GetZoomScale() > zoom; }, 5000);
    ASSERT_GT(View()->GetZoomScale(), zoom);
    EXPECT_TRUE(Settled(
        [&] { return ruler.m_dZoom == View()->GetZoomScale() && ruler.m_rcCanvas.left == OriginInRuler(ruler).x; },
        3000));
    EXPECT_DOUBLE_EQ(ruler.m_dZoom, View()->GetZoomScale());
    EXPECT_EQ(ruler.m_rcCanvas.left, OriginInRuler(ruler).x);
}

TEST_F(CanvasWheelAndRulersScenario, TheStatusBarKeepsItsPanesAfterAMenuClosed)
{
    CKitStatusBar* bar = frame->GetStatusBar();
    const int memory = frame->GetMemoryPaneIndex();
    ASSERT_GE(memory, 0);
    ASSERT_TRUE(bar->IsPaneShown(memory));
    bool opened = false;
    Act(
        [&] {
            VsXTestKey('E', kXTestAlt, 80);
            RECT entry{};
            opened = FindEntry(CString(), kUndo, entry);
            VsXTestKey(VK_ESCAPE);
            VsXTestKey(VK_ESCAPE);
            Sleep(300);
        },
        [&] { return !bar->InMenuPrompts(); });
    ASSERT_TRUE(opened) << "the Edit menu opened";
    EXPECT_FALSE(bar->InMenuPrompts());
    EXPECT_TRUE(bar->IsPaneShown(memory)) << "the memory pane is back";
    EXPECT_TRUE(bar->IsPaneShown(1));
}

}  // namespace canvas_wheel_and_rulers_scenario_test
