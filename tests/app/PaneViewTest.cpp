// The Properties pane in the program's main window: its page buttons over
// the appearance panel, the page they tick and the split of its area.

#include "MainFrameFixture.h"

#include "controls/PaneView.h"
#include "objects/DrawObject.h"
#include "platform/testsupport/TestInput.h"
#include "platform/uikit/KitTheme.h"

#include <algorithm>

namespace pane_view_test {

class PaneViewTest : public MainFrameTest {
protected:
    CPaneView* Pane()
    {
        Frame()->GetPaneManager()->ShowPane(ID_PANE_PROPERTIES);
        return dynamic_cast<CPaneView*>(Frame()->GetPaneContent(ID_PANE_PROPERTIES));
    }
    // The commands whose buttons are ticked.
    static std::vector<UINT> Ticked(CPaneView& pane)
    {
        std::vector<UINT> ticked;
        CKitCommandBar& bar = pane.GetToolBar();
        for (int i = 0; i < bar.GetControlCount(); ++i) {
            if (bar.GetControl(i)->GetChecked())
                ticked.push_back(bar.GetControl(i)->GetID());
        }
        return ticked;
    }
};

TEST_F(PaneViewTest, ThePaneHoldsEightPageButtonsOverThePanel)
{
    CPaneView* pane = Pane();
    ASSERT_NE(pane, nullptr);
    // Shown a second time: still the one window.
    EXPECT_EQ(pane->CreatePane(Frame()), pane);
    CKitCommandBar& bar = pane->GetToolBar();
    const UINT order[] = {33339, 33338, 33341, 33350, 33348, 33349, 33370, 33371};
    ASSERT_EQ(bar.GetControlCount(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(bar.GetControl(i)->GetID(), order[i]);
    EXPECT_EQ(bar.GetButtonSize(), CSize(KitScaleFromDpi(23), KitScaleFromDpi(23)));
    EXPECT_EQ(CKitCommandBar::CommandTip(33341), CString(u"Blending Mode"));
    EXPECT_TRUE(pane->GetPanel().GetSafeHwnd());
    // Before any page was chosen the blending page is ticked.
    EXPECT_EQ(Ticked(*pane), std::vector<UINT>{33341});
}

TEST_F(PaneViewTest, PageZeroShowsTheBlendingPage)
{
    CPaneView* pane = Pane();
    ASSERT_NE(pane, nullptr);
    CDrawObject object;
    object.MixingMode = 4;
    pane->ShowObjectProperties(&object, 0);
    EXPECT_EQ(pane->GetPage(), 5);
    EXPECT_EQ(pane->GetPanel().GetPage(), 5);
    EXPECT_EQ(pane->GetPanel().Panel().GetValue(1), 4);
    EXPECT_EQ(Ticked(*pane), std::vector<UINT>{33341});
    pane->ShowObjectProperties(&object, 2);
    EXPECT_EQ(Ticked(*pane), std::vector<UINT>{33350});
    pane->ShowObjectProperties(nullptr, 5);
}

// An idle panel of disabled sliders tells nothing: without an object the
// pane says in one line how to fill it.
TEST_F(PaneViewTest, WithoutAnObjectThePaneSaysHowToFillIt)
{
    CPaneView* pane = Pane();
    ASSERT_NE(pane, nullptr);
    CDrawObject object;
    const struct {
        CDrawObject* object;
        bool hint;
    } steps[] = {{nullptr, true}, {&object, false}, {nullptr, true}};
    for (const auto& step : steps) {
        pane->ShowObjectProperties(step.object, 5);
        EXPECT_EQ(pane->GetHint().IsWindowVisible() != FALSE, step.hint);
        EXPECT_EQ(pane->GetPanelHost().IsWindowVisible() != FALSE, !step.hint);
    }
    CString text;
    pane->GetHint().GetWindowText(text);
    EXPECT_EQ(text, CString(u"Select an object to see its properties."));
}

TEST_F(PaneViewTest, APageButtonWithoutADocumentOnlyMovesTheTick)
{
    CPaneView* pane = Pane();
    ASSERT_NE(pane, nullptr);
    int count = 0;
    const PaneViewPage* pages = PaneViewPages(count);
    for (int i = 0; i < count; ++i) {
        pane->SendMessage(WM_COMMAND, pages[i].command, 0);
        EXPECT_EQ(pane->GetPage(), pages[i].page);
        EXPECT_EQ(Ticked(*pane), std::vector<UINT>{pages[i].command});
        // The panel keeps its page until a view shows an object.
        EXPECT_EQ(pane->GetPanel().GetPage(), 0);
    }
}

TEST_F(PaneViewTest, TheOtherCommandsOfTheButtonsIdRangeRouteOn)
{
    CPaneView* pane = Pane();
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->OnCmdMsg(33338, CN_COMMAND, nullptr, nullptr));
    for (UINT other : {33340u, 33351u, 33353u})
        EXPECT_FALSE(pane->OnCmdMsg(other, CN_COMMAND, nullptr, nullptr)) << other;
}

// However narrow, the buttons keep one row (the rest go behind the bar's
// extension) and the panel starts right under it, not under the rows the
// buttons would have wrapped into.
TEST_F(PaneViewTest, ResizingKeepsTheButtonsInOneRowOnTopAndGivesThePanelTheRest)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, u"Host", WS_OVERLAPPEDWINDOW, 0, 0, 400, 600, nullptr, nullptr));
    host.ShowWindow(SW_SHOW);
    CPaneView pane;
    ASSERT_EQ(pane.CreatePane(&host), &pane);
    EXPECT_EQ(pane.CreatePane(&host), &pane);
    pane.ShowWindow(SW_SHOW);
    CKitCommandBar& buttons = pane.GetToolBar();
    int rowBottom = -1, barHeight = -1;
    for (const CSize size : {CSize(240, 500), CSize(160, 400), CSize(60, 300)}) {
        pane.MoveWindow(0, 0, size.cx, size.cy);
        VsTestPumpMessages();
        CRect bar, panelHost;
        buttons.GetWindowRect(&bar);
        pane.GetPanelHost().GetWindowRect(&panelHost);
        pane.ScreenToClient(&bar);
        pane.ScreenToClient(&panelHost);
        SCOPED_TRACE(testing::Message() << size.cx << " x " << size.cy);
        EXPECT_EQ(bar, CRect(0, 0, size.cx, bar.bottom));
        EXPECT_EQ(panelHost, CRect(0, bar.bottom, size.cx, size.cy));
        // The lowest button shown, in the bar: the same at every width.
        int bottom = 0;
        for (int i = 0; i < buttons.GetControlCount(); ++i) {
            const CKitControl* c = buttons.GetControl(i);
            if (!c->IsOverflowed())
                bottom = std::max(bottom, int(c->GetRect().bottom));
        }
        EXPECT_LE(bottom, bar.Height());
        if (rowBottom < 0) {
            rowBottom = bottom;
            barHeight = bar.Height();
        }
        EXPECT_EQ(bottom, rowBottom);
        EXPECT_EQ(bar.Height(), barHeight);
    }
    EXPECT_LT(barHeight, KitScaleFromDpi(23) * 2);
    EXPECT_TRUE(buttons.GetControl(buttons.GetControlCount() - 1)->IsOverflowed());
    host.DestroyWindow();
}

}  // namespace pane_view_test
