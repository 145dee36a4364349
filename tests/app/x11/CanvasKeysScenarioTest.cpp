// The whole program on a real display, with the real keyboard: a click on
// the canvas gives it the keys, the arrows nudge the picked shape (Ctrl by
// the grid, Shift resizes), the space bar plays and stops the animation, and
// Ctrl+A in a modal dialog's field selects the field's text and leaves the
// canvas behind it alone. Alt alone or F10 puts the keyboard on the menus,
// with the title it is on highlighted: Left and Right go from menu to menu
// and move no shape, one Esc gives the keys back, and a letter in an open
// menu runs its entry.

#include "../../view/ViewTestAccess.h"
#include "MenuScenario.h"
#include "NudgeCases.h"
#include "UserDialogs.h"

#include "app/Resource.h"
#include "document/DrawingFixture.h"

#include <atomic>
#include <functional>
#include <initializer_list>
#include <vector>

namespace canvas_keys_scenario_test {

constexpr UINT kReduceColors = 33202;

class CanvasKeysScenario : public MenuScenario {
protected:
    void SetUp() override
    {
        MenuScenario::SetUp();
        if (HasFatalFailure())
            return;
        EnterEditMode();
        Doc()->SnapToGuidelines = 0;
        Doc()->GridSize = 8;
        auto o = drawingtest::Shape(60, 60, 90, 90, RGB(200, 40, 40));
        o->Render();
        Doc()->Objects.push_back(std::move(o));
        shape = Doc()->Objects[0].get();
        View()->SaveUndo();
        frame->ShowEditingTools(TRUE);
        View()->Invalidate(FALSE);
        VsTestPumpMessages(300);
    }
    // The shape picked with the real pointer, the canvas with the keyboard.
    void PickShape()
    {
        Act(
            [&] {
                VsXTestClick(Screen(CPoint(105, 105)));
                Sleep(300);
            },
            [&] { return View()->CurrentObject() == shape && ::GetFocus() == View()->m_hWnd; });
        ASSERT_EQ(View()->CurrentObject(), shape);
    }
    void TearDown() override
    {
        if (watchTimer)
            ::KillTimer(nullptr, watchTimer);
        s_watching = nullptr;
        MenuScenario::TearDown();
    }
    CRect Outer() const { return shape->GetOuterRect(); }
    // The menu bar's open menu, -1 for none.
    int OpenMenu() const { return frame->GetCommandBars()->GetOpenMenuIndex(); }
    // Presses the keys one after another, as a hand does.
    void Type(std::initializer_list<UINT> keys, const std::function<bool()>& done)
    {
        Act([&] { for (const UINT key : keys) VsXTestKey(key, 0, 40); }, done, 5000);
    }
    // A dialog runs a loop of its own inside the program's thread: a timer
    // looks at the field with the keyboard there.
    void WatchFocusedField()
    {
        s_watching = this;
        watchTimer = ::SetTimer(nullptr, 0, 20, &WatchTick);
    }
    static void CALLBACK WatchTick(HWND, UINT, UINT_PTR, DWORD)
    {
        if (!s_watching)
            return;
        const HWND focus = ::GetFocus();
        if (!focus || !(::SendMessage(focus, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL))
            return;
        DWORD start = 0, end = 0;
        ::SendMessage(focus, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        s_watching->fieldLength = ::GetWindowTextLength(focus);
        s_watching->fieldStart = int(start);
        s_watching->fieldEnd = int(end);
    }
    CDrawObject* shape = nullptr;
    UINT_PTR watchTimer = 0;
    std::atomic<int> fieldLength{-1}, fieldStart{-1}, fieldEnd{-1};
    static inline CanvasKeysScenario* s_watching = nullptr;
};

TEST_F(CanvasKeysScenario, ArrowsNudgeThePickedShapeCtrlByTheGridAndShiftResizes)
{
    PickShape();
    for (const NudgeCase& c : kNudgeCases) {
        SCOPED_TRACE(c.what);
        const CRect wanted = Nudged(Outer(), c);
        Act([&] { VsXTestKey(c.key, c.modifiers, 40); }, [&] { return Outer() == wanted; }, 5000);
        EXPECT_EQ(Outer(), wanted) << Outer().left << "," << Outer().top << " " << Outer().Width() << " wide";
    }
}

TEST_F(CanvasKeysScenario, SpacePlaysAndStopsInAnimationMode)
{
    Doc()->AnimationMode = 1;
    View()->AddObjectKeyframe(shape, 0, LANE_MOTION);
    shape->MoveTo(400, 60);
    View()->AddObjectKeyframe(shape, 250, LANE_MOTION);
    shape->MoveTo(60, 60);
    PickShape();
    Act([&] { VsXTestKey(VK_SPACE, 0, 40); }, [&] { return ViewTestAccess(*View()).IsPlaying() != 0; }, 5000);
    EXPECT_NE(ViewTestAccess(*View()).IsPlaying(), 0) << "Space plays";
    Act(
        [&] {
            Sleep(300);
            VsXTestKey(VK_SPACE, 0, 40);
        },
        [&] { return ViewTestAccess(*View()).IsPlaying() == 0; }, 5000);
    EXPECT_EQ(ViewTestAccess(*View()).IsPlaying(), 0) << "Space stops";
}

TEST_F(CanvasKeysScenario, CtrlAInADialogFieldSelectsItsTextAndNotTheCanvas)
{
    // A picture to reduce, picked by a click on its opaque half.
    Doc()->Objects.push_back(drawingtest::HalfTransparentBitmap(220, 60, 80, 80));
    CDrawObject* picture = Doc()->Objects.back().get();
    picture->Render();
    View()->Invalidate(FALSE);
    Act(
        [&] {
            VsXTestClick(Screen(CPoint(240, 100)));
            Sleep(300);
        },
        [&] { return View()->CurrentObject() == picture; });
    ASSERT_EQ(View()->CurrentObject(), picture);
    ASSERT_TRUE(View()->SelectedObjects().empty());
    WatchFocusedField();
    bool opened = false, caretAtEnd = false, allSelected = false;
    Act(
        [&] {
            frame->PostMessage(WM_COMMAND, kReduceColors);
            const VsXWindow dialog = WaitForWindow("Color Separation");
            if (!(opened = dialog != 0))
                return;
            // The field the dialog opens with has the keyboard: End, then Ctrl+A.
            VsXTestKey(VK_END, 0, 40);
            caretAtEnd = VsXTestWaitUntil(
                [&] { return fieldLength > 0 && fieldStart == fieldLength && fieldEnd == fieldLength; }, 3000);
            VsXTestKey('A', kXTestControl, 40);
            allSelected = VsXTestWaitUntil([&] { return fieldStart == 0 && fieldEnd == fieldLength; }, 3000);
            VsXTestKey(VK_ESCAPE);
            WaitGone(dialog);
        },
        [&] { return true; }, 30000);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(caretAtEnd) << "End put the caret after the text";
    EXPECT_TRUE(allSelected) << "Ctrl+A selected the field's text";
    EXPECT_TRUE(View()->SelectedObjects().empty()) << "the canvas behind the dialog kept its selection";
    EXPECT_EQ(View()->CurrentObject(), picture);
}

TEST_F(CanvasKeysScenario, AltOrF10PutsTheKeysOnTheMenusWhereLeftAndRightMoveBetweenThemNotTheShape)
{
    PickShape();
    const CRect before = Outer();
    // Alt alone highlights the first title, so the user sees where the keys are.
    CRect bar;
    frame->GetCommandBars()->GetMenuBar()->GetWindowRect(&bar);
    const CRect firstTitle(bar.left, bar.top, bar.left + 40, bar.bottom);
    std::vector<DWORD> plain, highlighted;
    ASSERT_TRUE(VsXTestGrabScreen(firstTitle, plain));
    Type({VK_MENU}, [&] { return VsXTestGrabScreen(firstTitle, highlighted) && highlighted != plain; });
    EXPECT_NE(highlighted, plain) << "Alt alone highlights the first title";
    Type({VK_ESCAPE}, [&] { return VsXTestGrabScreen(firstTitle, highlighted) && highlighted == plain; });
    // Alt pressed and released alone, Right to the second title, Down opens its menu.
    Type({VK_MENU, VK_RIGHT, VK_DOWN}, [&] { return OpenMenu() == 1; });
    ASSERT_EQ(OpenMenu(), 1) << "Alt, Right, Down";
    struct Step {
        UINT key;
        int open;
    };
    // Delete, an accelerator on the canvas, does nothing while a menu is open.
    for (const Step& step : {Step{VK_RIGHT, 2}, Step{VK_LEFT, 1}, Step{VK_DELETE, 1}, Step{VK_LEFT, 0}}) {
        Type({step.key}, [&] { return OpenMenu() == step.open; });
        EXPECT_EQ(OpenMenu(), step.open) << "after key " << step.key;
    }
    EXPECT_EQ(Outer(), before) << "no key nudged the shape";
    ASSERT_EQ(Doc()->Objects.size(), 1u) << "nor deleted it";

    // F10 opens the first menu; Right goes on to the second.
    Type({VK_ESCAPE, VK_ESCAPE}, [&] { return OpenMenu() == -1; });
    Type({VK_F10}, [&] { return OpenMenu() == 0; });
    EXPECT_EQ(OpenMenu(), 0) << "F10";
    Type({VK_RIGHT}, [&] { return OpenMenu() == 1; });
    EXPECT_EQ(OpenMenu(), 1) << "F10, Right";
    EXPECT_EQ(Outer(), before);

    // One Esc closes the menu and gives the canvas its keys back.
    Type({VK_ESCAPE}, [&] { return OpenMenu() == -1; });
    const CRect nudged(before.TopLeft() + CPoint(-1, 0), before.Size());
    Type({VK_LEFT}, [&] { return Outer() == nudged; });
    EXPECT_EQ(Outer(), nudged) << "Left nudges once the menus are closed";
}

TEST_F(CanvasKeysScenario, ALetterInAnOpenMenuRunsItsEntry)
{
    PickShape();
    // The Edit menu's entries have no marks of their own: Delete gets its D.
    Act([&] { VsXTestKey('E', kXTestAlt, 40); }, [&] { return OpenMenu() == 1; }, 5000);
    ASSERT_EQ(OpenMenu(), 1) << "Alt+E";
    Type({'D'}, [&] { return Doc()->Objects.empty() && OpenMenu() == -1; });
    EXPECT_TRUE(Doc()->Objects.empty()) << "D ran Delete";
    EXPECT_EQ(OpenMenu(), -1);
}

}  // namespace canvas_keys_scenario_test
