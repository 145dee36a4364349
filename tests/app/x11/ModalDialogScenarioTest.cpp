// The whole program on a real display with a modal dialog open: the main
// window behind it keeps its look (its menu bar is not greyed), and a click
// on the canvas behind it reaches nothing.

#include "ProgramScenario.h"
#include "UserDialogs.h"

#include "document/DrawingFixture.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

namespace modal_dialog_scenario_test {

constexpr UINT kReduceColors = 33202;

class ModalDialogScenario : public ProgramScenario {
protected:
    void SetUp() override
    {
        ProgramScenario::SetUp();
        if (HasFatalFailure())
            return;
        EnterEditMode();
        auto o = drawingtest::Shape(40, 40, 90, 90, RGB(200, 40, 40));
        o->Render();
        Doc()->Objects.push_back(std::move(o));
        // A picture for the dialog's command to work on, picked.
        Doc()->Objects.push_back(drawingtest::HalfTransparentBitmap(220, 40, 80, 80));
        picture = Doc()->Objects.back().get();
        picture->Render();
        frame->ShowEditingTools(TRUE);
        View()->Invalidate(FALSE);
        VsTestPumpMessages(300);
    }
    CDrawObject* picture = nullptr;
};

TEST_F(ModalDialogScenario, TheMainWindowBehindTheDialogKeepsItsLookAndTakesNoClick)
{
    CPoint onPicture = View()->CanvasToDevicePoint(CPoint(240, 80));
    View()->ClientToScreen(&onPicture);
    Act(
        [&] {
            VsXTestClick(onPicture);
            Sleep(300);
        },
        [&] { return View()->CurrentObject() == picture; });
    ASSERT_EQ(View()->CurrentObject(), picture);
    // The menu bar's strip along the top of the main window, as the screen shows it.
    RECT top{};
    ASSERT_TRUE(VsXTestScreenRect(frame->m_hWnd, top));
    top.bottom = top.top + 24;
    top.right = std::min<LONG>(top.right, top.left + 400);
    std::vector<DWORD> before, during;
    ASSERT_TRUE(VsXTestGrabScreen(top, before));
    CPoint shape = View()->CanvasToDevicePoint(CPoint(85, 85));
    View()->ClientToScreen(&shape);

    std::atomic<bool> clicked{false};
    bool opened = false, grabbed = false;
    Act(
        [&] {
            frame->PostMessage(WM_COMMAND, kReduceColors);
            const VsXWindow dialog = WaitForWindow("Color Separation");
            if (!(opened = dialog != 0))
                return;
            Sleep(300);
            grabbed = VsXTestGrabScreen(top, during);
            // A click on the shape behind the dialog.
            VsXTestClick(shape);
            Sleep(300);
            clicked = true;
            VsXTestActivate(dialog);
            VsXTestWaitActive(dialog, 3000);
            VsXTestKey(VK_ESCAPE);
            WaitGone(dialog);
        },
        [&] { return clicked.load(); }, 30000);
    ASSERT_TRUE(opened);
    ASSERT_TRUE(grabbed);
    EXPECT_EQ(during, before) << "the main window's menu bar looks as before";
    EXPECT_EQ(View()->CurrentObject(), picture) << "the click behind the dialog picked nothing";
}

}  // namespace modal_dialog_scenario_test
