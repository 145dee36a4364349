/*
 * Supplies the application and main frame that the tests run against, with menus, toolbars,
 * strings and bitmaps registered from code. Start registers these first, because loading the frame
 * looks them up, and OnCreate then builds the status bar, command bars and panes in a fixed order.
 * While that goes on, the kit sends the frame messages asking for controls and pane contents, and
 * its handlers answer from the tables here. The frame also notes captions asked for, contents made
 * and commands run, so that tests can read them afterwards.
 */
#include "KitTestFrame.h"

#include <cstdio>
#include <unistd.h>

namespace kit_test_frame {

// One number serves the menu, the accelerators, the frame's string and the standard toolbar, as
// LoadFrame finds a frame's resources under a single ID.
const UINT kMenu = 128;

// A toolbar button that opens a small toolbar of its own: command is the button's ID, bar the
// toolbar it opens.
struct FlyOut {
    UINT command;
    UINT bar;
    const char16_t* title;
    int columns;
};
// Read in three places: to register the toolbars, to create the buttons, and to turn them into
// split buttons. A new row therefore needs no other change for these steps.
const FlyOut kFlyOuts[] = {
    {32808, 373, u"Ellipse Tools", 2}, {32905, 375, u"Brush Tools", 2},   {32771, 377, u"Rectangle Tools", 3},
    {33339, 379, u"Properties Tools", 2}, {32795, 380, u"Path Tools", 3}, {32855, 381, u"Arrow Tools", 2},
    {33047, 387, u"Effect Tools", 3},
};

// A submenu to be replaced by a toolbar. The caption is compared exactly and is written without
// the menu's ampersand.
struct PopupBar {
    const char16_t* caption;
    const char16_t* title;
    UINT bar;
};
const PopupBar kPopupBars[] = {
    {u"Boolean Combine", u"Boolean", 450}, {u"Convert To", u"Convert", 451}, {u"Bitmap", u"Bitmap", 452},
    {u"Grouping", u"Grouping", 453},       {u"Anchor", u"Anchor", 456},
};

// Makes a row of count images side by side. At least one is made even for a count of 0, so the
// bitmap never has zero width.
VsBitmapResource Strip(int count, int width, int height, DWORD transparent)
{
    VsBitmapResource strip;
    strip.width = width * std::max(count, 1);
    strip.height = height;
    strip.pixels.assign(static_cast<size_t>(strip.width) * height, transparent);
    // Marks every second pixel of the middle row, so that the images are not wholly transparent.
    // For 4 images of 16 by 15 the strip is 64 wide, the row is 7 and the first marked pixel is 7
    // * 64 = 448.
    for (int x = 0; x < strip.width; x += 2)
        strip.pixels[static_cast<size_t>(height / 2) * strip.width + x] = 0x00203040;
    return strip;
}

// An item of 0 is a separator and gets no image: {33002, 33003, 0, 33084, 33001} has 4 buttons.
// The bitmap is registered under the same ID as the bar.
void ToolBar(UINT id, std::vector<UINT> items)
{
    VsToolBarResource bar;
    bar.items = std::move(items);
    int buttons = 0;
    for (UINT item : bar.items)
        buttons += item ? 1 : 0;
    VsRegisterToolBar(id, bar);
    VsRegisterBitmap(id, Strip(buttons, 16, 15, 0x00FF00FF));
}

void RegisterResources()
{
    VsRegisterString(kMenu, u"Vistrel Test\n\nDrawing\n\n\n\n");
    // The order of the popups matters, as tests fetch View and Themes by their positions 2 and 3.
    // The submenus with a placeholder are those whose captions are in the popup table.
    VsRegisterMenu({kMenu,
                    {VsPopupMenu(u"&File", {VsMenuItem(u"&New", ID_FILE_NEW), VsMenuItem(u"E&xit", ID_APP_EXIT)}),
                     VsPopupMenu(u"&Object", {VsMenuItem(u"&Lock", 33001),
                                              VsPopupMenu(u"&Boolean Combine", {VsMenuItem(u"placeholder", 1)}),
                                              VsPopupMenu(u"Grouping", {VsMenuItem(u"placeholder", 1)})}),
                     VsPopupMenu(u"&View", {VsMenuItem(u"&Zoom In", 33002), VsMenuItem(u"Zoom &Out", 33003)}),
                     VsPopupMenu(u"&Themes", {VsMenuItem(u"Office 2000 Interface Theme", 33100),
                                              VsMenuItem(u"Office 2003 Interface Theme", 33101),
                                              VsMenuItem(u"Visio Pane Theme", 33106),
                                              VsMenuItem(u"Default Pane Theme", 33109)})}});
    // These are the default shortcuts that the tests expect after a reset: Ctrl+L for 33001 and F6
    // for 33002.
    VsRegisterAccelerators(kMenu, {{FVIRTKEY | FCONTROL, 'L', 33001}, {FVIRTKEY, VK_F6, 33002}});
    // The text before the line break is the status bar prompt, the text after it the tooltip.
    VsRegisterString(33001, u"Locks the object\nLock");
    VsRegisterString(33002, u"Zooms in\nZoom In");
    VsRegisterString(33003, u"Zooms out\nZoom Out");
    VsRegisterString(33068, u"Options");
    VsRegisterString(33067, u"Quick Palette");
    VsRegisterString(33087, u"Properties");
    VsRegisterString(33086, u"Timeline");
    ToolBar(128, {33002, 33003, 0, 33084, 33001});
    ToolBar(130, {32808, 32905, 32771, 0, 33339, 32795, 32855, 33047, 33085});
    ToolBar(147, {33001, 0, 32808});
    ToolBar(412, {33010, 33011});
    // The button's own command comes first, followed by the next two numbers: 32808, 32809 and
    // 32810 for the first row.
    for (const FlyOut& f : kFlyOuts)
        ToolBar(f.bar, {f.command, f.command + 1, f.command + 2});
    // The IDs are derived from the bar's so that they differ between bars: 450 gets 34450 and
    // 34550.
    for (const PopupBar& p : kPopupBars)
        ToolBar(p.bar, {34000 + p.bar, 34100 + p.bar});
    VsRegisterBitmap(414, Strip(12, 16, 16, 0x0000FF00));
}

std::string NewProfilePath()
{
    // Has to be a writable array, because mkstemp puts the final name in place of the X
    // characters. It also creates the file; only the name is needed, so the descriptor is closed.
    char pattern[] = "/tmp/vistrel-kit-profile-XXXXXX";
    const int fd = mkstemp(pattern);
    if (fd >= 0)
        close(fd);
    return pattern;
}

}  // namespace kit_test_frame

