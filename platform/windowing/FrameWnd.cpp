// CFrameWnd: creation from a resource id, the view in the client area, command
// routing, menu item updates, accelerators and the title.

#include "platform/windowing/FrameWnd.h"

#include "platform/windowing/CmdUI.h"
#include "platform/windowing/Document.h"
#include "platform/windowing/Input.h"
#include "platform/windowing/Menu.h"
#include "platform/windowing/Resources.h"
#include "platform/windowing/SystemMetrics.h"
#include "platform/windowing/View.h"
#include "platform/windowing/WinApp.h"
#include "platform/windowing/WindowApi.h"
#include "platform/windowing/WindowCore.h"

// Runs a frame window from creation to self-deletion. LoadFrame gathers title, icon and menu under
// one resource id and calls Create; the creation context travels through the window's create
// parameters to OnCreate, which makes the view and lays it out. InitialUpdateFrame then picks the
// active view, and m_pViewActive steers focus, commands, the accelerator table and the title from
// there on. Menu items get their state just before a pop-up opens. The frame deletes itself after
// its window is gone, so it must come from new and must not be used after DestroyWindow.
IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_INITMENUPOPUP()
    ON_WM_MENUSELECT()
    ON_MESSAGE(WM_SETMESSAGESTRING, &CFrameWnd::OnSetMessageString)
END_MESSAGE_MAP()

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

namespace {

// The first line of a resource string: a frame's title, a command's prompt.
CString FirstField(const CString& text)
{
    // Text without a line break comes back whole; "Open a file\nOpen" gives "Open a file".
    const int end = text.Find(u'\n');
    return end < 0 ? text : text.Left(end);
}

}  // namespace

// The search starts at the parent, so a frame never answers itself. OnCmdMsg relies on this: a
// null answer means the frame is not nested in another.
CFrameWnd* CWnd::GetParentFrame() const
{
    for (CWnd* wnd = GetParent(); wnd; wnd = wnd->GetParent()) {
        if (wnd->IsFrameWnd())
            return static_cast<CFrameWnd*>(wnd);
    }
    return nullptr;
}

// Climbs from the nearest frame, or from this window if it is one, until a frame has no frame
// above it. Null when no frame is found at all.
CFrameWnd* CWnd::GetTopLevelFrame() const
{
    CFrameWnd* frame = IsFrameWnd() ? static_cast<CFrameWnd*>(const_cast<CWnd*>(this)) : GetParentFrame();
    while (frame) {
        CFrameWnd* outer = frame->GetParentFrame();
        if (!outer)
            break;
        frame = outer;
    }
    return frame;
}

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd()
{
    // Only a menu that Create loaded is destroyed; a handle put into m_hMenuDefault by other code
    // leaves m_bOwnsMenu false and stays with its owner.
    if (m_bOwnsMenu && m_hMenuDefault)
        ::DestroyMenu(m_hMenuDefault);
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    VsEnsureToolkit();
    // A class name given by the caller wins. COLOR_WINDOW + 1 is the Win32 way to name a system
    // colour as a class brush; the added one keeps colour index 0 apart from a null brush.
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1)));
    return CWnd::PreCreateWindow(cs);
}

BOOL CFrameWnd::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                       LPCTSTR menuName, DWORD exStyle, CCreateContext* context)
{
    m_strTitle = windowName ? windowName : u"";
    // The menu is loaded before the window exists, so a named menu that can't be loaded fails the
    // call without a window to undo.
    HMENU menu = nullptr;
    if (menuName) {
        menu = ::LoadMenu(nullptr, menuName);
        if (!menu)
            return FALSE;
    }
    int x = CW_USEDEFAULT, y = CW_USEDEFAULT, cx = CW_USEDEFAULT, cy = CW_USEDEFAULT;
    // A default left edge makes all four values default; subtracting the edges of rectDefault
    // would give no usable size. Otherwise edges become a size: (10, 20, 410, 320) gives position
    // 10, 20 and size 400 by 300.
    if (rect.left != CW_USEDEFAULT) {
        x = rect.left;
        y = rect.top;
        cx = rect.right - rect.left;
        cy = rect.bottom - rect.top;
    }
    if (!CreateEx(exStyle, className, m_strTitle.GetString(), style, x, y, cx, cy,
                  parent ? parent->m_hWnd : nullptr, nullptr, context)) {
        // The frame has not taken over the menu yet, so the local handle is the one to free.
        if (menu)
            ::DestroyMenu(menu);
        return FALSE;
    }
    if (menu) {
        m_hMenuDefault = menu;
        m_bOwnsMenu = true;
        ::SetMenu(m_hWnd, menu);
    }
    return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD style, CWnd* parent, CCreateContext* context)
{
    VsEnsureToolkit();
    m_nIDHelp = nIDResource;
    m_strTitle = FirstField(VsLoadString(nIDResource));
    HICON icon = ::LoadIcon(nullptr, MAKEINTRESOURCE(nIDResource));
    LPCTSTR className = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                            reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1)), icon);
    // A menu is optional here: Create fails for a named menu it can't load, so the name is passed
    // only when a template exists.
    const LPCTSTR menuName = VsFindMenuTemplate(nIDResource) ? MAKEINTRESOURCE(nIDResource) : nullptr;
    if (!Create(className, m_strTitle.GetString(), style, rectDefault, parent, menuName, 0, context))
        return FALSE;
    // The result is ignored on purpose of the flow: a frame whose id has no accelerator table
    // still loads.
    LoadAccelTable(MAKEINTRESOURCE(nIDResource));
    // With a context the views wait for InitialUpdateFrame, which sends the same message; without
    // one they get it now.
    if (!context)
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE);
    return TRUE;
}

