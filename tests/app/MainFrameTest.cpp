/*
 * Exercises the main frame window as a user or the system would: its bars, docking panes, status
 * bar, themes, menus, shortcuts and exit, and the command table behind them. The TEST_F cases take
 * a running frame from the fixture through Frame(), Bars() and app. The MainFrameStart cases that
 * need a window build a MainFrameTestApp themselves, since they write the profile before Start or
 * watch the frame go away. Expected values mostly stand in local row tables, and commands run by
 * sending WM_COMMAND to the frame. The interface and pane themes are static state of
 * CKitPaintManager that outlives an app, so the cases that change them set the Office 2003 values
 * again at their end.
 */
#include "MainFrameFixture.h"

#include "exchange/DDSinkDlg.h"
#include "exchange/DragOutServices.h"
#include "library/UniversalPropDlg.h"

#include "platform/testsupport/TestInput.h"
#include "platform/uikit/KitIcons.h"
#include "platform/windowing/Accelerators.h"

#include <functional>
#include <regex>
#include <set>

namespace main_frame_test {

// Every command of the menu and its pop-ups, in order.
void MenuCommands(HMENU menu, std::vector<UINT>& ids)
{
    // Walks the menu depth first and appends to ids without clearing it, so callers pass an empty
    // vector. A command that sits in two places is listed twice.
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        // The sub-menu is asked for first because an item that opens a pop-up has no id of its
        // own: GetMenuItemID answers -1 for it. Separators answer 0, so neither value may reach
        // the list.
        if (HMENU sub = ::GetSubMenu(menu, i))
            MenuCommands(sub, ids);
        else if (UINT id = ::GetMenuItemID(menu, i); id != 0 && id != static_cast<UINT>(-1))
            ids.push_back(id);
    }
}

TEST_F(MainFrameTest, IsTheApplicationsMainFrame)
{
    EXPECT_EQ(GetMainFrame(), Frame());
    CString title;
    Frame()->GetWindowText(title);
    // Only the first 11 characters, the length of "Vistrel ZEN", are compared, so whatever follows
    // the program name in the title does not matter.
    EXPECT_EQ(title.Left(11), u"Vistrel ZEN");
    EXPECT_EQ(Frame()->GetActiveEditView(), nullptr);
}

TEST_F(MainFrameTest, TheTableRegistersTheStringsOfTheTemplateTheFailuresAndTheProgressWindow)
{
    struct Row {
        UINT id;
        const char16_t* text;
    };
    // String 128 packs the document template's seven fields into one text split by newlines. The
    // second field is empty, which is why two newlines follow the title; dropping one would shift
    // each later field by one place.
    for (const Row& row : {Row{128, u"Vistrel ZEN\n\nInterf\nProject Files (*.pnv)\n.pnv\nPentavo.Document\nPentavo Project"},
                           Row{103, u"Loading and Building..."}, Row{61704, u"Internal application error."},
                           Row{61705, u"Command failed."}, Row{33068, u"Options"}, Row{33067, u"Quick Palette"},
                           Row{33087, u"Properties"}, Row{33086, u"Timeline"},
                           Row{33102, u"Office XP Interface Theme\nOffice XP Interface Theme"},
                           Row{32778, u"Delete Object\nDelete"}, Row{32861, u"Horizontal Flip\nHorizontal"}})
        EXPECT_EQ(VsLoadString(row.id).ToUtf8(), CString(row.text).ToUtf8()) << row.id;
}

// Checks the bars twice: first as they stand after start, then in the editing look, where two of
// them share a row.
TEST_F(MainFrameTest, BarsAreTheMenuBarAndThreeToolBarsInTheCaptureLook)
{
    CKitCommandBars* bars = Bars();
    // The menu bar counts as a bar too: one plus the three of the table below makes four.
    ASSERT_EQ(bars->GetCount(), 4);
    ASSERT_NE(bars->GetMenuBar(), nullptr);
    EXPECT_EQ(bars->GetMenuBar()->GetTitle(), u"Menu Bar");
    struct Row {
        UINT id;
        const char16_t* title;
        int position;
        bool visibleAtStart;
    };
    for (const Row& row : {Row{128, u"Standard Tools", kitBarTop, true}, Row{130, u"Tools", kitBarRight, false},
                           Row{147, u"Object Tools", kitBarTop, false}}) {
        CKitCommandBar* bar = Frame()->GetToolBar(row.id);
        ASSERT_NE(bar, nullptr) << row.id;
        EXPECT_EQ(bar->GetTitle().ToUtf8(), CString(row.title).ToUtf8());
        EXPECT_EQ(bar->GetPosition(), row.position) << row.id;
        // IsBarVisible returns a BOOL, and the comparison with FALSE turns it into a bool that can
        // be matched with the table.
        EXPECT_EQ(bar->IsBarVisible() != FALSE, row.visibleAtStart) << row.id;
    }
    // In the editing look "Object Tools" stands right of "Standard Tools" in
    // its row (when the window is wide enough for both).
    Frame()->MoveWindow(0, 0, 1600, 800);
    // The window is widened before the look changes, so the bars are laid out with room for both
    // in one row. On a narrow window the second could wrap and the comparison of the tops would
    // fail.
    Frame()->ShowEditingTools(TRUE);
    const CRect standard = bars->GetBarRect(Frame()->GetToolBar(128));
    const CRect object = bars->GetBarRect(Frame()->GetToolBar(147));
    EXPECT_EQ(object.top, standard.top);
    // Equality is allowed because a rectangle's right edge lies just outside it: bars that touch
    // have left equal to the neighbour's right.
    EXPECT_GE(object.left, standard.right);
}

