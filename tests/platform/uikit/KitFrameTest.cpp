/*
 * Exercises the main frame's command bars in a freshly started application: how they are built
 * from resources, where they dock, how they react to clicks and how they lay out. Clicks go to the
 * real bar windows, and the frame logs the commands that result in commandsRun, which tests clear
 * just before the action they measure. Pop-up menus do not wait for a user: a hook receives the
 * request and returns the chosen ID. The fixture removes that hook after each test.
 */
#include "KitFrameFixture.h"

#include <gtest/gtest.h>

namespace kit_frame_test {

using KitFrame = KitFrameTestBase;

TEST_F(KitFrame, BarsComeFromResourcesInTheFramesOrder)
{
    CKitCommandBars* bars = Bars();
    ASSERT_EQ(bars->GetCount(), 4);
    CKitCommandBar* menu = bars->GetMenuBar();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->GetControlCount(), 4);
    EXPECT_EQ(menu->GetControl(1)->GetCaption(), u"&Object");
    EXPECT_EQ(menu->GetControl(1)->GetType(), kitControlPopup);
    EXPECT_EQ(::GetMenu(Frame()->m_hWnd), nullptr);  // the menu bar stands in for the frame's menu

    EXPECT_EQ(Frame()->standardBar->GetTitle(), u"Standard Tools");
    EXPECT_EQ(Frame()->toolsBar->GetPosition(), kitBarRight);
    // The capture look: tool bars 130 and 147 hidden.
    EXPECT_TRUE(Frame()->standardBar->IsBarVisible());
    EXPECT_FALSE(Frame()->toolsBar->IsBarVisible());
    EXPECT_FALSE(Frame()->objectBar->IsBarVisible());

    // Shown again, "Object Tools" sits right of "Standard Tools" in the same row.
    Frame()->toolsBar->SetVisible(TRUE);
    Frame()->objectBar->SetVisible(TRUE);
    const CRect standard = bars->GetBarRect(Frame()->standardBar);
    const CRect object = bars->GetBarRect(Frame()->objectBar);
    EXPECT_EQ(object.top, standard.top);
    // Equal edges mean that the second bar starts exactly where the first ends, with no gap.
    EXPECT_EQ(object.left, standard.right);
    // "Tools" stands upright along the frame's right edge.
    CRect tools, frame;
    Frame()->toolsBar->GetWindowRect(&tools);
    Frame()->GetWindowRect(&frame);
    EXPECT_LE(tools.right, frame.right);
    // Leaves room for the frame's border: with a frame ending at 800, the bar may end anywhere
    // from 793 to 800.
    EXPECT_GT(tools.right, frame.right - 8);
    EXPECT_GT(tools.Height(), tools.Width());

    // Icons per command from the strips of 128, 147 and 412.
    EXPECT_NE(bars->GetImageManager()->GetIcon(33002), nullptr);
    EXPECT_NE(bars->GetImageManager()->GetIcon(33011), nullptr);
    // A command without an image yields null, not a substitute icon.
    EXPECT_EQ(bars->GetImageManager()->GetIcon(99999), nullptr);
}

TEST_F(KitFrame, FlyOutsAndPopupBarsComeFromTheRequestTable)
{
    CKitCommandBar* tools = Frame()->toolsBar;
    struct Row {
        UINT command, bar;
        int columns;
    };
    // Each row pairs a button's command with the bar it must open and that bar's number of
    // columns.
    for (const Row& row : {Row{32808, 373, 2}, Row{32771, 377, 3}, Row{33047, 387, 3}}) {
        CKitControl* control = tools->FindControl(row.command);
        ASSERT_NE(control, nullptr) << row.command;
        // On tool bar 130 a fly-out is a split button.
        EXPECT_EQ(control->GetType(), kitControlSplitButtonPopup);
        ASSERT_NE(control->GetCommandBar(), nullptr);
        EXPECT_EQ(control->GetCommandBar()->GetBarID(), row.bar);
        EXPECT_EQ(control->GetCommandBar()->GetColumns(), row.columns);
        // 23 pixels a column plus 6 for the bar: two columns give 52, three give 75.
        EXPECT_EQ(control->GetCommandBar()->GetBarWidth(), 23 * row.columns + 6);
    }
    EXPECT_EQ(tools->FindControl(32808)->GetCommandBar()->GetTitle(), u"Ellipse Tools");
    // Elsewhere the same fly-out stays a plain pop-up button.
    EXPECT_EQ(Frame()->objectBar->FindControl(32808)->GetType(), kitControlButtonPopup);
    // "Quick Tools" is accepted unchanged.
    EXPECT_EQ(tools->FindControl(33085)->GetType(), kitControlButton);

    // Pop-up entries of the menu were asked for by caption; "Boolean Combine" became bar 450.
    const auto& asked = Frame()->captionsAsked;
    EXPECT_NE(std::find(asked.begin(), asked.end(), CString(u"Boolean Combine")), asked.end());
    CKitControl* boolean = Bars()->FindMenuPopup(u"Boolean Combine");
    ASSERT_NE(boolean, nullptr);
    EXPECT_EQ(boolean->GetCommandBar()->GetBarID(), 450u);
    EXPECT_EQ(boolean->GetCommandBar()->GetTitle(), u"Boolean");
    // A width of its own, which does not fit the 23 pixels a column of the fly-outs above.
    EXPECT_EQ(boolean->GetCommandBar()->GetBarWidth(), 400);
    // The menu entry now offers the bar's commands.
    HMENU object = ::GetSubMenu(Bars()->GetMenuHandle(), 1);
    HMENU booleanMenu = ::GetSubMenu(object, 1);
    ASSERT_NE(booleanMenu, nullptr);
    EXPECT_EQ(::GetMenuItemID(booleanMenu, 0), 34450u);
}

