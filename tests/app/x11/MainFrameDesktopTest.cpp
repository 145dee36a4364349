// The program's main window on a real display, driven by the X server's test
// input as a person's mouse and keyboard: a theme chosen from the menu, a
// pop-up bar of the Object menu, a fly-out of the "Tools" bar and the
// Properties pane narrowed by its edge.
#include "../MainFrameFixture.h"

#include "controls/PaneView.h"
#include "platform/testsupport/TestInput.h"
#include "platform/testsupport/XTestInput.h"

#include <algorithm>
#include <climits>
#include <functional>

namespace main_frame_desktop_test {

bool Within(DWORD milliseconds, const std::function<bool()>& condition)
{
    return VsXTestWaitUntil(condition, milliseconds);
}

class MainFrameDesktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(VsXTestAvailable());
        ASSERT_TRUE(app.Start());
        Frame()->SetForegroundWindow();
        ASSERT_TRUE(Within(3000, [&] { return Frame()->IsPainted() != FALSE; }));
        VsTestPumpMessages(200);
        CRect frame;
        Frame()->GetWindowRect(&frame);
        // Over the status bar, away from where the menus open.
        VsXTestMovePointer(CPoint(frame.right - 20, frame.bottom - 8));
    }
    void TearDown() override
    {
        CKitPaintManager::SetInterfaceTheme(kitThemeOffice2003);
    }
    CRecordingMainFrame* Frame() { return app.Frame(); }
    CKitCommandBars* Bars() { return app.Frame()->GetCommandBars(); }
    // Opens a menu of the menu bar by its Alt key, its first item the active one.
    void OpenMenu(char key, int index)
    {
        VsXTestKey(static_cast<UINT>(key), kXTestAlt);
        ASSERT_TRUE(Within(2000, [&] { return Bars()->GetOpenMenuIndex() == index; })) << key;
        VsXTestKey(VK_HOME);
    }
    void Keys(UINT key, int times)
    {
        for (int n = 0; n < times; ++n)
            VsXTestKey(key);
    }
    MainFrameTestApp app;
};