// Follows each split button and each menu caption to the bar it opens, and compares that bar's id,
// title and width with the table.
TEST_F(MainFrameTest, ToolsBarOpensItsFlyOutsAndTheMenuItsPopupBars)
{
    CKitCommandBar* tools = Frame()->GetToolBar(130);
    struct FlyOut {
        UINT command, bar;
        const char16_t* title;
        int columns;
    };
    // Each row ties the command on the button to the bar that unfolds from it and to the number of
    // columns its tools are laid out in.
    for (const FlyOut& f : {FlyOut{32808, 373, u"Ellipse Tools", 2}, FlyOut{32905, 375, u"Brush Tools", 2},
                            FlyOut{32771, 377, u"Rectangle Tools", 3}, FlyOut{33339, 379, u"Properties Tools", 2},
                            FlyOut{32795, 380, u"Path Tools", 3}, FlyOut{32855, 381, u"Arrow Tools", 2},
                            FlyOut{33047, 387, u"Effect Tools", 3}}) {
        CKitControl* control = tools->FindControl(f.command);
        ASSERT_NE(control, nullptr) << f.command;
        EXPECT_EQ(control->GetType(), kitControlSplitButtonPopup) << f.command;
        CKitCommandBar* flyOut = control->GetCommandBar();
        ASSERT_NE(flyOut, nullptr) << f.command;
        EXPECT_EQ(flyOut->GetBarID(), f.bar);
        EXPECT_EQ(flyOut->GetTitle(), CString(f.title));
        EXPECT_EQ(flyOut->GetColumns(), f.columns);
        // A fly-out's width follows from its columns, 23 pixels each plus 6 over: two columns give
        // 52, three give 75.
        EXPECT_EQ(flyOut->GetBarWidth(), 23 * f.columns + 6);
        // The command is one of its own fly-out's tools.
        EXPECT_NE(flyOut->FindControl(f.command), nullptr) << f.command;
    }
    struct PopupBar {
        const char16_t* caption;
        const char16_t* title;
        UINT bar;
    };
    // The caption in the menu and the title of the opened bar are separate texts: "Boolean
    // Combine" opens a bar titled "Boolean". The lookup goes by caption, so changing a caption in
    // the menu breaks it here.
    for (const PopupBar& p : {PopupBar{u"Boolean Combine", u"Boolean", 450}, PopupBar{u"Convert To", u"Convert", 451},
                              PopupBar{u"Bitmap", u"Bitmap", 452}, PopupBar{u"Grouping", u"Grouping", 453},
                              PopupBar{u"Anchor", u"Anchor", 456}}) {
        CKitControl* control = Bars()->FindMenuPopup(p.caption);
        ASSERT_NE(control, nullptr) << CString(p.caption).ToUtf8();
        ASSERT_NE(control->GetCommandBar(), nullptr);
        EXPECT_EQ(control->GetCommandBar()->GetBarID(), p.bar);
        EXPECT_EQ(control->GetCommandBar()->GetTitle(), CString(p.title));
        EXPECT_EQ(control->GetCommandBar()->GetBarWidth(), 400);
        EXPECT_GT(control->GetCommandBar()->GetControlCount(), 1);
    }
    // The zoom combo: eight zoom steps, the fifth chosen, 55 pixels wide.
    CKitControl* zoom = Frame()->GetToolBar(128)->FindControl(ID_ZOOM_COMBO);
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->GetType(), kitControlComboBox);
    EXPECT_EQ(zoom->GetCount(), 8);
    EXPECT_EQ(zoom->GetListText(0), u"50%");
    EXPECT_EQ(zoom->GetListText(7), u"800%");
    EXPECT_EQ(zoom->GetCurSel(), 4);
    EXPECT_EQ(zoom->GetWidth(), 55);
    // Quick Tools opens nothing here, so no bar offers it.
    EXPECT_EQ(tools->FindControl(ID_QUICK_TOOLS), nullptr);
}

// Checks the panes before any command has run, as the start leaves them, and that this arrangement
// has been written to the profile.
TEST_F(MainFrameTest, PanesStartWhereAndAsLargeAsTheyShould)
{
    CKitPaneManager* panes = Frame()->GetPaneManager();
    ASSERT_EQ(panes->GetPaneCount(), 4);
    struct Row {
        UINT id;
        const char16_t* caption;
        int side;
        CSize size96;
        bool closedAtStart;
    };
    // Options is the one pane open at the start; the other three exist in the manager but are
    // closed until something shows them.
    for (const Row& row : {Row{33086, u"Timeline", kitPaneDockBottom, CSize(800, 250), true},
                           Row{33068, u"Options", kitPaneDockLeft, CSize(180, 60), false},
                           Row{33087, u"Properties", kitPaneDockRight, CSize(160, 500), true},
                           Row{33067, u"Quick Palette", kitPaneDockLeft, CSize(160, 200), true}}) {
        CKitPane* pane = panes->FindPane(row.id);
        ASSERT_NE(pane, nullptr) << row.id;
        EXPECT_EQ(pane->GetTitle(), CString(row.caption));
        EXPECT_EQ(pane->GetDirection(), row.side) << row.id;
        // The table holds sizes for 96 dpi. Width and height go through KitScaleFromDpi so that
        // the expectation also holds on a screen with another scale.
        EXPECT_EQ(pane->GetPaneSize(), CSize(KitScaleFromDpi(row.size96.cx), KitScaleFromDpi(row.size96.cy)))
            << row.id;
        EXPECT_EQ(pane->IsClosed() != FALSE, row.closedAtStart) << row.id;
    }
    EXPECT_TRUE(panes->FindPane(33068)->IsActive());
    // Icons of bitmap 414 for the panes that carry one.
    for (UINT id : {33068u, 33076u, 33073u, 33069u, 33071u, 33077u, 33078u, 33072u, 33075u, 33074u, 33070u, 33067u})
        EXPECT_TRUE(panes->HasIcon(id)) << id;
    // Icons are kept by id and not by pane: the twelve ids above have one although the manager
    // holds only four panes, while Timeline, which is a pane, has none.
    EXPECT_FALSE(panes->HasIcon(33086));
    // The arrangement of this moment is the default layout.
    EXPECT_FALSE(app.GetProfileString(u"DockingPaneLayouts", u"DefaultLayout", u"").IsEmpty());
    EXPECT_EQ(app.GetProfileInt(u"Settings", u"LayoutSave", 0), 1u);
}

