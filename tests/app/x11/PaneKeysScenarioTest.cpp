// The whole program on a real display: with the keyboard in the Options
// pane or in the Properties pane, Delete and the arrow keys stay with the
// pane (the shape picked on the canvas is neither deleted nor nudged), Ctrl+Z
// undoes on the canvas, and Esc gives the canvas the keyboard; without an
// object, a click anywhere in the Properties pane gives it the keyboard. F6
// moves the keyboard from the canvas through the panes that show and back to
// the canvas, Shift+F6 the other way. The Options pane dragged off by its
// caption and dropped low on the screen floats wholly inside the work area.

#include "ProgramScenario.h"
#include "UserDialogs.h"

#include "app/PropertColor.h"
#include "app/Resource.h"
#include "controls/PaneView.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace pane_keys_scenario_test {

class PaneKeysScenario : public ProgramScenario {
protected:
    void SetUp() override
    {
        ProgramScenario::SetUp();
        if (HasFatalFailure())
            return;
        EnterEditMode();
        for (int i = 0; i < 2; ++i)
            AddShape(30 + 110 * i);
        // As drawing them would have: the history holds the two shapes.
        View()->SaveUndo();
        frame->ShowEditingTools(TRUE);
        View()->Invalidate(FALSE);
        VsTestPumpMessages(300);
    }
    void AddShape(int x)
    {
        auto o = std::make_unique<CDrawObject>();
        o->Type = OBJ_BEZIER;
        o->Bezier.MakeRectangle();
        o->Box.Set(x, 40, 90, 90, 0);
        o->FillColor = RGB(20, 40 + x / 2, 160);
        o->SetSize(90, 90);
        o->Render();
        Doc()->Objects.push_back(std::move(o));
    }
    // A point of the window, in screen pixels.
    static POINT ScreenOf(CWnd* wnd, CPoint client)
    {
        wnd->ClientToScreen(&client);
        return client;
    }
    HWND Focus() const { return ::GetFocus(); }
    static bool Within(CWnd* wnd, HWND hwnd)
    {
        return wnd && hwnd && (wnd->m_hWnd == hwnd || ::IsChild(wnd->m_hWnd, hwnd));
    }
};

// Where a user clicks to type into each pane: the Options pane's one check
// box that edit mode leaves, the Properties panel below its rows.
struct PaneCase {
    const char* name;
    UINT pane;
    CWnd* (*field)(CWnd* content);
    CPoint (*where)(CWnd* field);
};

CWnd* RestoreBox(CWnd*)
{
    CPropertColor* options = GetOptionsPane();
    return options ? options->GetDlgItem(CPropertColor::IDC_RESTORE) : nullptr;
}

CPoint NearLeft(CWnd* field)
{
    CRect r;
    field->GetClientRect(&r);
    return CPoint(std::min(6, r.Width() / 2), r.Height() / 2);
}

CWnd* PropertiesPanel(CWnd* content)
{
    auto* pane = dynamic_cast<CPaneView*>(content);
    return pane ? &pane->GetPanel().Panel() : nullptr;
}

CPoint BelowTheRows(CWnd* field)
{
    auto* panel = static_cast<CMultiControl*>(field);
    CRect client;
    panel->GetClientRect(&client);
    int bottom = 0;
    for (int i = 0; i < panel->GetCount(); ++i)
        bottom = std::max<int>(bottom, panel->GetRowRect(i).bottom);
    return CPoint(client.Width() / 2, std::min<int>(bottom + 12, client.bottom - 4));
}

const PaneCase kPanes[] = {
    {"Options", ID_PANE_OPTIONS, RestoreBox, NearLeft},
    {"Properties", ID_PANE_PROPERTIES, PropertiesPanel, BelowTheRows},
};