BOOL CFrameWnd::LoadAccelTable(LPCTSTR name)
{
    // The first table stays; a second load is refused rather than replacing a handle in use.
    if (m_hAccelTable)
        return FALSE;
    m_hAccelTable = ::LoadAccelerators(nullptr, name);
    return m_hAccelTable != nullptr;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    // lpCreateParams is the context pointer Create handed to CreateEx, null when the caller gave
    // none. The view has to exist before RecalcLayout can place it.
    if (!OnCreateClient(cs, static_cast<CCreateContext*>(cs->lpCreateParams)))
        return -1;
    RecalcLayout();
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* context)
{
    // No context or no view class is not an error: the frame is simply created without a view.
    if (context && context->m_pNewViewClass)
        return CreateView(context, AFX_IDW_PANE_FIRST) != nullptr;
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* context, UINT nID)
{
    if (!context || !context->m_pNewViewClass)
        return nullptr;
    CObject* object = context->m_pNewViewClass->CreateObject();
    auto* view = dynamic_cast<CWnd*>(object);
    if (!view) {
        delete object;
        return nullptr;
    }
    // The empty rectangle is enough, as RecalcLayout gives the view its place once OnCreateClient
    // returns.
    CRect rect(0, 0, 0, 0);
    if (!view->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, rect, this, nID, context)) {
        // A view that failed to make its window deleted itself in PostNcDestroy only when it had one.
        if (!view->m_hWnd)
            delete view;
        return nullptr;
    }
    return view;
}

void CFrameWnd::OnDestroy()
{
    // Cleared before the base class handles the message, so GetActiveView no longer offers a view
    // while the window is being torn down.
    m_pViewActive = nullptr;
    CWnd::OnDestroy();
}

void CFrameWnd::PostNcDestroy()
{
    delete this;
}

CView* CFrameWnd::GetActiveView() const
{
    return m_pViewActive;
}

void CFrameWnd::SetActiveView(CView* view, BOOL notify)
{
    CView* old = m_pViewActive;
    if (view == old)
        return;
    // The new view is stored before either notice goes out, so a handler that calls GetActiveView
    // already sees it. The old view hears first, then the new one; either may be null.
    m_pViewActive = view;
    if (notify && old)
        old->OnActivateView(FALSE, view, old);
    if (notify && view)
        view->OnActivateView(TRUE, view, old);
}

// Clears the pointer without OnActivateView, since the view is leaving and must not be called
// back; a view that isn't the active one changes nothing.
void CFrameWnd::ForgetView(CView* view)
{
    if (m_pViewActive == view)
        m_pViewActive = nullptr;
}

CDocument* CFrameWnd::GetActiveDocument()
{
    CView* view = GetActiveView();
    return view ? view->GetDocument() : nullptr;
}

CFrameWnd* CFrameWnd::GetActiveFrame()
{
    return this;
}