// Shows, closes and shows each pane again, comparing the content pointers. Closing must leave the
// content window alive, otherwise its state would be lost with each closing.
TEST_F(MainFrameTest, EachPaneMakesItsContentTheFirstTimeItShows)
{
    CKitPaneManager* panes = Frame()->GetPaneManager();
    for (UINT id : {33086u, 33068u, 33087u, 33067u}) {
        panes->ShowPane(id);
        CWnd* content = Frame()->GetPaneContent(id);
        ASSERT_NE(content, nullptr) << id;
        // The frame's own record of the content and the child attached to the pane must be the
        // same window, since callers reach it either way.
        EXPECT_EQ(panes->FindPane(id)->GetChild(), content);
        EXPECT_TRUE(content->GetStyle() & WS_BORDER) << id;
        // Shown again: the same window.
        panes->ClosePane(id);
        panes->ShowPane(id);
        EXPECT_EQ(Frame()->GetPaneContent(id), content);
    }
    // This id has an icon but no pane, and asking for its content gives null instead of creating a
    // window.
    EXPECT_EQ(Frame()->GetPaneContent(33076), nullptr);
}

TEST_F(MainFrameTest, StatusBarHasFourTextPanesThreeLocksAndTheMemoryPane)
{
    CKitStatusBar* status = Frame()->GetStatusBar();
    ASSERT_EQ(status->GetCount(), 8);
    // The four text panes share the id 0, so they can only be addressed by index. The locks and
    // the memory pane carry ids of their own.
    const UINT ids[] = {0, 0, 0, 0, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL, ID_INDICATOR_MEMORY};
    for (int n = 0; n < 8; ++n)
        EXPECT_EQ(status->GetItemID(n), ids[n]) << n;
    EXPECT_EQ(Frame()->GetMemoryPaneIndex(), 7);
    EXPECT_EQ(status->GetDlgCtrlID(), 59393);

    struct Row {
        int pane;
        const char16_t* text;
    };
    for (const Row& row : {Row{1, u"120 x 80"}, Row{2, u"50%"}, Row{3, u"Frame 3"}}) {
        Frame()->SetStatusText(row.pane, row.text);
        EXPECT_EQ(status->GetPaneText(row.pane), CString(row.text));
    }
    // The short texts set above leave the panes at these widths; a pane does not shrink to a text
    // that needs less room.
    EXPECT_EQ(status->GetPaneWidth(1), 140);
    EXPECT_EQ(status->GetPaneWidth(2), 60);
    EXPECT_EQ(status->GetPaneWidth(3), 60);
    // A longer text widens its pane to the whole text.
    Frame()->SetStatusText(3, u"1920 x 1080");
    // The width is read before FitPaneToText, because that call changes it. After the call the
    // pane is as wide as the text needs, so a pane left at 60 that cut the text off would show up
    // as the smaller number.
    const int shown = status->GetPaneWidth(3);
    status->FitPaneToText(3);
    EXPECT_GE(shown, status->GetPaneWidth(3)) << "\"1920 x 1080\" fits";
}

// The amount of memory differs from machine to machine and from moment to moment, so the case
// checks the form of the text and how the width follows it, not the figure.
TEST_F(MainFrameTest, MemoryPaneShowsTwoDecimalsAndIsAsWideAsItsText)
{
    CKitStatusBar* status = Frame()->GetStatusBar();
    const int memory = Frame()->GetMemoryPaneIndex();
    // The update is called directly, which refreshes the memory text at once instead of waiting
    // for the frame's idle time.
    status->OnUpdateCmdUI(Frame(), FALSE);
    const std::string text = status->GetPaneText(memory).ToUtf8();
    // regex_match must cover the whole text, so "Mem: 1.50 GB" passes while one decimal, three
    // decimals or anything trailing fails.
    EXPECT_TRUE(std::regex_match(text, std::regex(R"(Mem: \d+\.\d\d GB)"))) << text;
    // A disabled status bar pane does not draw its text, so the right text alone would not prove
    // that it can be seen.
    EXPECT_FALSE(status->GetPaneStyle(memory) & SBPS_DISABLED);
    const int fitted = status->GetPaneWidth(memory);
    // A longer text makes the pane grow; the next update brings it back to its text.
    status->SetPaneText(memory, u"Mem: 123456789.00 GB");
    status->FitPaneToText(memory);
    EXPECT_GT(status->GetPaneWidth(memory), fitted);
    status->OnUpdateCmdUI(Frame(), FALSE);
    // A few pixels of difference are allowed because the figure may change between the two
    // updates, for instance from 9.99 to 10.00, which adds a digit.
    EXPECT_LT(std::abs(status->GetPaneWidth(memory) - fitted), 8);
}

// Properties pinned into the auto-hide strip (or not) before the look changes.
struct LookCase {
    bool propertiesAutoHidden;
};

// Adds a LookCase parameter to the frame fixture, so each case of this class runs once for each
// value given to INSTANTIATE_TEST_SUITE_P, with a fresh fixture each time.
class MainFrameLookTest : public MainFrameTest, public ::testing::WithParamInterface<LookCase> {};