TEST_F(PaneKeysScenario, DeleteAndArrowsStayInThePaneCtrlZUndoesOnTheCanvasAndEscGoesToIt)
{
    for (const PaneCase& c : kPanes) {
        SCOPED_TRACE(c.name);
        CWnd* content = nullptr;
        ASSERT_TRUE(Settled([&] {
            content = frame->GetPaneContent(c.pane);
            return content && content->IsWindowVisible();
        }));
        // A third shape the history holds; then the first is picked on the canvas.
        AddShape(250);
        View()->SaveUndo();
        View()->Invalidate(FALSE);
        CDrawObject* first = Doc()->Objects[0].get();
        Act(
            [&] {
                VsXTestClick(Screen(CPoint(30 + 45, 40 + 45)));
                Sleep(300);
            },
            [&] { return View()->CurrentObject() == first; });
        ASSERT_EQ(View()->CurrentObject(), first);
        const CPoint place = first->GetOuterRect().TopLeft();

        // Properties shows its panel once an object is selected.
        CWnd* field = nullptr;
        ASSERT_TRUE(Settled([&] {
            field = c.field(content);
            return field && field->IsWindowVisible();
        }));

        const POINT into = ScreenOf(field, c.where(field));
        Act(
            [&] {
                VsXTestClick(into);
                Sleep(300);
            },
            [&] { return Within(content, Focus()); });
        ASSERT_TRUE(Within(content, Focus())) << "the pane has the keyboard";

        Act(
            [&] {
                for (UINT key : {VK_DELETE, VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN}) {
                    VsXTestKey(key, 0, 30);
                    Sleep(60);
                }
                Sleep(200);
            },
            [] { return true; });
        EXPECT_EQ(Doc()->Objects.size(), 3u) << "Delete deleted no shape";
        EXPECT_EQ(first->GetOuterRect().TopLeft(), place) << "the arrows nudged nothing";
        EXPECT_TRUE(Within(content, Focus())) << "the keys left the keyboard in the pane";

        Act(
            [&] {
                VsXTestKey('Z', kXTestControl, 80);
                Sleep(200);
            },
            [&] { return Doc()->Objects.size() == 2; });
        EXPECT_EQ(Doc()->Objects.size(), 2u) << "Ctrl+Z undid the third shape";

        Act(
            [&] {
                VsXTestKey(VK_ESCAPE, 0, 30);
                Sleep(200);
            },
            [&] { return Focus() == View()->m_hWnd; });
        EXPECT_EQ(Focus(), View()->m_hWnd) << "Esc gave the canvas the keyboard";
    }
}

TEST_F(PaneKeysScenario, WithoutAnObjectTheLineOfThePropertiesPaneTakesTheKeyboardOnAClick)
{
    CPaneView* pane = nullptr;
    ASSERT_TRUE(Settled([&] {
        pane = dynamic_cast<CPaneView*>(frame->GetPaneContent(ID_PANE_PROPERTIES));
        return pane && pane->IsWindowVisible() && pane->GetHint().IsWindowVisible();
    })) << "no object is picked: the pane shows its line";
    View()->SetFocus();
    ASSERT_TRUE(Settled([&] { return Focus() == View()->m_hWnd; }));

    // On the line, then on the empty pane under it.
    CRect line, client;
    pane->GetHint().GetWindowRect(&line);
    pane->ScreenToClient(&line);
    pane->GetClientRect(&client);
    for (const CPoint at : {line.CenterPoint(), CPoint(client.Width() / 2, client.bottom - 8)}) {
        SCOPED_TRACE(testing::Message() << "click at " << at.x << ", " << at.y);
        Act(
            [&] {
                VsXTestClick(ScreenOf(pane, at));
                Sleep(300);
            },
            [&] { return Within(pane, Focus()); });
        ASSERT_TRUE(Within(pane, Focus())) << "the pane has the keyboard";
        Act(
            [&] {
                VsXTestKey(VK_DELETE, 0, 30);
                Sleep(200);
            },
            [] { return true; });
        EXPECT_EQ(Doc()->Objects.size(), 2u) << "Delete deleted no shape";
        Act(
            [&] {
                VsXTestKey(VK_ESCAPE, 0, 30);
                Sleep(200);
            },
            [&] { return Focus() == View()->m_hWnd; });
        EXPECT_EQ(Focus(), View()->m_hWnd) << "Esc gave the canvas the keyboard";
    }
}

TEST_F(PaneKeysScenario, F6AndShiftF6MoveTheKeyboardBetweenTheCanvasAndThePanes)
{
    CWnd* options = nullptr;
    CWnd* properties = nullptr;
    ASSERT_TRUE(Settled([&] {
        options = frame->GetPaneContent(ID_PANE_OPTIONS);
        properties = frame->GetPaneContent(ID_PANE_PROPERTIES);
        return options && options->IsWindowVisible() && properties && properties->IsWindowVisible();
    }));
    // A picked shape gives the Properties pane its fields (without one it
    // shows only a line saying how to fill it).
    CDrawObject* first = Doc()->Objects[0].get();
    Act(
        [&] {
            VsXTestClick(Screen(CPoint(30 + 45, 40 + 45)));
            Sleep(300);
        },
        [&] { return View()->CurrentObject() == first; });
    ASSERT_EQ(View()->CurrentObject(), first);
    View()->SetFocus();
    ASSERT_TRUE(Settled([&] { return Focus() == View()->m_hWnd; }));

    // Where the keyboard is after each F6, counted until it is back on the canvas.
    std::vector<HWND> forward;
    for (int i = 0; i < 8 && (forward.empty() || forward.back() != View()->m_hWnd); ++i) {
        const HWND before = Focus();
        Act([&] { VsXTestKey(VK_F6, 0, 30); }, [&] { return Focus() != before; });
        forward.push_back(Focus());
    }
    ASSERT_GE(forward.size(), 3u);
    EXPECT_EQ(forward.back(), View()->m_hWnd) << "F6 comes round to the canvas";
    const auto reached = [&](CWnd* pane) {
        return std::any_of(forward.begin(), forward.end(), [&](HWND h) { return Within(pane, h); });
    };
    EXPECT_TRUE(reached(options)) << "F6 reaches the Options pane";
    EXPECT_TRUE(reached(properties)) << "F6 reaches the Properties pane";
    // In a pane the keyboard is on a control a person could Tab to, not on the pane's frame or host.
    for (const HWND h : forward)
        if (h != View()->m_hWnd)
            EXPECT_TRUE(::GetWindowLong(h, GWL_STYLE) & WS_TABSTOP) << "F6 stopped on a window that is no field";

    // Shift+F6 goes back the same way: first to the last pane F6 reached.
    const HWND last = forward[forward.size() - 2];
    Act([&] { VsXTestKey(VK_F6, kXTestShift, 30); }, [&] { return Focus() != View()->m_hWnd; });
    EXPECT_EQ(Focus(), last);
    Act([&] { VsXTestKey(VK_F6, kXTestShift, 30); }, [&] { return Focus() != last; });
    EXPECT_EQ(Focus(), forward[forward.size() - 3]);
}