TEST_F(KitFrame, SplitButtonRunsItsCommandAndItsArrowOpensTheFlyOut)
{
    CKitCommandBar* tools = Frame()->toolsBar;
    // The bar starts hidden and must be visible to take clicks.
    tools->SetVisible(TRUE);
    CKitControl* ellipse = tools->FindControl(32808);
    const CRect r = ellipse->GetRect();
    CRect window;
    tools->GetWindowRect(&window);
    // If the window cut the button off, the click on the arrow at its right end would miss.
    ASSERT_GT(window.Width(), r.right - 1) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    Frame()->commandsRun.clear();
    // Four pixels in from the left lands on the button part, which runs the command without
    // opening anything.
    VsTestClick(tools->m_hWnd, CPoint(r.left + 4, r.top + r.Height() / 2));
    VsTestPumpMessages();
    ASSERT_EQ(Frame()->commandsRun.size(), 1u);
    EXPECT_EQ(Frame()->commandsRun[0], 32808u);

    // The arrow part opens bar 373; the choice runs like a click.
    std::vector<UINT> offered;
    // Notes what the menu offers, in order, then answers as if the user had picked the second
    // entry.
    VsSetPopupMenuHook([&](const VsPopupMenuRequest& request) -> UINT {
        for (int i = 0; i < ::GetMenuItemCount(request.menu); ++i)
            offered.push_back(::GetMenuItemID(request.menu, i));
        return 32809;
    });
    Frame()->commandsRun.clear();
    // Three pixels from the right edge lies on the arrow.
    VsTestClick(tools->m_hWnd, CPoint(r.right - 3, r.top + r.Height() / 2));
    VsTestPumpMessages();
    EXPECT_EQ(offered, (std::vector<UINT>{32808, 32809, 32810}));
    ASSERT_EQ(Frame()->commandsRun.size(), 1u);
    // The choice differs from the button's own 32808, so this proves that the picked entry ran,
    // not the button.
    EXPECT_EQ(Frame()->commandsRun[0], 32809u);
}

TEST_F(KitFrame, ZoomComboIsADropListOfEightWithTheFifthSelected)
{
    // Searches by type and ID across the bars, without naming the bar that holds the combo.
    CKitControl* zoom = Bars()->FindControl(kitControlComboBox, 33084);
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->GetCount(), 8);
    EXPECT_EQ(zoom->GetListText(0), u"50%");
    EXPECT_EQ(zoom->GetListText(7), u"800%");
    // Selection counts from 0, so 4 is the fifth entry, 300%.
    EXPECT_EQ(zoom->GetCurSel(), 4);
    EXPECT_EQ(zoom->GetEditText(), u"300%");
    EXPECT_EQ(zoom->GetWidth(), 55);
    EXPECT_EQ(zoom->GetRect().Width(), 55);
    EXPECT_EQ(zoom->GetDropDownStyle(), kitComboDropDownList);

    // Choosing an entry selects it.
    VsSetPopupMenuHook([](const VsPopupMenuRequest&) -> UINT { return 3; });
    const CRect r = zoom->GetRect();
    VsTestClick(Frame()->standardBar->m_hWnd, CPoint(r.left + 5, r.top + 5));
    VsTestPumpMessages();
    EXPECT_EQ(zoom->GetCurSel(), 2);
    EXPECT_EQ(zoom->GetEditText(), u"100%");
}

TEST_F(KitFrame, ControlsTakeTheirStateFromTheCommandRoute)
{
    // MFC sends this message when the program is idle, which the test does not wait for. The first
    // TRUE asks for commands without a handler to be disabled, so Lock being enabled below also
    // says something about its route.
    Frame()->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE);
    CKitControl* lock = Frame()->standardBar->FindControl(33001);
    EXPECT_TRUE(lock->GetChecked());
    EXPECT_TRUE(lock->GetEnabled());
}