// Switches to the editing look and back, and checks that a pinned Properties pane keeps its pin
// through both changes.
TEST_P(MainFrameLookTest, EditingAndCaptureLooksShowAndHideBarsAndPanes)
{
    CKitPaneManager* panes = Frame()->GetPaneManager();
    const bool autoHidden = GetParam().propertiesAutoHidden;
    // The order matters: the pane has to be open before it can be pinned, and HidePane then slides
    // it back so that the look change starts with the pane resting in its strip.
    if (autoHidden) {
        panes->ShowPane(ID_PANE_PROPERTIES);
        panes->SetAutoHide(ID_PANE_PROPERTIES, TRUE);
        panes->HidePane(ID_PANE_PROPERTIES);
    }
    Frame()->ShowEditingTools(TRUE);
    EXPECT_TRUE(Frame()->GetToolBar(130)->IsBarVisible());
    EXPECT_TRUE(Frame()->GetToolBar(147)->IsBarVisible());
    EXPECT_FALSE(panes->IsPaneClosed(ID_PANE_QUICK_PALETTE));
    EXPECT_FALSE(panes->IsPaneClosed(ID_PANE_PROPERTIES));
    // Showing the editing tools must open the pane without undoing the user's choice: a pinned
    // pane stays pinned, a docked one stays docked.
    EXPECT_EQ(panes->IsPaneAutoHidden(ID_PANE_PROPERTIES) != FALSE, autoHidden);
    if (autoHidden) {
        EXPECT_TRUE(panes->IsPaneHidden(ID_PANE_PROPERTIES));  // in its strip, not slid in
    }
    // The content exists in both cases, even when the pane only rests in its strip and has not
    // been slid in.
    EXPECT_NE(Frame()->GetPaneContent(ID_PANE_PROPERTIES), nullptr);

    Frame()->ShowEditingTools(FALSE);
    EXPECT_FALSE(Frame()->GetToolBar(130)->IsBarVisible());
    EXPECT_FALSE(Frame()->GetToolBar(147)->IsBarVisible());
    EXPECT_TRUE(panes->IsPaneClosed(ID_PANE_QUICK_PALETTE));
    // The capture look closes Properties only when it is docked. Unpinned gives closed true;
    // pinned gives closed false, because the strip keeps it.
    EXPECT_EQ(panes->IsPaneClosed(ID_PANE_PROPERTIES) != FALSE, !autoHidden);
    EXPECT_EQ(panes->IsPaneAutoHidden(ID_PANE_PROPERTIES) != FALSE, autoHidden);
    // The capture look never touches Options.
    EXPECT_FALSE(panes->IsPaneClosed(ID_PANE_OPTIONS));
}

// Runs the case twice, first with Properties docked and then with it pinned; the results are
// listed under the prefix "Properties/".
INSTANTIATE_TEST_SUITE_P(Properties, MainFrameLookTest, ::testing::Values(LookCase{false}, LookCase{true}));

// Starts one application per row with themes already in the profile and reads back what the paint
// manager ended up with.
TEST(MainFrameStart, StoredThemesAreUsedAndAnInterfaceThemePastTheLastCountsAsTheDefault)
{
    struct Row {
        int storedInterface, storedPane, interfaceTheme, paneTheme;
    };
    // The interface themes run from 0 to 3. The stored 7 and -1 both lie outside and come out as
    // 2, while 1 and 3 are taken as they are; the stored pane themes 4, 5, 0 and 2 pass unchanged.
    for (const Row& row : {Row{7, 4, 2, 4}, Row{1, 5, 1, 5}, Row{3, 0, 3, 0}, Row{-1, 2, 2, 2}}) {
        MainFrameTestApp app;
        // Both values have to be in the profile before Start, which is when they are read.
        app.profile.WriteProfileInt(u"Settings", u"IntfTheme", row.storedInterface);
        app.profile.WriteProfileInt(u"Settings", u"PaneTheme", row.storedPane);
        ASSERT_TRUE(app.Start(false));
        EXPECT_EQ(CKitPaintManager::GetInterfaceTheme(), row.interfaceTheme) << row.storedInterface;
        EXPECT_EQ(CKitPaintManager::GetPaneTheme(), row.paneTheme) << row.storedPane;
    }
    // The themes are static and stay set after the last app is gone, so later cases in the same
    // process would otherwise start with this one's values.
    CKitPaintManager::SetInterfaceTheme(kitThemeOffice2003);
    CKitPaintManager::SetPaneTheme(kitPaneThemeOffice2003);
}

// Starts the same app object twice, so the second run meets the profile that the first one left
// behind.
TEST(MainFrameStart, SavedLayoutsAndBarStateOfAnEarlierRunAreNotReadBackButShortcutsAre)
{
    MainFrameTestApp app;
    ASSERT_TRUE(app.Start(false));
    // The user shows the timeline and the editing bars, then leaves by the menu's Exit.
    app.Frame()->GetPaneManager()->ShowPane(ID_PANE_TIMELINE);
    app.Frame()->ShowEditingTools(TRUE);
    // Keyboard shortcuts the user customised are the one state that is read back.
    ASSERT_TRUE(app.Frame()->GetCommandBars()->AssignShortcut(33098, FVIRTKEY | FCONTROL, VK_F7));
    // Leaving through the command, not by destroying the window, is what makes the program write
    // its layout and reset the running mark, both checked below.
    app.Frame()->SendMessage(WM_COMMAND, ID_APP_EXIT);
    VsTestPumpMessages();
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_FALSE(app.profile.GetProfileString(u"DockingPaneLayouts", u"NormalLayout", u"").IsEmpty());
    // With -1 as the fallback a missing entry comes back as the largest UINT, so 0 can only mean
    // that the value was really stored.
    EXPECT_EQ(app.profile.GetProfileInt(u"Backup", u"Running", -1), 0u);

    ASSERT_TRUE(app.Start(false));
    // The saved layout had the timeline open. Finding it closed again shows that the second start
    // used the default arrangement although NormalLayout is in the profile.
    EXPECT_TRUE(app.Frame()->GetPaneManager()->IsPaneClosed(ID_PANE_TIMELINE));
    EXPECT_FALSE(app.Frame()->GetToolBar(130)->IsBarVisible());
    // "Num +" was not assigned here, so AssignShortcut adds a key to those a command already has
    // and does not replace them.
    EXPECT_EQ(app.Frame()->GetCommandBars()->GetShortcutsOf(33098).ToUtf8(), "Num +, Ctrl+F7");
}

