// The whole program on a real display: the real wheel over the canvas steps
// the picked open path's line width and the picked text's size; the rulers
// follow a zoom by the keyboard while the pointer rests outside the canvas;
// and the status bar's panes come back once a menu has closed.

#include "MenuScenario.h"
#include "UserDialogs.h"

#include "app/ChildFrame.h"
#include "platform/uikit/KitStatusBar.h"

namespace {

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
        auto o = std::make_unique<CDrawObject>();
        o->Type = OBJ_BEZIER;
        o->Bezier.MakeRectangle();
        o->Bezier.Closed = closed ? 1 : 0;
        o->Box.Set(80, 80, 120, 90, 0);
        o->FillColor = RGB(40, 90, 200);
        o->SetSize(120, 90);
        o->Render();
        Doc()->Objects.push_back(std::move(o));
        View()->Invalidate(FALSE);
        return Doc()->Objects.back().get();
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
    View()->currentObject = path;
    const POINT over = Screen(CPoint(300, 300));
    Act([&] { VsXTestClick(over, kWheelUp); }, [&] { return path->GetOpenLineSize() == 11; }, 5000);
    EXPECT_EQ(path->GetOpenLineSize(), 11) << "a notch up widens the line by one";
    Act([&] { VsXTestClick(over, kWheelDown); VsXTestClick(over, kWheelDown); },
        [&] { return path->GetOpenLineSize() == 9; }, 5000);
    EXPECT_EQ(path->GetOpenLineSize(), 9) << "two notches down narrow it by two";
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

}  // namespace