void CFrameWnd::InitialUpdateFrame(CDocument* doc, BOOL makeVisible)
{
    CView* view = nullptr;
    // view stays null when the frame already had an active view, and the activation calls below
    // are then skipped. The choice is made without notice because the view should get
    // WM_INITIALUPDATE before it hears that it is active.
    if (!GetActiveView()) {
        CWnd* pane = GetDlgItem(AFX_IDW_PANE_FIRST);
        if (pane && pane->IsKindOf(RUNTIME_CLASS(CView))) {
            view = static_cast<CView*>(pane);
            SetActiveView(view, FALSE);
        }
    }
    if (makeVisible) {
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE);
        if (view)
            view->OnActivateFrame(WA_INACTIVE, this);
        ActivateFrame(-1);
        if (view && IsWindow(view->m_hWnd))
            view->OnActivateView(TRUE, view, view);
    }
    if (doc)
        doc->UpdateFrameCounts();
    OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    // A hidden frame is shown normally and a minimised one restored. One that is visible and not
    // minimised keeps -1, and both calls below are skipped.
    if (nCmdShow == -1) {
        if (!IsWindowVisible())
            nCmdShow = SW_SHOWNORMAL;
        else if (IsIconic())
            nCmdShow = SW_RESTORE;
    }
    if (nCmdShow != -1) {
        ShowWindow(nCmdShow);
        SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

void CFrameWnd::RecalcLayout(BOOL)
{
    if (!m_hWnd)
        return;
    // The id range covers every child; AFX_IDW_PANE_FIRST, CreateView's default id, names the pane
    // that gets the room the bars leave.
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST);
}

void CFrameWnd::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    // A minimised frame has no useful client size, so bars and view keep their last layout.
    if (type != SIZE_MINIMIZED)
        RecalcLayout();
}

void CFrameWnd::OnSetFocus(CWnd* oldWnd)
{
    // The frame passes the keyboard on to its active view and keeps it only when there is no view
    // with a live window.
    CView* view = GetActiveView();
    if (view && IsWindow(view->m_hWnd))
        view->SetFocus();
    else
        CWnd::OnSetFocus(oldWnd);
}

void CFrameWnd::OnClose()
{
    CDocument* doc = GetActiveDocument();
    if (doc && !doc->CanCloseFrame(this))
        return;
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        // With an active document CanCloseFrame has already decided above; without one the
        // application is asked about all its documents.
        if (!doc && !app->SaveAllModified())
            return;
        app->CloseAllDocuments(FALSE);
        if (!IsWindow(m_hWnd))
            return;
        DestroyWindow();
        return;
    }
    // The last frame of a document closes the document, which destroys the frame.
    if (doc && doc->m_bAutoDelete) {
        // Looks for a view of this document in another frame. If one is found the document stays
        // open and only this frame goes.
        bool otherFrame = false;
        for (POSITION pos = doc->GetFirstViewPosition(); pos;) {
            if (doc->GetNextView(pos)->GetParentFrame() != this) {
                otherFrame = true;
                break;
            }
        }
        if (!otherFrame) {
            doc->OnCloseDocument();
            return;
        }
        doc->PreCloseFrame(this);
    }
    DestroyWindow();
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    CView* view = GetActiveView();
    if (view && view->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // A frame inside another frame leaves the application to the outer one,
    // so the outer frame comes before the application.
    if (!GetParentFrame()) {
        CWinApp* app = AfxGetApp();
        if (app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
    }
    return FALSE;
}

HACCEL CFrameWnd::GetDefaultAccelerator()
{
    // The active document (of the active document window, in an MDI frame) may have a table of its own.
    CDocument* doc = GetActiveFrame()->GetActiveDocument();
    HACCEL table = doc ? doc->GetDefaultAccelerator() : nullptr;
    return table ? table : m_hAccelTable;
}

BOOL CFrameWnd::TranslateFrameAccelerators(MSG* msg, HWND target)
{
    if (msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST)
        return FALSE;
    // The table is fetched for each key message, so a change of active document takes effect with
    // the next key.
    HACCEL table = GetDefaultAccelerator();
    return table && target && ::TranslateAccelerator(target, table, msg);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* msg)
{
    // The base class sees the message first; a key it takes never reaches the accelerators.
    return CWnd::PreTranslateMessage(msg) || TranslateFrameAccelerators(msg, m_hWnd);
}

namespace {

// False for an empty menu or one with separators only, which makes UpdateMenuItems grey its
// pop-up.
bool AnyEntryEnabled(CMenu* menu)
{
    const UINT count = menu->GetMenuItemCount();
    for (UINT i = 0; i < count; ++i) {
        // Unmasked, a pop-up of 8 entries would carry 0x0800 in its state, the same bit as
        // MF_SEPARATOR, and would be passed over.
        const bool popup = menu->GetSubMenu(static_cast<int>(i)) != nullptr;
        // A pop-up's state carries its item count in the high byte.
        const UINT state = menu->GetMenuState(i, MF_BYPOSITION) & (popup ? 0xFFu : ~0u);
        if (!(state & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)))
            return true;
    }
    return false;
}

}  // namespace

