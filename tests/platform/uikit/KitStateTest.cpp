/*
 * Runs the command bars, panes, status bar, themes and document tabs of a live test frame. The
 * storage tests share one pattern: save, change something, load, and check that the saved state is
 * back; damaged text must be refused without changing anything. The other tests send the frame
 * messages and read back what its parts then show. Themes belong to the static paint manager and
 * not to the frame, so tests that change them set them back at the end.
 */
#include "KitFrameFixture.h"

#include <gtest/gtest.h>

namespace kit_state_test {

using KitState = KitFrameTestBase;

TEST_F(KitState, ACustomisedShortcutIsSavedAndLoadedBack)
{
    CKitCommandBars* bars = Bars();
    EXPECT_EQ(bars->GetShortcutsOf(33001), u"Ctrl+L");
    // The new key is added to the command; keys it already has stay until RemoveShortcut takes
    // them away.
    ASSERT_TRUE(bars->AssignShortcut(33003, FCONTROL | FSHIFT, VK_F5));
    // A key belongs to one command: F6 moves from 33002 to 33001.
    ASSERT_TRUE(bars->AssignShortcut(33001, 0, VK_F6));
    EXPECT_EQ(bars->GetShortcutsOf(33002), u"");
    ASSERT_TRUE(bars->RemoveShortcut(33001, FCONTROL, 'L'));
    // The second removal finds nothing and says so with FALSE.
    EXPECT_FALSE(bars->RemoveShortcut(33001, FCONTROL, 'L'));
    bars->SaveShortcuts(u"CommandBars");

    // The frame's table is the customised one: F6 now runs 33001.
    Frame()->commandsRun.clear();
    VsTestKey(Frame()->m_hWnd, VK_F6);
    VsTestPumpMessages();
    EXPECT_EQ(Frame()->commandsRun, (std::vector<UINT>{33001}));

    // Going back to the defaults in between proves that the later values come from the profile and
    // not from memory.
    bars->ResetShortcuts();
    EXPECT_EQ(bars->GetShortcutsOf(33001), u"Ctrl+L");
    ASSERT_TRUE(bars->LoadShortcuts(u"CommandBars"));
    // Loading replaces the table and does not merge with it: Ctrl+L, present after the reset, is
    // gone again because it had been removed before saving.
    EXPECT_EQ(bars->GetShortcutsOf(33001), u"F6");
    EXPECT_EQ(bars->GetShortcutsOf(33003), u"Ctrl+Shift+F5");
}

TEST_F(KitState, DamagedShortcutsAreIgnored)
{
    CKitCommandBars* bars = Bars();
    const auto defaults = bars->GetShortcuts();
    // A good text would be "1;9,76,33001": one record with the flags FVIRTKEY and FCONTROL (1 + 8
    // = 9), the key 'L' (76) and the command. The entries break this by a wrong count, a missing
    // or extra number, a key of 999, a command of 0, flags of 255 or -1, or trailing separators.
    for (const char16_t* stored :
         {u"3;9,76,33001", u"99999999999;9,76,33001", u"1;9,76", u"1;9,999,33001", u"1;9,76,0", u"1;255,76,33001",
          u"1;9,-1,33001", u"x", u"2;9,76,33001;;", u"1;9,76,33001,5"}) {
        app.WriteProfileString(u"CommandBars", u"Shortcuts", stored);
        EXPECT_FALSE(bars->LoadShortcuts(u"CommandBars")) << CString(stored).ToUtf8();
        // The size is compared too, as a record that was added and then rejected would not show in
        // the keys of 33001 alone.
        ASSERT_EQ(bars->GetShortcuts().size(), defaults.size());
        EXPECT_EQ(bars->GetShortcutsOf(33001), u"Ctrl+L");
    }
}

TEST_F(KitState, BarStateRoundTripsAndDamageIsIgnored)
{
    Frame()->toolsBar->SetVisible(TRUE);
    Bars()->SaveBarState(u"CommandBars2");
    // Both bars are hidden after saving, so they can be visible again only through the load. The
    // object bar was hidden when the state was saved and has to stay so.
    Frame()->toolsBar->SetVisible(FALSE);
    Frame()->standardBar->SetVisible(FALSE);
    ASSERT_TRUE(Bars()->LoadBarState(u"CommandBars2"));
    EXPECT_TRUE(Frame()->toolsBar->IsBarVisible());
    EXPECT_TRUE(Frame()->standardBar->IsBarVisible());
    EXPECT_FALSE(Frame()->objectBar->IsBarVisible());

    // A record has six numbers, the second being the bar's ID. The texts name a bar that does not
    // exist (999), put a number out of range, promise more records than follow (5 and 70) or stop
    // after five numbers.
    for (const char16_t* stored : {u"1;1,999,1,0,0,0", u"1;1,128,2,0,0,0", u"1;1,128,1,9,0,0", u"5;1,128,1,0,0,0",
                                   u"1;1,128,1,0,9999,0", u"70;1,128,1,0,0,0", u"1;9,128,1,0,0,0", u"1;1,128,1,0,0"}) {
        app.WriteProfileString(u"CommandBars2", u"Bars", stored);
        // Hidden anew before each try, so that a refused record which was applied all the same
        // would be noticed.
        Frame()->standardBar->SetVisible(FALSE);
        EXPECT_FALSE(Bars()->LoadBarState(u"CommandBars2")) << CString(stored).ToUtf8();
        EXPECT_FALSE(Frame()->standardBar->IsBarVisible());
    }
}

TEST_F(KitState, ALayoutIsSavedAndLoadedBackAfterPanesMovedAndClosed)
{
    CKitPaneManager& panes = Frame()->paneManager;
    // Creation showed Options (its content made then) and closed the others.
    EXPECT_FALSE(panes.IsPaneClosed(33068));
    EXPECT_TRUE(panes.IsPaneClosed(33086));
    EXPECT_TRUE(panes.IsPaneClosed(33087));
    EXPECT_TRUE(panes.IsPaneClosed(99999));  // no such pane
    // The frame makes a pane's content when told that the pane is being shown, so the panes closed
    // at creation have none yet.
    EXPECT_EQ(Frame()->contentMadeFor, (std::vector<UINT>{33068}));
    EXPECT_EQ(panes.FindPane(33068)->GetTitle(), u"Options");
    EXPECT_TRUE(panes.HasIcon(33067));

    panes.ShowPane(33067);
    panes.ShowPane(33087);
    // Quick Palette shares the left column below Options.
    CRect options, palette;
    panes.FindPane(33068)->GetWindowRect(&options);
    panes.FindPane(33067)->GetWindowRect(&palette);
    // The same left edge means the same column. The gap between the two panes may be 0 to 11
    // units, enough for the splitter.
    EXPECT_EQ(options.left, palette.left);
    EXPECT_LE(options.bottom, palette.top);
    EXPECT_GT(options.bottom, palette.top - 12);  // a splitter between them
    EXPECT_EQ(panes.FindPane(33087)->GetPaneSize(), CSize(160, 500));
    panes.SaveLayout(u"NormalLayout");

    // Closing one pane and auto-hiding another gives the load two different changes to undo.
    panes.ClosePane(33068);
    panes.SetAutoHide(33087, TRUE);
    EXPECT_TRUE(panes.IsPaneAutoHidden(33087));
    EXPECT_TRUE(panes.IsPaneHidden(33087));
    // Sliding in shows the pane but does not dock it again: after HidePane it is still listed
    // among the auto-hidden panes on the right.
    panes.ShowPane(33087);  // slides in
    EXPECT_FALSE(panes.IsPaneHidden(33087));
    EXPECT_TRUE(panes.FindPane(33087)->IsWindowVisible());
    panes.HidePane(33087);
    EXPECT_TRUE(panes.IsPaneHidden(33087));
    EXPECT_EQ(panes.GetAutoHiddenPanes(kitPaneDockRight), (std::vector<UINT>{33087}));

    ASSERT_TRUE(panes.LoadLayout(u"NormalLayout"));
    EXPECT_FALSE(panes.IsPaneClosed(33068));
    EXPECT_FALSE(panes.IsPaneAutoHidden(33087));
    EXPECT_TRUE(panes.FindPane(33087)->IsWindowVisible());
    EXPECT_TRUE(panes.IsPaneClosed(33086));

    // The default layout brings back the arrangement of the creation.
    ASSERT_TRUE(panes.LoadLayout(u"DefaultLayout"));
    EXPECT_FALSE(panes.IsPaneClosed(33087));
    EXPECT_TRUE(panes.IsPaneClosed(33086));
}

TEST_F(KitState, ADamagedLayoutLeavesTheArrangementAsItIs)
{
    CKitPaneManager& panes = Frame()->paneManager;
    const CString before = panes.SaveLayoutString();
    // After the heading and the count, a record has seven numbers, starting with the pane's ID and
    // a flag that is 1 for closed. Among the faults are an unknown pane (12345), sizes of 0 and
    // 99999999, and the same pane twice. In that last text the first record would close 33068, so
    // the comparison also shows that nothing is applied before the whole text has passed.
    for (const char16_t* stored :
         {u"", u"KitLayout1", u"KitLayout1;4", u"KitLayout1;99;33068,0,0,0,32,180,60",
          u"KitLayout1;1;33068,0,0,0,32,180,60;", u"KitLayout1;1;33068,0,0,0,32,99999999,60",
          u"KitLayout1;1;33068,0,0,0,32,0,60", u"KitLayout1;1;33068,7,0,0,32,180,60",
          u"KitLayout1;1;33068,0,9,0,32,180,60", u"KitLayout1;1;12345,0,0,0,32,180,60",
          u"KitLayout1;2;33068,1,0,0,32,180,60;33068,0,0,0,32,180,60", u"Other;1;33068,1,0,0,32,180,60",
          u"KitLayout1;1;33068,1,0,0,32,180"}) {
        EXPECT_FALSE(panes.LoadLayoutString(stored)) << CString(stored).ToUtf8();
        EXPECT_EQ(panes.SaveLayoutString(), before);
    }
    // A good string with one pane changes that pane only.
    EXPECT_TRUE(panes.LoadLayoutString(u"KitLayout1;1;33068,1,0,0,32,180,60"));
    EXPECT_TRUE(panes.IsPaneClosed(33068));
}

TEST_F(KitState, StatusPanesTakeTheirWidthsAndPaneZeroComesBackAfterAMenu)
{
    CKitStatusBar& bar = Frame()->statusBar;
    // Seven indicators are set at creation and the memory pane is added after them, which makes 8
    // panes and gives the last one index 7.
    ASSERT_EQ(bar.GetCount(), 8);
    EXPECT_EQ(Frame()->memoryPane, 7);
    const int widths[] = {140, 60, 60};
    for (int pane = 1; pane <= 3; ++pane) {
        UINT id, style;
        int width;
        // The ID and style are read first and handed back unchanged, because SetPaneInfo sets them
        // together with the width.
        bar.GetPaneInfo(pane, id, style, width);
        bar.SetPaneInfo(pane, id, style, widths[pane - 1]);
    }
    bar.SetPaneText(1, u"RGB (1,2,3)");
    CRect r1, r2;
    bar.GetItemRect(1, &r1);
    bar.GetItemRect(2, &r2);
    EXPECT_EQ(r1.Width(), 140);
    EXPECT_EQ(r2.Width(), 60);
    EXPECT_EQ(bar.GetPaneText(1), u"RGB (1,2,3)");

    UINT id0, style0;
    int width0;
    // Noted before the menu opens, to be compared once it has closed.
    bar.GetPaneInfo(0, id0, style0, width0);
    // A menu of the menu bar opens: prompts fill pane 0 until it closes.
    CMenu* popup = CMenu::FromHandle(::GetSubMenu(Bars()->GetMenuHandle(), 2));
    bool promptSeen = false;
    // Runs while the menu counts as open, which is the only time the prompt state can be seen.
    // Returning 0 chooses no command.
    VsSetPopupMenuHook([&](const VsPopupMenuRequest& request) -> UINT {
        EXPECT_TRUE(bar.InMenuPrompts());
        EXPECT_EQ(bar.GetPaneWidth(0), 16384);
        // No real menu tracks the mouse here, so the selection message is sent by hand.
        // SendMessage returns after it was handled, and the prompt can be read at once; it is the
        // part of the command's string before the line break.
        Frame()->SendMessage(WM_MENUSELECT, MAKEWPARAM(33002, 0), reinterpret_cast<LPARAM>(request.menu));
        promptSeen = bar.GetPaneText(0) == u"Zooms in";
        return 0;
    });
    popup->TrackPopupMenu(TPM_LEFTALIGN, 0, 0, Frame());
    EXPECT_TRUE(promptSeen);
    UINT id, style;
    int width;
    bar.GetPaneInfo(0, id, style, width);
    EXPECT_EQ(id, id0);
    EXPECT_EQ(style, style0);
    EXPECT_EQ(width, width0);
    EXPECT_FALSE(bar.InMenuPrompts());
    EXPECT_EQ(bar.GetPaneText(0), u"Ready");

    // Idle update: the memory pane shows two decimals and fits its text.
    Frame()->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE);
    const CString memory = bar.GetPaneText(7);
    EXPECT_EQ(memory.Left(5), u"Mem: ");
    EXPECT_EQ(memory.Right(3), u" GB");
    // The tail ".25 GB" has 6 characters. In "Mem: 3.25 GB", 12 long, the point is at index 6.
    EXPECT_EQ(memory.Find(u'.'), memory.GetLength() - 6);
    EXPECT_EQ(bar.GetPaneWidth(7), static_cast<int>(KitTextExtent(memory).cx) + 8);
    EXPECT_GT(CKitStatusBar::GetAvailablePhysicalMemory(), 0ull);
}