// The message map that follows is searched from the top and the first match wins. The theme range
// 33100 to 33109 lies inside the wide range 32700 to 33400, so it must stay above it or theme
// commands would only be recorded.
IMPLEMENT_DYNCREATE(CKitTestFrame, CKitMDIFrameWnd)

BEGIN_MESSAGE_MAP(CKitTestFrame, CKitMDIFrameWnd)
    ON_WM_CREATE()
    ON_MESSAGE(WM_KIT_CREATECONTROL, &CKitTestFrame::OnCreateControl)
    ON_MESSAGE(WM_KIT_CONTROLCREATED, &CKitTestFrame::OnControlCreated)
    ON_MESSAGE(WM_KIT_DOCKINGPANENOTIFY, &CKitTestFrame::OnPaneNotify)
    ON_COMMAND_RANGE(33100, 33109, &CKitTestFrame::OnTheme)
    ON_UPDATE_COMMAND_UI_RANGE(33100, 33109, &CKitTestFrame::OnUpdateTheme)
    ON_COMMAND_RANGE(33001, 33003, &CKitTestFrame::OnToolCommand)
    ON_COMMAND_RANGE(32700, 33400, &CKitTestFrame::OnToolCommand)
    ON_UPDATE_COMMAND_UI(33001, &CKitTestFrame::OnUpdateTool)
    ON_UPDATE_COMMAND_UI(108, &CKitTestFrame::OnUpdateMemory)