void CFrameWnd::UpdateMenuItems(CMenu* popup)
{
    if (!popup)
        return;
    CCmdUI state;
    state.m_pMenu = popup;
    state.m_nIndexMax = popup->GetMenuItemCount();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = popup->GetMenuItemID(static_cast<int>(state.m_nIndex));
        if (state.m_nID == 0)
            continue;  // separator
        if (state.m_nID == 0xFFFFFFFFu) {
            // A pop-up is enabled when any entry inside it is, whichever comes first.
            CMenu* sub = popup->GetSubMenu(static_cast<int>(state.m_nIndex));
            if (!sub)
                continue;
            // The inner menu must be updated first: AnyEntryEnabled reads the states this call
            // sets.
            UpdateMenuItems(sub);
            popup->EnableMenuItem(state.m_nIndex,
                                  MF_BYPOSITION | (AnyEntryEnabled(sub) ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
            continue;
        } else {
            state.m_pSubMenu = nullptr;
            // Ids from 0xF000 up are never disabled for want of a handler, whatever
            // m_bAutoMenuEnable says.
            state.DoUpdate(this, m_bAutoMenuEnable && state.m_nID < 0xF000);
        }
        // An update handler may have added or removed items (the recent-file list).
        const UINT count = popup->GetMenuItemCount();
        // Steps back so that no item is skipped. If the handler at index 3 of 8 removes its own
        // item, count is 7, the index drops to 2 and the loop's increment lands on 3, where the
        // next item now sits. Entries still carrying the id just handled are passed over. At index
        // 0 the unsigned value wraps, and the increment brings it back to 0.
        if (count < state.m_nIndexMax) {
            state.m_nIndex -= (state.m_nIndexMax - count);
            while (state.m_nIndex < count && popup->GetMenuItemID(static_cast<int>(state.m_nIndex)) == state.m_nID)
                ++state.m_nIndex;
        }
        state.m_nIndexMax = count;
    }
}

void CFrameWnd::OnInitMenuPopup(CMenu* popup, UINT, BOOL sysMenu)
{
    if (!sysMenu)
        UpdateMenuItems(popup);
}

void CFrameWnd::OnMenuSelect(UINT itemId, UINT flags, HMENU menu)
{
    // Flags 0xFFFF with a null menu mean the menu was closed. Separators and pop-ups leave the
    // text as it is; for a pop-up itemId is a position, not a command id.
    if (flags == 0xFFFF && !menu)
        SetMessageText(u"Ready");
    else if (!(flags & (MF_SEPARATOR | MF_POPUP)))
        SetMessageText(itemId);
}

LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam)
{
    // A string in lParam wins; only when it is null is wParam read as a string resource id.
    if (lParam)
        SetMessageText(reinterpret_cast<LPCTSTR>(lParam));
    else
        SetMessageText(static_cast<UINT>(wParam));
    return 0;
}

void CFrameWnd::SetMessageText(LPCTSTR text)
{
    // The text is kept even without a status bar, so GetMessageText still answers it.
    m_strMessage = text ? text : u"";
    if (CWnd* bar = GetMessageBar())
        bar->SetWindowText(m_strMessage.GetString());
}

void CFrameWnd::SetMessageText(UINT nID)
{
    SetMessageText(FirstField(VsLoadString(nID)).GetString());
}

CWnd* CFrameWnd::GetMessageBar()
{
    return GetDlgItem(AFX_IDW_STATUS_BAR);
}

CString CFrameWnd::NumberedTitle(const CString& docTitle) const
{
    // The default -1 means no number; with 2, "Report" becomes "Report:2".
    if (m_nWindow <= 0)
        return docTitle;
    CString number;
    number.Format(u":%d", m_nWindow);
    return docTitle + number;
}

void CFrameWnd::UpdateFrameTitleForDocument(LPCTSTR docName)
{
    CString title;
    if (docName && *docName) {
        const CString doc = NumberedTitle(docName);
        // For frame title "Editor" and document "Report:2", the prefix style gives "Report:2 -
        // Editor", otherwise "Editor - Report:2".
        title = (GetStyle() & FWS_PREFIXTITLE) ? doc + u" - " + m_strTitle : m_strTitle + u" - " + doc;
    } else {
        title = m_strTitle;
    }
    CString current;
    GetWindowText(current);
    // Setting the title only when it differs spares the window needless title changes.
    if (current != title)
        SetWindowText(title.GetString());
}

void CFrameWnd::OnUpdateFrameTitle(BOOL addToTitle)
{
    // Without FWS_ADDTOTITLE the window text is left entirely alone.
    if (!(GetStyle() & FWS_ADDTOTITLE))
        return;
    CDocument* doc = GetActiveDocument();
    if (addToTitle && doc)
        UpdateFrameTitleForDocument(doc->GetTitle().GetString());
    else
        UpdateFrameTitleForDocument(nullptr);
}