// The three exit commands have to end the same way, so each gets its own application and profile.
TEST(MainFrameStart, EveryExitCommandWritesRunningZeroAndClosesTheFrame)
{
    for (UINT exit : {ID_TRAY_EXIT, ID_EXIT_PROGRAM, ID_APP_EXIT}) {
        MainFrameTestApp app;
        // The mark starts at 1, so a 0 found after the exit was written during this run and is not
        // a leftover.
        app.profile.WriteProfileInt(u"Backup", u"Running", 1);
        ASSERT_TRUE(app.Start(false));
        app.Frame()->SendMessage(WM_COMMAND, exit);
        // Messages still waiting after the command are delivered here, so that the closing is
        // finished before the result is checked.
        VsTestPumpMessages();
        EXPECT_EQ(app.m_pMainWnd, nullptr) << exit;
        EXPECT_EQ(app.profile.GetProfileInt(u"Backup", u"Running", -1), 0u) << exit;
    }
}

// Sends each theme command in turn and checks four effects: the paint manager's value, the stored
// setting, the check marks, and for interface themes also the colour of the Properties panel.
TEST_F(MainFrameTest, ThemeCommandsApplyTheirThemeKeepItAndCheckTheirItem)
{
    HMENU settings = SubMenuNamed(Bars()->GetMenuHandle(), u"Settings");
    ASSERT_NE(settings, nullptr);
    HMENU interfaceThemes = SubMenuNamed(settings, u"Interface Theme");
    HMENU paneThemes = SubMenuNamed(settings, u"Pane Theme");
    ASSERT_NE(interfaceThemes, nullptr);
    ASSERT_NE(paneThemes, nullptr);
    // Check marks are brought up to date when a pop-up is about to open, so the message has to be
    // sent before the state is read; otherwise the marks of the previous theme would be seen.
    auto checked = [&](HMENU menu, UINT id) {
        Frame()->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
        return (::GetMenuState(menu, id, MF_BYCOMMAND) & MF_CHECKED) != 0;
    };
    struct Row {
        UINT command;
        bool pane;
        int value;
        const char16_t* caption;
    };
    // The command numbers do not follow the order of the theme values: 33102 sets 1 and 33101 sets
    // 2. The value can therefore not be computed from the id and is listed.
    const Row rows[] = {{33100, false, 0, u"Office 2000 Interface Theme"},
                        {33102, false, 1, u"Office XP Interface Theme"},
                        {33101, false, 2, u"Office 2003 Interface Theme"},
                        {33103, false, 3, u"Native WinXP Interface Theme"},
                        {33109, true, 0, u"Default Pane Theme"},
                        {33107, true, 1, u"Visual Studio .NET Pane Theme"},
                        {33105, true, 2, u"Office 2003 Pane Theme"},
                        {33104, true, 3, u"Native WinXP Pane Theme"},
                        {33108, true, 4, u"Visual Studio 6 Pane Theme"},
                        {33106, true, 5, u"Visio Pane Theme"}};
    // The Properties panel's titles: the designed blue band in the designed
    // themes, the face's colours in the flat default.
    Frame()->GetPaneManager()->ShowPane(ID_PANE_PROPERTIES);
    VsTestPumpMessages();
    // Searches the window and its descendants depth first. It is a std::function because a lambda
    // held by auto cannot call itself by name. FromHandlePermanent gives null for a window without
    // an object of its own, and dynamic_cast passes that null on.
    std::function<CUniversalPropDlg*(HWND)> findPanel = [&](HWND w) -> CUniversalPropDlg* {
        if (auto* found = dynamic_cast<CUniversalPropDlg*>(CWnd::FromHandlePermanent(w)))
            return found;
        for (HWND child = ::GetWindow(w, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
            if (CUniversalPropDlg* found = findPanel(child))
                return found;
        return nullptr;
    };
    CWnd* properties = Frame()->GetPaneContent(ID_PANE_PROPERTIES);
    ASSERT_NE(properties, nullptr);
    CUniversalPropDlg* panel = findPanel(properties->m_hWnd);
    ASSERT_NE(panel, nullptr);
    for (const Row& row : rows) {
        EXPECT_EQ(CommandName(row.command), CString(row.caption));
        Frame()->SendMessage(WM_COMMAND, row.command);
        if (!row.pane) {
            const bool flat = row.value == kitThemeOffice2003;
            // A COLORREF keeps blue in the high byte: 0xE99856 is blue 0xE9 (233), green 0x98
            // (152) and red 0x56 (86), hence the blue band.
            EXPECT_EQ(panel->Panel().m_crButtonFace, flat ? GetSysColor(COLOR_BTNFACE) : COLORREF(0xE99856))
                << row.command;
        }
        HMENU menu = row.pane ? paneThemes : interfaceThemes;
        EXPECT_EQ(row.pane ? CKitPaintManager::GetPaneTheme() : CKitPaintManager::GetInterfaceTheme(), row.value);
        EXPECT_EQ(app.GetProfileInt(u"Settings", row.pane ? u"PaneTheme" : u"IntfTheme", -1),
                  static_cast<UINT>(row.value));
        // Its own item checked, every other of its kind not.
        for (const Row& other : rows) {
            // Interface and pane themes live in separate pop-ups and are chosen independently, so
            // an item is compared only with those of its own kind.
            if (other.pane == row.pane) {
                EXPECT_EQ(checked(menu, other.command), other.command == row.command) << row.command << other.command;
            }
        }
    }
    CKitPaintManager::SetInterfaceTheme(kitThemeOffice2003);
    CKitPaintManager::SetPaneTheme(kitPaneThemeOffice2003);
}

// Joins the places that describe a command: the menu, the bars, the command table, the string
// table and the icons. A command added to a menu or bar but left out of one of the others fails
// here.
TEST_F(MainFrameTest, EveryMenuItemAndButtonNamesARowWithAPromptAndEveryButtonHasAnIcon)
{
    std::vector<UINT> menuIds;
    MenuCommands(Bars()->GetMenuHandle(), menuIds);
    // A lower bound on the number of ids, so that a menu that failed to load cannot let the loop
    // below pass without checking anything.
    ASSERT_GT(menuIds.size(), 150u);
    for (UINT id : menuIds) {
        ASSERT_NE(FindCommandRow(id), nullptr) << id;
        const CString text = VsLoadString(id);
        const int newline = text.Find(u'\n');
        // A command's text is its prompt, a newline and its tip. In "Delete Object\nDelete" the
        // newline is at index 13. The test for more than 0 rejects both -1, no newline at all, and
        // 0, an empty prompt.
        ASSERT_GT(newline, 0) << id << " has no prompt";
        EXPECT_FALSE(text.Mid(newline + 1).IsEmpty()) << id << " has no tip";
    }
    // The three tool bars, the seven fly-outs and the five menu pop-up bars of the cases above.
    for (UINT bar : {128u, 130u, 147u, 373u, 375u, 377u, 379u, 380u, 381u, 387u, 450u, 451u, 452u, 453u, 456u}) {
        int count = 0;
        const UINT* commands = ToolBarCommands(bar, count);
        ASSERT_GT(count, 0) << bar;
        const VsToolBarResource* resource = VsFindToolBar(bar);
        ASSERT_NE(resource, nullptr) << bar;
        // The command array and the registered resource must agree entry by entry, in order and
        // including the zeros.
        EXPECT_EQ(resource->items, std::vector<UINT>(commands, commands + count)) << bar;
        for (UINT id : resource->items) {
            // A zero entry stands for no command, so there is no row, text or icon to look up.
            if (!id)
                continue;
            ASSERT_NE(FindCommandRow(id), nullptr) << "bar " << bar << " command " << id;
            EXPECT_GT(VsLoadString(id).Find(u'\n'), 0) << id;
            EXPECT_TRUE(KitHasCommandIcon(id)) << "bar " << bar << " command " << id;
        }
    }
}

TEST_F(MainFrameTest, EveryKeyOfTheMainAcceleratorTableNamesARowAndTheMenuShowsIt)
{
    HACCEL table = ::LoadAccelerators(nullptr, MAKEINTRESOURCE(IDR_MAINFRAME));
    ASSERT_NE(table, nullptr);
    // With no buffer CopyAcceleratorTable only returns the number of entries, which sizes the
    // vector; the second call then fills it.
    std::vector<ACCEL> keys(static_cast<size_t>(::CopyAcceleratorTable(table, nullptr, 0)));
    ::CopyAcceleratorTable(table, keys.data(), static_cast<int>(keys.size()));
    ASSERT_FALSE(keys.empty());
    for (const ACCEL& key : keys)
        EXPECT_NE(FindCommandRow(key.cmd), nullptr) << key.cmd;

    // The keys in the menu come from the table.
    struct Row {
        UINT id;
        const char16_t* keys;
    };
    // The list shows two keys for one command joined by a comma, and an empty text for a command
    // that has no key.
    for (const Row& row : {Row{57634, u"Ctrl+C, Ctrl+Ins"}, Row{57600, u"Ctrl+N"}, Row{32778, u"Del"},
                           Row{33124, u""}})
        EXPECT_EQ(CommandShortcutText(row.id).ToUtf8(), CString(row.keys).ToUtf8()) << row.id;
    HMENU edit = SubMenuNamed(Bars()->GetMenuHandle(), u"Edit");
    ASSERT_NE(edit, nullptr);
    CString copy;
    for (int i = 0; i < ::GetMenuItemCount(edit); ++i) {
        if (::GetMenuItemID(edit, i) == 57634)
            copy = MenuText(edit, i);
    }
    // Copy has two keys in the table, "Ctrl+C, Ctrl+Ins", but the menu item shows only the first,
    // after the tab.
    EXPECT_EQ(copy, u"Copy\tCtrl+C");
}

// Messages of the program send the user to these menu paths, quoted beside the rows. Moving an
// item in the menu means changing the message as well as the row here.
TEST_F(MainFrameTest, MenuPathsTheProgramsMessagesNameExist)
{
    struct Row {
        std::vector<const char16_t*> path;
        UINT command;  // 0: the last step is a pop-up
    };
    const Row rows[] = {
        {{u"Edit"}, 32962},                              // "Edit - Snap to Grid"
        {{u"Settings"}, 33126},                          // "Settings - Hot-Keys"
        {{u"Settings"}, 33313},                          // "Settings-Start Up Settings"
        {{u"Object", u"Convert To"}, 32869},             // "Menu Object, Convert - To Envelope"
        {{u"Settings"}, ID_CUSTOMIZE},
    };
    for (const Row& row : rows) {
        HMENU menu = Bars()->GetMenuHandle();
        for (const char16_t* step : row.path) {
            menu = SubMenuNamed(menu, step);
            ASSERT_NE(menu, nullptr) << CString(step).ToUtf8();
        }
        if (!row.command)
            continue;
        // MenuCommands also descends into pop-ups, so the command may sit deeper than the last
        // step of the path.
        std::vector<UINT> ids;
        MenuCommands(menu, ids);
        EXPECT_NE(std::find(ids.begin(), ids.end(), row.command), ids.end()) << row.command;
    }
    // No Extras tool lies beside the test program: Image offers no empty Extras.
    EXPECT_EQ(SubMenuNamed(SubMenuNamed(Bars()->GetMenuHandle(), u"Image"), u"Extras"), nullptr);
    // What the tray offers is in the menu too: a desktop may have no tray.
    std::vector<UINT> all;
    MenuCommands(Bars()->GetMenuHandle(), all);
    // These ids belong to the tray's menu; each must be found somewhere in the main menu, at
    // whatever depth.
    for (UINT tray : {32875u, 33123u, 32874u, 33117u, 33118u, 57665u})
        EXPECT_NE(std::find(all.begin(), all.end(), tray), all.end()) << tray;
}

// Giving the space bar to a command is accepted, yet pressing it must not run the command. The
// field is placed inside a docked pane because keys typed there also pass the frame's shortcut
// handling.
TEST_F(MainFrameTest, TheSpaceBarIsNeverAnAccelerator)
{
    // Even with the space bar given to a command, a focused field of a pane gets it as typing.
    ASSERT_TRUE(Bars()->AssignShortcut(33098, FVIRTKEY, VK_SPACE));
    CWnd* options = Frame()->GetPaneContent(ID_PANE_OPTIONS);
    ASSERT_NE(options, nullptr);
    CEdit field;
    ASSERT_TRUE(field.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(4, 4, 150, 26), options, 1001));
    field.SetFocus();
    // Emptied so that the list holds only what the typing below sets off, not commands run while
    // the frame started.
    Frame()->commandsRun.clear();
    VsTestType(field.m_hWnd, u"a b");
    VsTestPumpMessages();
    CString text;
    field.GetWindowText(text);
    EXPECT_EQ(text, u"a b");
    EXPECT_TRUE(Frame()->commandsRun.empty());
    // Another key given to a command still runs it.
    ASSERT_TRUE(Bars()->AssignShortcut(33099, FVIRTKEY | FCONTROL, 'M'));
    // The key goes to the field and not to the frame, yet the frame runs the command: shortcuts
    // still work while a pane has the focus.
    VsTestKey(field.m_hWnd, 'M', false, true);
    VsTestPumpMessages();
    EXPECT_EQ(Frame()->commandsRun, (std::vector<UINT>{33099}));
}



TEST_F(MainFrameTest, CustomizeOpensTheKeyboardSheetOverTheMainMenusCommands)
{
    std::vector<CKitCustomizeDialog::Command> listed;
    // The dialog is modal, so SendMessage does not return until it ends. The hook copies the list
    // while the sheet exists and then closes it with cancel, which leaves the shortcuts as they
    // were.
    VsSetDialogHook([&](CDialog& running) {
        auto& sheet = static_cast<CKitCustomizeDialog&>(running);
        listed = sheet.GetCommands();
        sheet.EndDialog(IDCANCEL);
    });
    Frame()->SendMessage(WM_COMMAND, ID_CUSTOMIZE);
    // The hook holds a reference to the local list, so it has to be removed before this case
    // returns.
    VsSetDialogHook(nullptr);
    std::vector<UINT> menuIds;
    MenuCommands(Bars()->GetMenuHandle(), menuIds);
    ASSERT_FALSE(listed.empty());
    std::set<UINT> listedIds;
    for (const auto& command : listed)
        listedIds.insert(command.id);
    // Checked in one direction only: the sheet must offer each command of the menu, but it may
    // list others besides.
    for (UINT id : menuIds)
        EXPECT_TRUE(listedIds.count(id)) << id;
    // Captions carry their menu path, without mnemonics or keys.
    const auto copy = std::find_if(listed.begin(), listed.end(), [](const auto& c) { return c.id == 57634; });
    ASSERT_NE(copy, listed.end());
    EXPECT_EQ(copy->caption.ToUtf8(), "Edit | Copy");
}



// A view that offers nothing to drag: the tray only needs one to show.
class EmptyDragOutView : public IDragOutServices {
public:
    HWND GetViewHwnd() const override { return nullptr; }
    int IsEditMode() const override { return 0; }
    bool HasContent() const override { return false; }
    CString MakeDragOutFile(int) override { return CString(); }
};

// Shows the tray for a view without content, leaves by the menu and checks that neither the window
// nor the object remains.
TEST(MainFrameStart, TheDragOutTrayWindowGoesWithTheFrame)
{
    MainFrameTestApp app;
    ASSERT_TRUE(app.Start(false));
    EmptyDragOutView view;
    CDDSinkDlg::ShowFor(view, FALSE);
    ASSERT_NE(CDDSinkDlg::Current(), nullptr);
    // The handle is kept before the exit, because Current() is null afterwards and could not be
    // asked for it.
    const HWND trayWindow = CDDSinkDlg::Current()->m_hWnd;
    app.Frame()->SendMessage(WM_COMMAND, ID_APP_EXIT);
    VsTestPumpMessages();
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    // Destroyed and deleted (the leak checker sees any object left behind).
    EXPECT_FALSE(::IsWindow(trayWindow));
    EXPECT_EQ(CDDSinkDlg::Current(), nullptr);
}

// The command table's numbers are what menus, bars, stored keys and stored
// layouts carry: renaming an id or moving it between headers must never move
// its number. The list only grows, when a command is added.
const UINT kCommandNumbers[] = {
    32771, 32772, 32773, 32774, 32775, 32777, 32778, 32780, 32781, 32782, 32783, 32787,
    32788, 32789, 32790, 32791, 32792, 32793, 32794, 32795, 32796, 32797, 32798, 32799,
    32801, 32802, 32803, 32804, 32805, 32807, 32808, 32809, 32810, 32813, 32814, 32815,
    32816, 32817, 32818, 32819, 32820, 32821, 32826, 32827, 32829, 32830, 32831, 32832,
    32833, 32834, 32835, 32836, 32837, 32838, 32839, 32840, 32841, 32842, 32843, 32844,
    32848, 32849, 32850, 32852, 32853, 32854, 32855, 32856, 32857, 32858, 32859, 32860,
    32861, 32862, 32863, 32864, 32865, 32866, 32867, 32868, 32869, 32870, 32871, 32872,
    32874, 32875, 32876, 32878, 32881, 32882, 32883, 32884, 32885, 32886, 32887, 32888,
    32889, 32890, 32891, 32892, 32893, 32894, 32895, 32896, 32897, 32900, 32901, 32902,
    32903, 32905, 32906, 32907, 32908, 32909, 32911, 32912, 32913, 32914, 32916, 32917,
    32918, 32919, 32920, 32921, 32924, 32925, 32926, 32927, 32928, 32929, 32930, 32931,
    32932, 32933, 32935, 32937, 32938, 32940, 32941, 32942, 32943, 32944, 32945, 32946,
    32948, 32949, 32950, 32951, 32954, 32956, 32957, 32958, 32961, 32962, 32965, 32966,
    32967, 32968, 32969, 32970, 32972, 32973, 32974, 32975, 32976, 32980, 32981, 32982,
    32983, 32984, 32985, 32988, 32989, 32990, 32991, 32992, 32993, 32995, 32996, 32997,
    32999, 33002, 33003, 33004, 33005, 33007, 33008, 33009, 33010, 33011, 33012, 33013,
    33015, 33017, 33019, 33020, 33021, 33024, 33025, 33026, 33027, 33028, 33029, 33030,
    33031, 33032, 33033, 33034, 33035, 33036, 33037, 33038, 33039, 33040, 33041, 33042,
    33043, 33044, 33045, 33046, 33047, 33048, 33049, 33050, 33052, 33053, 33054, 33055,
    33056, 33057, 33058, 33060, 33061, 33062, 33063, 33064, 33065, 33067, 33068, 33069,
    33070, 33071, 33072, 33073, 33074, 33075, 33076, 33077, 33078, 33079, 33082, 33083,
    33084, 33085, 33086, 33087, 33098, 33099, 33100, 33101, 33102, 33103, 33104, 33105,
    33106, 33107, 33108, 33109, 33112, 33113, 33114, 33115, 33117, 33118, 33120, 33121,
    33122, 33123, 33124, 33126, 33128, 33129, 33131, 33132, 33133, 33134, 33135, 33136,
    33138, 33139, 33140, 33141, 33142, 33143, 33144, 33146, 33147, 33148, 33149, 33150,
    33154, 33155, 33157, 33158, 33159, 33169, 33170, 33171, 33172, 33173, 33174, 33175,
    33176, 33177, 33178, 33179, 33180, 33181, 33184, 33185, 33186, 33188, 33189, 33190,
    33191, 33194, 33195, 33196, 33198, 33199, 33200, 33202, 33204, 33206, 33207, 33208,
    33209, 33219, 33223, 33225, 33226, 33229, 33230, 33231, 33233, 33234, 33235, 33237,
    33239, 33240, 33241, 33243, 33244, 33245, 33247, 33249, 33250, 33251, 33253, 33254,
    33255, 33257, 33258, 33259, 33261, 33262, 33263, 33264, 33265, 33268, 33271, 33272,
    33273, 33274, 33279, 33280, 33281, 33283, 33285, 33286, 33288, 33289, 33290, 33293,
    33294, 33301, 33303, 33304, 33305, 33306, 33307, 33308, 33309, 33311, 33312, 33313,
    33314, 33315, 33317, 33319, 33320, 33321, 33322, 33323, 33324, 33325, 33326, 33327,
    33328, 33329, 33330, 33331, 33334, 33336, 33337, 33338, 33339, 33341, 33348, 33349,
    33350, 33351, 33352, 33353, 33354, 33355, 33356, 33358, 33359, 33360, 33361, 33362,
    33363, 33365, 33366, 33368, 33369, 33370, 33371, 33373, 33374, 33375, 33376, 33377,
    33378, 33385, 33388, 33390, 33391, 35001, 57600, 57601, 57603, 57604, 57606, 57607,
    57609, 57616, 57634, 57635, 57637, 57643, 57644, 57664, 57665, 57680, 57681,
};

// Compares the table's numbers with the kept list in both directions, then looks for duplicates.
TEST(MainFrameStart, EveryRowOfTheCommandTableKeepsItsNumber)
{
    int count = 0;
    const CommandRow* rows = CommandRows(count);
    std::set<UINT> table;
    for (int i = 0; i < count; ++i)
        table.insert(rows[i].id);
    const std::set<UINT> kept(std::begin(kCommandNumbers), std::end(kCommandNumbers));
    for (const UINT id : kept)
        EXPECT_EQ(table.count(id), 1u) << "no row has the number " << id;
    // A renumbered row is reported twice: if 32771 became 32770, the loop above would miss 32771
    // and this one would name 32770 as new.
    for (const UINT id : table)
        EXPECT_EQ(kept.count(id), 1u) << "a row has the new number " << id << ": add it to the list when it is a new command";
    // A set keeps each number once, so two rows with the same id make it smaller than the row
    // count; the loops above would not notice.
    EXPECT_EQ(static_cast<size_t>(count), table.size()) << "two rows share a number";
}

}  // namespace main_frame_test
