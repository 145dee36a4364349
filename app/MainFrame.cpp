/*
 * Builds the main window, closes it and routes its keys, and lets lower layers reach it through
 * one link object. OnCreate makes the status bar and command bars, applies the theme, then adds
 * panes, memory indicator, tray icon and hot-keys, and a failure in any step that reports one
 * stops the creation. Closing saves the layout first and may end in the tray, whereas the exit
 * commands go straight to the base class's close. OnDestroy then takes down timers, tray and
 * hot-keys while the window handle still exists.
 */
#include "app/MainFrame.h"

#include "app/PropertColor.h"
#include "app/Resource.h"
#include "app/VistrelApp.h"
#include "controls/MainFrameServices.h"
#include "controls/SystemTray.h"
#include "exchange/DDSinkDlg.h"
#include "platform/desktop/HotKeys.h"
#include "view/ViewFrameServices.h"
#include "view/VistrelView.h"

IMPLEMENT_DYNCREATE(CMainFrame, CKitMDIFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CKitMDIFrameWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_COMMAND(ID_TRAY_EXIT, &CMainFrame::OnExitCommand)
    ON_COMMAND(ID_EXIT_PROGRAM, &CMainFrame::OnExitCommand)
    ON_COMMAND(ID_APP_EXIT, &CMainFrame::OnExitCommand)
    ON_COMMAND(ID_CUSTOMIZE, &CMainFrame::OnCustomize)
    ON_COMMAND(ID_RESET_LAYOUT, &CMainFrame::OnResetLayout)
    ON_COMMAND_RANGE(ID_NEXT_PANE, ID_PREV_PANE, &CMainFrame::OnNextPane)
    ON_WM_HOTKEY()
    ON_COMMAND(ID_HOTKEYS_DIALOG, &CMainFrame::OnHotKeysCommand)
    ON_COMMAND(ID_SHOW_INTERFACE, &CMainFrame::OnShowInterface)
    ON_COMMAND_EX(ID_CAPTURE_REGION, &CMainFrame::OnCaptureWithoutDocument)
    ON_COMMAND_EX(ID_CAPTURE_REGION_ZOOM, &CMainFrame::OnCaptureWithoutDocument)
    ON_COMMAND_EX(ID_CAPTURE_WINDOW, &CMainFrame::OnCaptureWithoutDocument)
    ON_COMMAND_EX(ID_CAPTURE_FULL_SCREEN, &CMainFrame::OnCaptureWithoutDocument)
    ON_COMMAND_EX(ID_CAPTURE_REPEAT_LAST, &CMainFrame::OnCaptureWithoutDocument)
    ON_MESSAGE(WM_BALLOON_CLICKED, &CMainFrame::OnBalloonClicked)
    ON_MESSAGE(WM_HOTKEY_GRABBED, &CMainFrame::OnHotKeyGrabbed)
    ON_MESSAGE(WM_KIT_CREATECONTROL, &CMainFrame::OnCreateControl)
    ON_MESSAGE(WM_KIT_CONTROLCREATED, &CMainFrame::OnControlCreated)
    ON_MESSAGE(WM_KIT_DOCKINGPANENOTIFY, &CMainFrame::OnDockingPaneNotify)
    ON_COMMAND_RANGE(ID_THEME_OFFICE2000, ID_THEME_NATIVEXP, &CMainFrame::OnInterfaceTheme)
    ON_UPDATE_COMMAND_UI_RANGE(ID_THEME_OFFICE2000, ID_THEME_NATIVEXP, &CMainFrame::OnUpdateInterfaceTheme)
    ON_COMMAND_RANGE(ID_PANETHEME_NATIVEXP, ID_PANETHEME_DEFAULT, &CMainFrame::OnPaneTheme)
    ON_UPDATE_COMMAND_UI_RANGE(ID_PANETHEME_NATIVEXP, ID_PANETHEME_DEFAULT, &CMainFrame::OnUpdatePaneTheme)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_MEMORY, &CMainFrame::OnUpdateMemoryPane)
END_MESSAGE_MAP()