END_MESSAGE_MAP()

int CKitTestFrame::OnCreate(LPCREATESTRUCT cs)
{
    // The base class comes first, since the parts below need a created frame. Returning -1 here or
    // later makes the creation of the window fail, and with it LoadFrame.
    if (CKitMDIFrameWnd::OnCreate(cs) == -1)
        return -1;
    // Pane 0 takes the prompts and the next three separators are plain panes for text. The count
    // of 7 passed below has to match this list.
    static const UINT indicators[] = {ID_SEPARATOR, ID_SEPARATOR, ID_SEPARATOR, ID_SEPARATOR,
                                      ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
    if (!statusBar.Create(this, 0x56008200, AFX_IDW_STATUS_BAR) || !statusBar.SetIndicators(indicators, 7))
        return -1;
    if (!InitCommandBars())
        return -1;
    CKitCommandBars* bars = GetCommandBars();
    if (!tabClient.Attach(this))
        return -1;
    if (!bars->SetMenu(u"Menu Bar", kit_test_frame::kMenu))
        return -1;
    standardBar = bars->Add(u"Standard Tools", kitBarTop, 128);
    toolsBar = bars->Add(u"Tools", 3, 130);
    objectBar = bars->Add(u"Object Tools", kitBarTop, 147);
    if (!standardBar || !toolsBar || !objectBar)
        return -1;
    bars->GetImageManager()->SetIcons(412);
    // The bars need their final places before one can be measured. Moving the rectangle right by
    // its own width then puts the object bar beside the standard bar: from 0 to 200 it becomes 200
    // to 400.
    RecalcLayout();
    CRect rect = bars->GetBarRect(standardBar);
    rect.OffsetRect(rect.Width(), 0);
    bars->DockCommandBar(objectBar, rect, kitBarTop);

    // Without a stored choice both kinds of theme start at 2.
    CKitPaintManager::SetInterfaceTheme(static_cast<int>(AfxGetApp()->GetProfileInt(u"Settings", u"IntfTheme", 2)));
    if (!paneManager.InstallDockingPanes(this))
        return -1;
    CKitPaintManager::SetPaneTheme(static_cast<int>(AfxGetApp()->GetProfileInt(u"Settings", u"PaneTheme", 2)));
    CKitPane* timeline = paneManager.CreatePane(33086, CRect(0, 0, 800, 250), kitPaneDockBottom);
    CKitPane* options = paneManager.CreatePane(33068, CRect(0, 0, 180, 60), kitPaneDockLeft);
    CKitPane* properties = paneManager.CreatePane(33087, CRect(0, 0, 160, 500), kitPaneDockRight);
    // Takes the options pane as its neighbour and docks below it, so that pane has to be created
    // first.
    CKitPane* palette = paneManager.CreatePane(33067, CRect(0, 0, 160, 200), kitPaneDockBottom, options);
    if (!timeline || !options || !properties || !palette)
        return -1;
    // Matched by position: the first ID gets the first image of the strip. The 12 IDs equal its 12
    // images, and the green passed below is the strip's background.
    static const UINT iconIds[] = {33068, 33076, 33073, 33069, 33071, 33077,
                                   33078, 33072, 33075, 33074, 33070, 33067};
    paneManager.SetIcons(414, iconIds, 12, RGB(0, 255, 0));
    paneManager.ShowPane(33068);
    paneManager.ClosePane(33086);
    // Saved at this point on purpose: the timeline is already closed, but 33067 and 33087 are
    // still open. Closing those two first would change what the default layout brings back.
    paneManager.SaveLayout(u"DefaultLayout");
    toolsBar->SetVisible(FALSE);
    objectBar->SetVisible(FALSE);
    paneManager.ClosePane(33067);
    paneManager.ClosePane(33087);

    statusBar.AddIndicator(108);
    // Looked up only after the pane was added; the update handler writes to the pane through this
    // index.
    memoryPane = statusBar.CommandToIndex(108);
    return 0;
}

// Popups are matched by caption and buttons by command. On a match the new control is handed over
// in the request, which then owns it, and TRUE is returned; otherwise the request stays as it came
// and the answer is FALSE.
LRESULT CKitTestFrame::OnCreateControl(WPARAM, LPARAM lParam)
{
    auto* request = reinterpret_cast<KIT_CREATECONTROL*>(lParam);
    CKitCommandBars* bars = GetCommandBars();
    if (request->bPopup) {
        // Recorded before the search, so captions without a match are listed as well.
        captionsAsked.push_back(request->strCaption);
        for (const kit_test_frame::PopupBar& p : kit_test_frame::kPopupBars) {
            if (request->strCaption == p.caption) {
                request->pControl = std::make_unique<CKitControl>(kitControlPopup, 0, request->strCaption);
                request->pControl->SetCommandBar(bars->CreatePopupToolBar(p.bar, p.title, 0, 400));
                return TRUE;
            }
        }
        return FALSE;
    }
    for (const kit_test_frame::FlyOut& f : kit_test_frame::kFlyOuts) {
        if (request->nID == f.command) {
            request->pControl = std::make_unique<CKitControl>(kitControlButtonPopup, f.command);
            // The width follows from the columns: 2 give 23 * 2 + 6 = 52, and 3 give 75.
            request->pControl->SetCommandBar(bars->CreatePopupToolBar(f.bar, f.title, f.columns, 23 * f.columns + 6));
            return TRUE;
        }
    }
    return FALSE;
}

LRESULT CKitTestFrame::OnControlCreated(WPARAM, LPARAM lParam)
{
    auto* created = reinterpret_cast<KIT_CONTROLCREATED*>(lParam);
    CKitControl* control = created->pControl;
    // Limited to bar 130, because 32808 is also on bar 147 and is not changed to a split button
    // there.
    if (created->pCommandBar->GetBarID() == 130) {
        for (const kit_test_frame::FlyOut& f : kit_test_frame::kFlyOuts) {
            if (control->GetID() == f.command)
                control->SetType(kitControlSplitButtonPopup);
        }
    }
    if (control->GetID() == 33084) {
        control->SetType(kitControlComboBox);
        control->SetDropDownStyle(kitComboDropDownList);
        for (const char16_t* entry : {u"50%", u"80%", u"100%", u"200%", u"300%", u"400%", u"600%", u"800%"})
            control->AddString(entry);
        control->SetCurSel(4);
        control->SetWidth(55);
    }
    return TRUE;
}

LRESULT CKitTestFrame::OnPaneNotify(WPARAM code, LPARAM lParam)
{
    auto* pane = reinterpret_cast<CKitPane*>(lParam);
    // A pane is not valid until it has content, so this runs on its first showing and later ones
    // keep the same window.
    if (code == KIT_DPN_SHOWWINDOW && !pane->IsValid()) {
        auto content = std::make_unique<CWnd>();
        content->Create(nullptr, u"content", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), pane, 1);
        pane->Attach(content.get());
        // The frame keeps ownership, since the pane was given just a plain pointer; moving the
        // unique_ptr does not change the address of the window.
        contents.push_back(std::move(content));
        contentMadeFor.push_back(pane->GetID());
    }
    return TRUE;
}