TEST_F(KitState, ThemesClampAndGiveTheirColours)
{
    // The frame's theme commands use 0 to 3, so 7 is out of range and has to end up as a real
    // theme instead of being stored.
    CKitPaintManager::SetInterfaceTheme(7);
    EXPECT_EQ(CKitPaintManager::GetInterfaceTheme(), kitThemeOffice2003);
    CKitPaintManager::SetPaneTheme(4);
    // Kept to show that the next theme has a frame colour of its own and does not merely report a
    // different number.
    const COLORREF vs6 = CKitPaintManager::GetKitColor(KITCOLOR_PANE_FRAME);
    CKitPaintManager::SetPaneTheme(5);
    EXPECT_EQ(CKitPaintManager::GetPaneTheme(), kitPaneThemeVisio);
    EXPECT_NE(CKitPaintManager::GetKitColor(KITCOLOR_PANE_FRAME), vs6);
    CKitPaintManager::SetInterfaceTheme(kitThemeOffice2000);
    const COLORREF fill2000 = CKitPaintManager::GetDisabledFillColor();
    CKitPaintManager::SetInterfaceTheme(kitThemeOfficeXP);
    EXPECT_NE(CKitPaintManager::GetDisabledFillColor(), fill2000);
    EXPECT_NE(CKitPaintManager::GetRegularFont(), nullptr);
    EXPECT_EQ(KitScaleFromDpi(96), 96);
    CKitPaintManager::SetInterfaceTheme(kitThemeOffice2003);
    CKitPaintManager::SetPaneTheme(kitPaneThemeOffice2003);
}