CMainFrame* GetMainFrame()
{
    // The runtime class is checked before the cast, so another kind of main window gives null
    // instead of a wrong pointer.
    CWnd* main = AfxGetMainWnd();
    if (!main || !main->IsKindOf(RUNTIME_CLASS(CMainFrame)))
        return nullptr;
    return static_cast<CMainFrame*>(main);
}

namespace {

// The floors below the application reach the program's main window, while
// there is one, through this link.
class CProgramFrameLink : public IMainFrameServices, public IViewFrameServices {
public:
    bool HasMainWindow() override { return GetMainFrame() != nullptr; }
    void ShowEditingTools(BOOL show) override
    {
        if (CMainFrame* frame = GetMainFrame())
            frame->ShowEditingTools(show);
    }
    void ShowStatusBalloon(const CString& text) override
    {
        if (auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd()))
            frame->ShowStatusBalloon(text);
    }
    int CloseToTray() override
    {
        // Answers -1 when there is no program application or frame, which keeps that case apart
        // from the setting's own 0 and 1.
        if (auto* app = dynamic_cast<CVistrelApp*>(AfxGetApp()))
            if (auto* frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd)) return frame->ClosesToTray();
        return -1;
    }
    CKitCommandBars* GetCommandBars() override
    {
        CMainFrame* frame = GetMainFrame();
        return frame ? frame->GetCommandBars() : nullptr;
    }
    IOptionsPaneServices* GetOptionsPane() override { return ::GetOptionsPane(); }
    CView* GetActiveEditView() override
    {
        CMainFrame* frame = GetMainFrame();
        return frame ? frame->GetActiveEditView() : nullptr;
    }
    void ShowPane(UINT paneId, BOOL show) override
    {
        if (CMainFrame* frame = GetMainFrame())
            frame->ShowPane(paneId, show);
    }
    CWnd* GetPaneContent(UINT paneId) override
    {
        CMainFrame* frame = GetMainFrame();
        return frame ? frame->GetPaneContent(paneId) : nullptr;
    }
    void ShowStartupSettings() override
    {
        if (CMainFrame* frame = GetMainFrame())
            frame->ShowStartupSettings();
    }
};

// One object implements both interfaces, so the two link functions below return different bases of
// the same instance. It holds no frame pointer and looks the window up on each call, so it stays
// usable before the window exists and after it is gone.
CProgramFrameLink& ProgramFrameLink()
{
    static CProgramFrameLink link;
    return link;
}

} // namespace

IMainFrameServices& MainFrameLink() { return ProgramFrameLink(); }

IViewFrameServices& ViewFrameLink() { return ProgramFrameLink(); }

CMainFrame::CMainFrame()
{
    // With no stored value the default is 1, so closing hides into the tray until the user chooses
    // otherwise.
    if (CWinApp* app = AfxGetApp())
        m_bCloseToTray = static_cast<int>(app->GetProfileInt(u"Settings", u"CloseTray", 1));
}

CMainFrame::~CMainFrame()
{
    // The balloon's icon is the registered one, shared; nothing to free here.
    delete m_pTrayIcon;
    // The fonts are read again for the next main window.
    GetVistrelApp()->ClearFontCache();
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    return CKitMDIFrameWnd::PreCreateWindow(cs);
}

BOOL CMainFrame::OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context)
{
    return CKitMDIFrameWnd::OnCreateClient(cs, context) ? TRUE : FALSE;
}

int CMainFrame::OnCreate(LPCREATESTRUCT cs)
{
    // Returning -1 from WM_CREATE makes the window creation fail, and each failing step below uses
    // it the same way.
    if (CKitMDIFrameWnd::OnCreate(cs) == -1)
        return -1;
    if (!CreateStatusBar() || !CreateCommandBars())
        return -1;
    // Applied after the bars exist and before the panes are made; 2 is the theme when none is
    // stored.
    ApplyInterfaceTheme(static_cast<int>(AfxGetApp()->GetProfileInt(u"Settings", u"IntfTheme", 2)));
    if (!CreatePanes())
        return -1;
    EnterCaptureLook();
    // The window's edges all take bars and panes in this toolkit; there is no
    // splash window to show.
    if (!AddMemoryPane())
        return -1;
    // The first-run question of the frame's timers asks once the window is up.
    SetTimer(ID_TIMER_FIRST_RUN, 600, nullptr);
    if (!CreateTrayAndHotKeys())
        return -1;
    return 0;
}