// The pixels of a window as the screen shows them.
std::vector<DWORD> Shown(CWnd* wnd)
{
    CRect r;
    wnd->GetWindowRect(&r);
    std::vector<DWORD> pixels;
    VsXTestGrabScreen(r, pixels);
    return pixels;
}

// F6 from the canvas gives the keyboard to the Options pane's first field,
// the Edit Mode button, which shows it has it; Space then presses it: the
// document leaves edit mode.
TEST_F(PaneKeysScenario, AfterF6TheKeysActOnThePanesFirstFieldWhichShowsIt)
{
    CWnd* options = nullptr;
    ASSERT_TRUE(Settled([&] {
        options = frame->GetPaneContent(ID_PANE_OPTIONS);
        return options && options->IsWindowVisible();
    }));
    CPropertColor* panel = GetOptionsPane();
    ASSERT_NE(panel, nullptr);
    CWnd* button = panel->GetDlgItem(CPropertColor::IDC_EDIT_MODE);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(Doc()->EditMode);
    View()->SetFocus();
    ASSERT_TRUE(Settled([&] { return Focus() == View()->m_hWnd; }));
    VsTestPumpMessages(200);
    const std::vector<DWORD> before = Shown(button);
    ASSERT_FALSE(before.empty());

    Act([&] { VsXTestKey(VK_F6, 0, 30); }, [&] { return Focus() == button->m_hWnd; });
    ASSERT_EQ(Focus(), button->m_hWnd) << "F6 gave the first field of the Options pane the keyboard";
    EXPECT_TRUE(Settled([&] { return Shown(button) != before; }, 3000)) << "the button shows it has the keyboard";

    Act([&] { VsXTestKey(VK_SPACE, 0, 30); }, [&] { return !Doc()->EditMode; });
    EXPECT_FALSE(Doc()->EditMode) << "Space pressed the Edit Mode button";
}

TEST_F(PaneKeysScenario, TheOptionsPaneDroppedLowFloatsWhollyInsideTheWorkArea)
{
    CKitPane* pane = frame->GetPaneManager()->FindPane(ID_PANE_OPTIONS);
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(Settled([&] { return pane->IsWindowVisible() != FALSE; }));
    CRect docked;
    pane->GetWindowRect(&docked);
    const RECT area = VsXTestWorkArea();
    // By its caption over the documents' area, below the middle of the screen:
    // as tall as it was docked, it would reach past the bottom there.
    const CPoint drop((area.left + area.right) / 2, area.top + (area.bottom - area.top) * 3 / 5);
    Act(
        [&] {
            VsXTestDrag(CPoint(docked.left + 30, docked.top + 8), drop, 20);
            Sleep(300);
        },
        [&] { return pane->IsFloating() != FALSE; });
    ASSERT_TRUE(pane->IsFloating()) << "the pane floats";
    RECT placed{};
    EXPECT_TRUE(Settled(
        [&] {
            return VsXTestScreenRect(pane->m_hWnd, placed) && placed.bottom <= area.bottom && placed.top >= area.top &&
                   placed.bottom - placed.top > 40;
        },
        5000));
    EXPECT_LE(placed.bottom - placed.top, area.bottom - area.top) << "no taller than the work area";
    EXPECT_LE(placed.bottom, area.bottom) << "its bottom on the screen";
    EXPECT_GE(placed.top, area.top);
}

}  // namespace pane_keys_scenario_test