TEST_F(KitState, ThemeCommandsSwitchTheirCheckMarks)
{
    HMENU themes = ::GetSubMenu(Bars()->GetMenuHandle(), 3);
    // Check marks are brought up to date only when the menu is about to open, so that message is
    // sent before the state is read. The 3 is the position of the themes menu in the menu bar.
    auto checked = [&](UINT id) {
        Frame()->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(themes), MAKELPARAM(3, FALSE));
        return (::GetMenuState(themes, id, MF_BYCOMMAND) & MF_CHECKED) != 0;
    };
    Frame()->SendMessage(WM_COMMAND, 33100);
    EXPECT_TRUE(checked(33100));
    EXPECT_FALSE(checked(33101));
    // The command also writes its choice to the profile. The default of -1 keeps a missing entry
    // from passing as theme 0.
    EXPECT_EQ(app.GetProfileInt(u"Settings", u"IntfTheme", -1), 0u);
    Frame()->SendMessage(WM_COMMAND, 33101);
    EXPECT_FALSE(checked(33100));
    EXPECT_TRUE(checked(33101));
    Frame()->SendMessage(WM_COMMAND, 33106);
    EXPECT_TRUE(checked(33106));
    EXPECT_FALSE(checked(33109));
    EXPECT_EQ(CKitPaintManager::GetPaneTheme(), kitPaneThemeVisio);
    Frame()->SendMessage(WM_COMMAND, 33109);
    EXPECT_FALSE(checked(33106));
    EXPECT_TRUE(checked(33109));
    CKitPaintManager::SetPaneTheme(kitPaneThemeOffice2003);
}