TEST_F(MainFrameDesktop, AThemeChosenFromTheSettingsMenuIsAppliedKeptAndChecked)
{
    ASSERT_EQ(CKitPaintManager::GetInterfaceTheme(), kitThemeOffice2003);
    // Settings, down past General Settings, Hot-Keys and Start Up Settings to
    // Interface Theme, into it, down from Office 2000 to Office XP.
    OpenMenu('S', 9);
    Keys(VK_DOWN, 3);
    VsXTestKey(VK_RIGHT);
    VsXTestKey(VK_DOWN);
    VsXTestKey(VK_RETURN);
    ASSERT_TRUE(Within(2000, [] { return CKitPaintManager::GetInterfaceTheme() == kitThemeOfficeXP; }));
    EXPECT_EQ(Bars()->GetOpenMenuIndex(), -1);
    EXPECT_EQ(app.GetProfileInt(u"Settings", u"IntfTheme", -1), 1u);

    // Opened again, the menu shows the check mark on Office XP alone.
    HMENU themes = SubMenuNamed(SubMenuNamed(Bars()->GetMenuHandle(), u"Settings"), u"Interface Theme");
    ASSERT_NE(themes, nullptr);
    OpenMenu('S', 9);
    Keys(VK_DOWN, 3);
    VsXTestKey(VK_RIGHT);
    VsTestPumpMessages(200);
    EXPECT_TRUE(::GetMenuState(themes, ID_THEME_OFFICEXP, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_FALSE(::GetMenuState(themes, ID_THEME_OFFICE2003, MF_BYCOMMAND) & MF_CHECKED);
    Keys(VK_ESCAPE, 3);
    EXPECT_TRUE(Within(2000, [&] { return Bars()->GetOpenMenuIndex() == -1; }));
}

TEST_F(MainFrameDesktop, TheBooleanCombineBarOfTheObjectMenuRunsTheChosenCommand)
{
    HMENU boolean = SubMenuNamed(SubMenuNamed(Bars()->GetMenuHandle(), u"Object"), u"Boolean Combine");
    ASSERT_NE(boolean, nullptr);
    // The pop-up shows bar 450's commands.
    int count = 0;
    const UINT* commands = ToolBarCommands(IDR_BOOLEAN_BAR, count);
    std::vector<UINT> expected;
    for (int n = 0; n < count; ++n) {
        if (commands[n])
            expected.push_back(commands[n]);
    }
    std::vector<UINT> shown;
    for (int i = 0; i < ::GetMenuItemCount(boolean); ++i)
        shown.push_back(::GetMenuItemID(boolean, i));
    EXPECT_EQ(shown, expected);

    // Object, down past Arrange, Align and Transform to Boolean Combine, into it, the second command.
    Frame()->commandsRun.clear();
    OpenMenu('O', 5);
    Keys(VK_DOWN, 3);
    VsXTestKey(VK_RIGHT);
    VsXTestKey(VK_DOWN);
    VsXTestKey(VK_RETURN);
    ASSERT_TRUE(Within(2000, [&] { return !Frame()->commandsRun.empty(); }));
    EXPECT_EQ(Frame()->commandsRun, (std::vector<UINT>{expected[1]}));
    EXPECT_EQ(Bars()->GetOpenMenuIndex(), -1);
}

TEST_F(MainFrameDesktop, AFlyOutOfTheToolsBarOpensOnItsArrowAndRunsTheToolClicked)
{
    Frame()->ShowEditingTools(TRUE);
    VsTestPumpMessages(300);
    CKitCommandBar* tools = Frame()->GetToolBar(IDR_TOOLS);
    ASSERT_TRUE(tools->IsBarVisible());
    CRect ellipse = tools->FindControl(32808)->GetRect();
    tools->ClientToScreen(&ellipse);
    Frame()->commandsRun.clear();
    // The arrow at the right of the split button opens fly-out 373: Add Ellipse, Add Toroid.
    VsXTestClick(CPoint(ellipse.right - 4, ellipse.CenterPoint().y));
    ASSERT_TRUE(Within(2000, [] { return CKitCommandBar::IsPaletteOpen() != FALSE; }));
    EXPECT_TRUE(Frame()->commandsRun.empty());
    const CRect palette = CKitCommandBar::GetOpenPaletteRect();
    // Two columns: the torus sits in the right one.
    VsXTestClick(CPoint(palette.left + palette.Width() * 3 / 4, palette.CenterPoint().y));
    ASSERT_TRUE(Within(2000, [&] { return !Frame()->commandsRun.empty(); }));
    EXPECT_EQ(Frame()->commandsRun, (std::vector<UINT>{33021}));
    EXPECT_TRUE(Within(2000, [] { return !CKitCommandBar::IsPaletteOpen(); }));

    // The button part runs its own tool.
    Frame()->commandsRun.clear();
    VsXTestClick(CPoint(ellipse.left + 6, ellipse.CenterPoint().y));
    EXPECT_TRUE(Within(2000, [&] { return !Frame()->commandsRun.empty(); }));
    EXPECT_EQ(Frame()->commandsRun, (std::vector<UINT>{32808}));
}

// The Properties pane widened by dragging its edge, then narrowed back: the
// page buttons keep one row, those that no longer fit go behind the bar's
// extension, and the panel starts right under the row, where it started
// while every button showed.
TEST_F(MainFrameDesktop, ANarrowedPaneKeepsOneRowOfButtonsWithThePanelRightUnderIt)
{
    Frame()->GetPaneManager()->ShowPane(ID_PANE_PROPERTIES);
    auto* pane = dynamic_cast<CPaneView*>(Frame()->GetPaneContent(ID_PANE_PROPERTIES));
    ASSERT_NE(pane, nullptr);
    CKitCommandBar& buttons = pane->GetToolBar();
    CKitPane* dockPane = Frame()->GetPaneManager()->FindPane(ID_PANE_PROPERTIES);
    ASSERT_NE(dockPane, nullptr);
    CRect dock;
    ASSERT_TRUE(Within(3000, [&] { return pane->IsWindowVisible() != FALSE; }));
    dockPane->GetWindowRect(&dock);
    // Where the shown buttons' row and the panel are, from the pane's top.
    struct Shown {
        int rowTop = 0, rowBottom = 0, panelTop = 0, hidden = 0;
    };
    const auto look = [&] {
        VsTestPumpMessages(100);
        CRect content, panel;
        pane->GetWindowRect(&content);
        pane->GetPanelHost().GetWindowRect(&panel);
        Shown shown;
        shown.rowTop = INT_MAX;
        for (int i = 0; i < buttons.GetControlCount(); ++i) {
            const CKitControl* c = buttons.GetControl(i);
            if (c->IsOverflowed()) {
                ++shown.hidden;
                continue;
            }
            CRect r = c->GetRect();
            buttons.ClientToScreen(&r);
            shown.rowTop = std::min(shown.rowTop, int(r.top - content.top));
            shown.rowBottom = std::max(shown.rowBottom, int(r.bottom - content.top));
        }
        shown.panelTop = panel.top - content.top;
        return shown;
    };
    // The pane's edge is the frame's splitter just left of the dock.
    const auto dragEdge = [&](int by) {
        const int y = (dock.top + dock.bottom) / 2;
        const int from = dock.left - 2;
        const LONG before = dock.left;
        VsXTestDrag(POINT{from, y}, POINT{from + by, y});
        return Within(3000, [&] {
            dockPane->GetWindowRect(&dock);
            return dock.left != before;
        });
    };
    ASSERT_TRUE(dragEdge(-160));
    ASSERT_TRUE(Within(3000, [&] { return look().hidden == 0; }));
    const Shown wide = look();
    ASSERT_TRUE(dragEdge(+140));
    ASSERT_TRUE(Within(3000, [&] { return look().hidden > 0; }));
    const Shown narrow = look();
    EXPECT_TRUE(buttons.GetControl(buttons.GetControlCount() - 1)->IsOverflowed());
    EXPECT_EQ(narrow.rowTop, wide.rowTop);
    EXPECT_EQ(narrow.rowBottom, wide.rowBottom);
    EXPECT_EQ(narrow.panelTop, wide.panelTop);
    EXPECT_LE(narrow.panelTop - narrow.rowBottom, 4);
}

}  // namespace main_frame_desktop_test