TEST_F(KitFrame, PrintPreviewHidesTheBarsAndBringsBackOnlyThoseThatWereShown)
{
    Frame()->OnSetPreviewMode(TRUE);
    // The menu bar is among the bars checked here, as it is hidden for the preview too.
    for (int i = 0; i < Bars()->GetCount(); ++i)
        EXPECT_FALSE(Bars()->GetAt(i)->IsBarVisible());
    Frame()->OnSetPreviewMode(FALSE);
    EXPECT_TRUE(Bars()->GetMenuBar()->IsBarVisible());
    EXPECT_TRUE(Frame()->standardBar->IsBarVisible());
    // Hidden before the preview began, so it has to stay hidden; showing all bars on the way back
    // would fail here.
    EXPECT_FALSE(Frame()->toolsBar->IsBarVisible());
}

TEST_F(KitFrame, ContextMenuReturnsTheChosenCommand)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(128));
    VsSetPopupMenuHook([](const VsPopupMenuRequest&) -> UINT { return 33003; });
    Frame()->commandsRun.clear();
    // With TPM_RETURNCMD the choice is just the return value, and the frame's log stays empty.
    EXPECT_EQ(CKitCommandBars::TrackPopupMenu(menu.GetSubMenu(2), TPM_RIGHTBUTTON | TPM_RETURNCMD, 5, 5, Frame()), 33003u);
    EXPECT_TRUE(Frame()->commandsRun.empty());
    // Without TPM_RETURNCMD the owner gets the command too.
    EXPECT_EQ(CKitCommandBars::TrackPopupMenu(menu.GetSubMenu(2), TPM_RIGHTBUTTON, 5, 5, Frame()), 33003u);
    EXPECT_EQ(Frame()->commandsRun, (std::vector<UINT>{33003}));
}

TEST_F(KitFrame, LabelsGoBeforeButtonsAndTheDockedSizeFollowsTheWidth)
{
    CKitCommandBar* bar = Frame()->toolsBar;
    // ButtonToIndex turns a button's number, which leaves labels out, into a position among all
    // controls. Once the first label sits at 0, button 3 is at position 4; the second label takes
    // that place and pushes 33339 to 5.
    bar->AddControl(kitControlLabel, 0, u"Tools:", bar->ButtonToIndex(0));
    bar->AddControl(kitControlLabel, 0, u"   Options:", bar->ButtonToIndex(3));
    EXPECT_EQ(bar->GetControl(0)->GetType(), kitControlLabel);
    EXPECT_EQ(bar->GetControl(1)->GetID(), 32808u);
    EXPECT_EQ(bar->GetControl(4)->GetCaption(), u"   Options:");
    EXPECT_EQ(bar->GetControl(5)->GetID(), 33339u);
    const CSize wide = bar->CalcDynamicLayout(2000, LM_HORZ | LM_HORZDOCK | LM_COMMIT);
    // 120 pixels cannot hold all controls in one row, so the bar wraps and grows taller than at
    // 2000.
    const CSize narrow = bar->CalcDynamicLayout(120, LM_HORZ | LM_HORZDOCK | LM_COMMIT);
    EXPECT_GT(narrow.cy, wide.cy);
    EXPECT_LE(narrow.cx, 120);
}

TEST_F(KitFrame, ABarInsideADialogLaysOutForALength)
{
    CWnd window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, u"Tool window", WS_POPUP, 0, 0, 300, 100, nullptr, nullptr));
    // Declared after the window, so the bar is destroyed before its parent. That parent is a plain
    // window, not the main frame.
    CKitCommandBar bar;
    ASSERT_TRUE(bar.CreateBar(&window, 769, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_TOOLTIPS,
                              59392));
    ASSERT_TRUE(bar.LoadToolBar(128));
    EXPECT_EQ(bar.GetDlgCtrlID(), 59392);
    const CSize size = bar.CalcDynamicLayout(1000, LM_HORZ | LM_COMMIT);
    // One row as the toolkit shows it: the buttons and the bar's margins.
    EXPECT_EQ(size.cy, bar.GetRowSize().cy);
    EXPECT_GE(size.cy, bar.GetButtonSize().cy + 4);
    // At least four buttons of 23 pixels, that is more than 92.
    EXPECT_GT(size.cx, 4 * 23);
    // Shorter than the row: still one row, no longer than asked.
    const CSize shorter = bar.CalcDynamicLayout(50, LM_HORZ | LM_COMMIT);
    EXPECT_EQ(shorter, CSize(50, size.cy));
}

}  // namespace kit_frame_test
