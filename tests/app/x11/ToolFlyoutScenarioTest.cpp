// The whole program on a real display: a tool chosen from a split button's
// fly-out on the "Tools" bar becomes the canvas's active tool and the split
// button's own, and the real pointer then draws with it.

#include "ProgramScenario.h"
#include "UserDialogs.h"

#include "app/Resource.h"
#include "platform/uikit/KitCommandBar.h"

#include <chrono>
#include <thread>

namespace tool_flyout_scenario_test {

class ToolFlyoutScenario : public ProgramScenario {
protected:
    void SetUp() override
    {
        ProgramScenario::SetUp();
        Doc()->EditMode = 1;
        frame->ShowEditingTools(TRUE);
        VsTestPumpMessages(300);
    }
};

TEST_F(ToolFlyoutScenario, ATorroidChosenFromTheEllipseFlyOutIsTheToolThePointerDrawsWith)
{
    CKitCommandBar* tools = frame->GetToolBar(IDR_TOOLS);
    ASSERT_NE(tools, nullptr);
    ASSERT_TRUE(tools->IsBarVisible());
    CRect ellipse = tools->FindControl(32808)->GetRect();
    tools->ClientToScreen(&ellipse);
    const size_t before = Doc()->Objects.size();
    const POINT outerFrom = Screen(CPoint(80, 80));
    const POINT outerTo = Screen(CPoint(240, 220));
    const POINT inner = Screen(CPoint(120, 150));
    Act(
        [&] {
            // The arrow of the split button opens its fly-out; the torroid is in its right column.
            VsXTestClick(CPoint(ellipse.right - 4, ellipse.CenterPoint().y));
            if (!VsXTestWaitUntil([] { return CKitCommandBar::IsPaletteOpen() != FALSE; }, 3000))
                return;
            const CRect palette = CKitCommandBar::GetOpenPaletteRect();
            VsXTestClick(CPoint(palette.left + palette.Width() * 3 / 4, palette.CenterPoint().y));
            Sleep(400);
        },
        [&] { return View()->ToolMode() == 30; });
    ASSERT_EQ(View()->ToolMode(), 30);
    // The split button now shows the torroid and runs it.
    CKitControl* split = nullptr;
    for (int i = 0; i < tools->GetControlCount() && !split; ++i)
        if (tools->GetControl(i)->GetType() == kitControlSplitButtonPopup && tools->GetControl(i)->GetID() == 33021)
            split = tools->GetControl(i);
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(split->GetIconId(), 33021u);
    Act(
        [&] {
            VsXTestDrag(outerFrom, outerTo);
            Sleep(200);
            VsXTestMovePointer(inner);
            Sleep(200);
            VsXTestClick(inner);
            Sleep(200);
        },
        [&] { return Doc()->Objects.size() == before + 1; });
    EXPECT_EQ(Doc()->Objects.size(), before + 1);
    EXPECT_EQ(View()->ToolMode(), 0);

    Act(
        [&] {
            VsXTestClick(CPoint(ellipse.left + 6, ellipse.CenterPoint().y));
            Sleep(300);
        },
        [&] { return View()->ToolMode() == 30; });
    EXPECT_EQ(View()->ToolMode(), 30);
}

}  // namespace tool_flyout_scenario_test