BOOL CMainFrame::LoadFrame(UINT nIDResource, DWORD style, CWnd* parent, CCreateContext* context)
{
    // Creating the window runs OnCreate, which makes the command bars, so the shortcuts can be
    // loaded only after this call.
    if (!CKitMDIFrameWnd::LoadFrame(nIDResource, style, parent, context))
        return FALSE;
    if (CKitCommandBars* bars = GetCommandBars())
        bars->LoadShortcuts(u"CommandBars");
    return TRUE;
}

void CMainFrame::SaveFrameState()
{
    // Bar state and shortcuts go under two different names; LoadFrame reads the shortcuts back
    // from "CommandBars", so that name must stay the same in both places.
    if (CKitCommandBars* bars = GetCommandBars()) {
        bars->SaveBarState(u"CommandBars2");
        bars->SaveShortcuts(u"CommandBars");
    }
    m_paneManager.SaveLayout(u"NormalLayout");
}

void CMainFrame::OnClose()
{
    // Saved before the tray is tried, so the layout is kept even when the window only hides and
    // the program runs on.
    SaveFrameState();
    if (CloseIntoTray())
        return;
    CKitMDIFrameWnd::OnClose();
}

void CMainFrame::OnExitCommand()
{
    SaveFrameState();
    AfxGetApp()->WriteProfileInt(u"Backup", u"Running", 0);
    // Calls the base class directly rather than OnClose above, which could hide the window into
    // the tray instead of leaving.
    CKitMDIFrameWnd::OnClose();
}

void CMainFrame::OnCustomize()
{
    CKitCustomizeDialog dialog(GetCommandBars(), this);
    dialog.DoModal();
}

void CMainFrame::OnDestroy()
{
    // Killing a timer that is not running does no harm, so neither needs a check.
    KillTimer(ID_TIMER_FIRST_RUN);
    KillTimer(ID_TIMER_PENDING_HOTKEY);
    // The status bar has no window when creation failed before it was made.
    if (m_wndStatusBar.m_hWnd)
        m_wndStatusBar.KillTimer(ID_TIMER_MEMORY);
    DestroyTrayAndHotKeys();
    // The drag-and-drop tray lives as long as the main window.
    CDDSinkDlg::DestroyCurrent();
    CKitMDIFrameWnd::OnDestroy();
    UnregisterCaptureHotKeys();
    // Lets go of the window handle without destroying the window through this member.
    m_wndTabClient.Detach();
}

BOOL CMainFrame::PreTranslateMessage(MSG* msg)
{
    // The balloon hides on any button press.
    m_infoTip.RelayEvent(msg);
    // The space bar is never an accelerator: a focused field of a pane takes it as typing.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_SPACE)
        return FALSE;
    if (IsKeyOfRoutingPane(msg))
        return FALSE;
    return CKitMDIFrameWnd::PreTranslateMessage(msg);
}

BOOL CMainFrame::IsKeyOfRoutingPane(const MSG* msg) const
{
    // The dialog panes hand the other keys on to the canvas themselves
    // (CVistrelView::PreTranslatePaneKey); these stay with their fields, as
    // a dialog's own key handling would keep them.
    if ((msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) ||
        !CVistrelView::IsPaneOwnKey(static_cast<UINT>(msg->wParam)) || !msg->hwnd)
        return FALSE;
    // A pane's content is null until it is first shown, hence the checks. IsChild matches at any
    // depth, so a key pressed in an edit field nested inside a group of the Options pane counts as
    // that pane's key.
    for (const UINT pane : {ID_PANE_OPTIONS, ID_PANE_PROPERTIES}) {
        const CWnd* content = GetPaneContent(pane);
        if (content && content->m_hWnd && (content->m_hWnd == msg->hwnd || ::IsChild(content->m_hWnd, msg->hwnd)))
            return TRUE;
    }
    return FALSE;
}

CView* CMainFrame::GetActiveEditView() const
{
    // Null when no document window is open, so callers must check the result.
    CMDIChildWnd* child = MDIGetActive();
    return child ? child->GetActiveView() : nullptr;
}