namespace kit_test_frame {

// Theme commands: interface themes, then pane themes.
struct ThemeCommand {
    UINT id;
    bool pane;
    int value;
};
// The IDs do not follow the order of the values: 33101 stands for interface theme 2 and 33102 for
// 1. The value therefore has to come from this table and cannot be computed from the ID.
const ThemeCommand kThemeCommands[] = {{33100, false, 0}, {33102, false, 1}, {33101, false, 2}, {33103, false, 3},
                                       {33109, true, 0},  {33107, true, 1},  {33105, true, 2},  {33104, true, 3},
                                       {33108, true, 4},  {33106, true, 5}};

}  // namespace kit_test_frame

// Sets the theme, repaints the parts that use it and stores the value, which OnCreate reads when
// the next frame starts on the same profile.
void CKitTestFrame::OnTheme(UINT nID)
{
    for (const kit_test_frame::ThemeCommand& t : kit_test_frame::kThemeCommands) {
        if (t.id != nID)
            continue;
        if (t.pane) {
            CKitPaintManager::SetPaneTheme(t.value);
            paneManager.RedrawPanes();
            AfxGetApp()->WriteProfileInt(u"Settings", u"PaneTheme", t.value);
        } else {
            CKitPaintManager::SetInterfaceTheme(t.value);
            statusBar.Invalidate();
            GetCommandBars()->RedrawCommandBars();
            AfxGetApp()->WriteProfileInt(u"Settings", u"IntfTheme", t.value);
        }
    }
}