TEST_F(KitState, TabsFollowTheDocumentWindows)
{
    CKitMDITabClient& tabs = Frame()->tabClient;
    EXPECT_EQ(tabs.GetItemCount(), 0);
    // Not deleted in this test: a frame window deletes its own object once its window is
    // destroyed.
    auto* first = new CMDIChildWnd;
    ASSERT_TRUE(first->Create(nullptr, u"First", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault, Frame()));
    auto* second = new CMDIChildWnd;
    ASSERT_TRUE(second->Create(nullptr, u"Second", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault, Frame()));
    tabs.Refresh();
    ASSERT_EQ(tabs.GetItemCount(), 2);
    EXPECT_EQ(tabs.GetItemCaption(0), u"First");
    EXPECT_EQ(tabs.GetItemCaption(1), u"Second");
    // The window created last is the active one, so its tab is selected until the click on the
    // first.
    EXPECT_EQ(tabs.GetCurSel(), 1);
    VsTestClick(tabs.m_hWnd, tabs.GetItemRect(0).CenterPoint());
    VsTestPumpMessages();
    EXPECT_EQ(tabs.GetCurSel(), 0);
    // A window not yet shown (a document still opening, or failing to) has no tab until it is.
    auto* opening = new CMDIChildWnd;
    // Differs from the two windows above only in lacking WS_VISIBLE.
    ASSERT_TRUE(opening->Create(nullptr, u"Opening", WS_CHILD | WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault, Frame()));
    tabs.Refresh();
    EXPECT_EQ(tabs.GetItemCount(), 2);
    opening->ShowWindow(SW_SHOW);
    tabs.Refresh();
    ASSERT_EQ(tabs.GetItemCount(), 3);
    EXPECT_EQ(tabs.GetItemCaption(2), u"Opening");
    opening->DestroyWindow();
    second->DestroyWindow();
    tabs.Refresh();
    EXPECT_EQ(tabs.GetItemCount(), 1);
    first->DestroyWindow();
}

}  // namespace kit_state_test