void CKitTestFrame::OnUpdateTheme(CCmdUI* cmdUI)
{
    for (const kit_test_frame::ThemeCommand& t : kit_test_frame::kThemeCommands) {
        // An entry is compared with the current theme of its own kind, so a pane theme and an
        // interface theme can be checked at the same time.
        if (t.id == cmdUI->m_nID)
            cmdUI->SetCheck((t.pane ? CKitPaintManager::GetPaneTheme() : CKitPaintManager::GetInterfaceTheme()) == t.value);
    }
}

void CKitTestFrame::OnToolCommand(UINT nID)
{
    commandsRun.push_back(nID);
}

void CKitTestFrame::OnUpdateTool(CCmdUI* cmdUI)
{
    cmdUI->SetCheck(1);
}

void CKitTestFrame::OnUpdateMemory(CCmdUI* cmdUI)
{
    CString text;
    // Divides bytes by 2 to the power of 30 in floating point to keep the decimals: 3489660928
    // bytes become "Mem: 3.25 GB". The pane is fitted afterwards because its width depends on this
    // text.
    text.Format(u"Mem: %.2f GB", static_cast<double>(CKitStatusBar::GetAvailablePhysicalMemory()) / (1 << 30));
    statusBar.SetPaneText(memoryPane, text.GetString());
    statusBar.FitPaneToText(memoryPane);
    cmdUI->Enable(TRUE);
}

CKitTestApp::CKitTestApp() : CWinApp(u"Kit Test"), profile(CString::FromUtf8(kit_test_frame::NewProfilePath()))
{
    // The path is kept as a plain string for the destructor, which deletes the file with it.
    m_profilePath = profile.GetPath().ToUtf8();
    SetProfile(&profile);
}

CKitTestApp::~CKitTestApp()
{
    CWnd* main = m_pMainWnd;
    // Cleared before the window is destroyed, since the end of a thread's main window posts a quit
    // message.
    m_pMainWnd = nullptr;
    if (main && main->m_hWnd)
        main->DestroyWindow();
    std::remove(m_profilePath.c_str());
    MSG msg;
    // Takes any quit message still waiting out of the queue; left there, it would end the message
    // loop of the next test.
    while (PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

bool CKitTestApp::Start()
{
    kit_test_frame::RegisterResources();
    auto* main = new CKitTestFrame;
    if (!main->LoadFrame(kit_test_frame::kMenu)) {
        if (!main->m_hWnd)
            delete main;
        return false;
    }
    // Set only after success. The destructor reaches the frame through this pointer and destroys
    // its window.
    m_pMainWnd = main;
    main->MoveWindow(0, 0, 1000, 700);
    main->ShowWindow(SW_SHOW);
    return true;
}
