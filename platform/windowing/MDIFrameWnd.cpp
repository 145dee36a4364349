// Multiple-document frames: the client window, activation order, maximised
// document windows and the routing through the active one.

#include "platform/windowing/MDIFrameWnd.h"

#include "platform/windowing/DocTemplate.h"
#include "platform/windowing/Document.h"
#include "platform/windowing/Input.h"
#include "platform/windowing/Menu.h"
#include "platform/windowing/Resources.h"
#include "platform/windowing/SystemMetrics.h"
#include "platform/windowing/View.h"
#include "platform/windowing/WinApp.h"
#include "platform/windowing/WindowApi.h"
#include "platform/windowing/WindowCore.h"

#include <algorithm>

// The client window of an MDI frame: it keeps a maximised document window filling it.
class VsMDIClient : public CWnd {
public:
    explicit VsMDIClient(CMDIFrameWnd* frame) : m_frame(frame) {}

protected:
    afx_msg void OnSize(UINT type, int cx, int cy)
    {
        CWnd::OnSize(type, cx, cy);
        // The first WM_SIZE can arrive while the window is still being created, before the frame
        // has stored m_client; FitMaximized returns at once in that case.
        m_frame->FitMaximized();
    }
    DECLARE_MESSAGE_MAP()

private:
    // Not owned: the frame owns this window through its m_client.
    CMDIFrameWnd* m_frame;
};

BEGIN_MESSAGE_MAP(VsMDIClient, CWnd)
    ON_WM_SIZE()
END_MESSAGE_MAP()

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CMDIFrameWnd::CMDIFrameWnd() = default;

CMDIFrameWnd::~CMDIFrameWnd() = default;

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT cs, CCreateContext*)
{
    return CreateClient(cs, nullptr);
}

// Both arguments are ignored. The client window takes the frame's whole client area.
BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCT, CMenu*)
{
    auto client = std::make_unique<VsMDIClient>(this);
    LPCTSTR className = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW),
                                            reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_APPWORKSPACE + 1)));
    CRect rect;
    GetClientRect(&rect);
    if (!client->Create(className, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, this, AFX_IDW_PANE_FIRST))
        return FALSE;
    // Stored only after creation has succeeded. On failure the local unique_ptr drops the object
    // and m_client stays null, which the other methods test for.
    m_hWndMDIClient = client->m_hWnd;
    m_client = std::move(client);
    return TRUE;
}

// GetMDIChildren returns a copy, so the loop is not disturbed when each DestroyWindow comes back
// through ChildDestroyed and takes its handle out of m_order.
void CMDIFrameWnd::OnDestroy()
{
    // The document windows go first, while the frame can still hear of them.
    for (CMDIChildWnd* child : GetMDIChildren())
        child->DestroyWindow();
    CFrameWnd::OnDestroy();
}

// Handles that no longer map to a CMDIChildWnd are skipped, so the result may be shorter than
// m_order.
std::vector<CMDIChildWnd*> CMDIFrameWnd::GetMDIChildren() const
{
    std::vector<CMDIChildWnd*> children;
    for (HWND hwnd : m_order) {
        if (auto* child = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandlePermanent(hwnd)))
            children.push_back(child);
    }
    return children;
}

// The active window is the first handle in m_order that still maps to a CMDIChildWnd. With none,
// the result is null and maximized is set to FALSE.
CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* maximized) const
{
    CMDIChildWnd* active = nullptr;
    for (HWND hwnd : m_order) {
        if ((active = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandlePermanent(hwnd))) != nullptr)
            break;
    }
    if (maximized)
        *maximized = active && (active->GetStyle() & WS_MAXIMIZE) ? TRUE : FALSE;
    return active;
}

// Moves a document window to the front of m_order: with A, B, C, activating C gives C, A, B. A
// window that is not in the order, or is already in front, changes nothing and sends no message.
void CMDIFrameWnd::MDIActivate(CWnd* wnd)
{
    auto* child = dynamic_cast<CMDIChildWnd*>(wnd);
    if (!child || std::find(m_order.begin(), m_order.end(), child->m_hWnd) == m_order.end())
        return;
    CMDIChildWnd* old = MDIGetActive();
    if (old == child)
        return;
    const bool keepMaximized = old && (old->GetStyle() & WS_MAXIMIZE);
    // The order changes before any message goes out, so handlers that call MDIGetActive already
    // see the new window.
    m_order.erase(std::remove(m_order.begin(), m_order.end(), child->m_hWnd), m_order.end());
    m_order.insert(m_order.begin(), child->m_hWnd);
    child->SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // A maximised window hands the maximised state on, as the window system's MDI does.
    if (keepMaximized) {
        // The old window is restored first, so that two windows are not marked maximised at once.
        MDIRestore(old);
        MDIMaximize(child);
    }
    // Both messages carry the same pair of handles, the old window first. A receiver compares
    // lParam with its own handle to learn whether it is being activated or deactivated.
    const HWND oldHwnd = old ? old->m_hWnd : nullptr;
    if (old)
        ::SendMessage(oldHwnd, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(oldHwnd), reinterpret_cast<LPARAM>(child->m_hWnd));
    if (IsWindow(child->m_hWnd))
        ::SendMessage(child->m_hWnd, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(oldHwnd), reinterpret_cast<LPARAM>(child->m_hWnd));
    OnUpdateFrameTitle(TRUE);
}

// The maximised state is the WS_MAXIMIZE style bit alone. A window that already has it is left as
// it is; otherwise its maximised rectangle would overwrite the place saved in m_restoreRect.
void CMDIFrameWnd::MDIMaximize(CWnd* wnd)
{
    auto* child = dynamic_cast<CMDIChildWnd*>(wnd);
    if (!child || !m_client || (child->GetStyle() & WS_MAXIMIZE))
        return;
    CRect rect;
    child->GetWindowRect(&rect);
    // MoveWindow takes a child's place in its parent's coordinates, so the screen rectangle is
    // converted before it is saved.
    m_client->ScreenToClient(&rect);
    child->m_restoreRect = rect;
    child->ModifyStyle(0, WS_MAXIMIZE);
    CRect client;
    m_client->GetClientRect(&client);
    child->MoveWindow(&client);
    // Tells the child that the new size comes from maximising, which the move alone does not say.
    child->SendMessage(WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(client.Width(), client.Height()));
    OnUpdateFrameTitle(TRUE);
}

// Undoes MDIMaximize: clears the style bit, moves the window back to m_restoreRect and reports its
// new client size. A window that is not maximised is left alone, as its m_restoreRect may be out
// of date.
void CMDIFrameWnd::MDIRestore(CWnd* wnd)
{
    auto* child = dynamic_cast<CMDIChildWnd*>(wnd);
    if (!child || !(child->GetStyle() & WS_MAXIMIZE))
        return;
    child->ModifyStyle(WS_MAXIMIZE, 0);
    child->MoveWindow(&child->m_restoreRect);
    CRect client;
    child->GetClientRect(&client);
    child->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
    OnUpdateFrameTitle(TRUE);
}

void CMDIFrameWnd::FitMaximized()
{
    if (!m_client)
        return;
    CRect client;
    m_client->GetClientRect(&client);
    // Only the window's place changes here; m_restoreRect keeps the earlier one for MDIRestore.
    for (CMDIChildWnd* child : GetMDIChildren()) {
        if (child->GetStyle() & WS_MAXIMIZE)
            child->MoveWindow(&client);
    }
}

// Three quarters of the client area, but at least 200 by 150, moved one step further for each
// window. With a client area of 1000 by 800 and a step of 24, the third call gives offset 48 and
// the rectangle 48, 48, 798, 648. The ninth starts again at 0. Closing windows does not lower the
// counter.
CRect CMDIFrameWnd::NextChildRect()
{
    CRect client(0, 0, 640, 480);
    if (m_client)
        m_client->GetClientRect(&client);
    const int width = std::max(200, client.Width() * 3 / 4);
    const int height = std::max(150, client.Height() * 3 / 4);
    const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    int offset = (m_cascade++ % 8) * step;
    return CRect(offset, offset, offset + width, offset + height);
}

void CMDIFrameWnd::ChildCreated(CMDIChildWnd* child)
{
    // Placed behind the active one until it is activated.
    m_order.push_back(child->m_hWnd);
}

// Called from the child's OnDestroy, while its handle and style can still be read. Both are looked
// at before the handle leaves m_order, so that MDIGetActive then finds the successor.
void CMDIFrameWnd::ChildDestroyed(CMDIChildWnd* child)
{
    const bool wasActive = !m_order.empty() && m_order.front() == child->m_hWnd;
    const bool wasMaximized = (child->GetStyle() & WS_MAXIMIZE) != 0;
    m_order.erase(std::remove(m_order.begin(), m_order.end(), child->m_hWnd), m_order.end());
    // Closing a window in the background changes neither the active window nor the title.
    if (!wasActive)
        return;
    if (CMDIChildWnd* next = MDIGetActive()) {
        // The successor takes over the maximised state; its present place becomes its own restore
        // place.
        if (wasMaximized)
            MDIMaximize(next);
        ::SendMessage(next->m_hWnd, WM_MDIACTIVATE, 0, reinterpret_cast<LPARAM>(next->m_hWnd));
    }
    // Also runs when the last document window has gone, to take its title out of the frame's
    // caption.
    OnUpdateFrameTitle(TRUE);
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame()
{
    CMDIChildWnd* active = MDIGetActive();
    return active ? static_cast<CFrameWnd*>(active) : this;
}

// The active document window has the first chance at a command; the frame's own routing runs only
// if it was not handled there.
BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    CMDIChildWnd* active = MDIGetActive();
    if (active && active->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL addToTitle)
{
    if (!(GetStyle() & FWS_ADDTOTITLE) || !m_hWnd)
        return;
    BOOL maximized = FALSE;
    CMDIChildWnd* active = MDIGetActive(&maximized);
    CString childTitle;
    if (active)
        active->GetWindowText(childTitle);
    // With m_strTitle "Editor" and a maximised window "Report" the caption becomes "Editor -
    // [Report]". A maximised window with an empty title takes the next branch, without brackets.
    if (addToTitle && active && maximized && !childTitle.IsEmpty()) {
        // The window system's MDI shows a maximised document's title in brackets.
        CString title = m_strTitle + u" - [" + childTitle + u"]";
        SetWindowText(title.GetString());
    } else if (addToTitle && active) {
        UpdateFrameTitleForDocument(childTitle.GetString());
    } else {
        UpdateFrameTitleForDocument(nullptr);
    }
}

// CMDIChildWnd ---------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
    ON_WM_MDIACTIVATE()
    ON_WM_MOUSEACTIVATE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CMDIChildWnd::CMDIChildWnd() = default;

// Two steps up: a document window's parent is the client window, whose parent is the frame. Null
// when either step fails.
CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const
{
    CWnd* client = GetParent();
    return client ? dynamic_cast<CMDIFrameWnd*>(client->GetParent()) : nullptr;
}

BOOL CMDIChildWnd::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CMDIFrameWnd* parent,
                          CCreateContext* context)
{
    if (!parent)
        parent = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    if (!parent || !parent->m_client)
        return FALSE;
    m_strTitle = windowName ? windowName : u"";
    // CW_USEDEFAULT in left alone selects the cascade place; the other sides are then ignored.
    CRect place = rect.left == CW_USEDEFAULT ? parent->NextChildRect() : CRect(rect);
    // Made hidden: ActivateFrame shows it once its view is ready.
    const DWORD childStyle = (style | WS_CHILD | WS_CLIPSIBLINGS) & ~(WS_POPUP | WS_VISIBLE | WS_MAXIMIZE);
    // WS_MAXIMIZE is held back as well, because MDIMaximize sets it itself and would do nothing
    // for a window that already had it.
    if (!CreateEx(0, className, m_strTitle.GetString(), childStyle, place.left, place.top, place.Width(),
                  place.Height(), parent->m_hWndMDIClient, nullptr, context))
        return FALSE;
    // Must come before ActivateFrame: MDIActivate ignores a window that is not in m_order.
    parent->ChildCreated(this);
    // Tests the style the caller asked for, as childStyle has lost WS_VISIBLE.
    if (style & WS_VISIBLE)
        ActivateFrame(-1);
    return TRUE;
}

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD style, CWnd* parent, CCreateContext* context)
{
    VsEnsureToolkit();
    m_nIDHelp = nIDResource;
    const CString text = VsLoadString(nIDResource);
    // Only the part before the first line break is the title: "Report\nText" gives "Report".
    const int end = text.Find(u'\n');
    m_strTitle = end < 0 ? text : text.Left(end);
    HICON icon = ::LoadIcon(nullptr, MAKEINTRESOURCE(nIDResource));
    LPCTSTR className = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                            reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1)), icon);
    // A parent that is no CMDIFrameWnd becomes null here, and Create then tries the main window.
    if (!Create(className, m_strTitle.GetString(), style, rectDefault, dynamic_cast<CMDIFrameWnd*>(parent), context))
        return FALSE;
    m_hMenuShared = ::LoadMenu(nullptr, MAKEINTRESOURCE(nIDResource));
    m_bOwnsMenu = m_hMenuShared != nullptr;
    m_hMenuDefault = m_hMenuShared;
    LoadAccelTable(MAKEINTRESOURCE(nIDResource));
    // Without accelerators of its own the window uses those of the document template.
    if (!m_hAccelTable && context && context->m_pNewDocTemplate)
        m_hAccelTable = context->m_pNewDocTemplate->m_hAccelTable;
    // With a context, this method sends no initial update to the views.
    if (!context)
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE);
    return TRUE;
}

void CMDIChildWnd::MDIActivate()
{
    if (CMDIFrameWnd* frame = GetMDIFrame())
        frame->MDIActivate(this);
}

void CMDIChildWnd::MDIMaximize()
{
    if (CMDIFrameWnd* frame = GetMDIFrame())
        frame->MDIMaximize(this);
}

void CMDIChildWnd::MDIRestore()
{
    if (CMDIFrameWnd* frame = GetMDIFrame())
        frame->MDIRestore(this);
}

// A command of -1 shows a hidden window and leaves the state of a visible one as it is, and
// SW_RESTORE undoes maximising. Apart from the two maximising commands, other values are carried
// out as a plain SW_SHOW.
void CMDIChildWnd::ActivateFrame(int nCmdShow)
{
    CMDIFrameWnd* frame = GetMDIFrame();
    const bool visible = IsWindowVisible() != FALSE;
    if (nCmdShow == -1 && !visible)
        nCmdShow = SW_SHOWNORMAL;
    if (nCmdShow == SW_SHOWMAXIMIZED || nCmdShow == SW_MAXIMIZE) {
        ShowWindow(SW_SHOW);
        MDIActivate();
        MDIMaximize();
        return;
    }
    if (nCmdShow == SW_RESTORE)
        MDIRestore();
    if (nCmdShow != -1 && nCmdShow != SW_RESTORE)
        ShowWindow(SW_SHOW);
    else if (!visible)
        ShowWindow(SW_SHOW);
    MDIActivate();
    // MDIActivate returns early for a window already in front, so the title is refreshed here in
    // either case.
    if (frame)
        frame->OnUpdateFrameTitle(TRUE);
}

// The view receives itself as both the activated and the deactivated view; the windows named in
// the message are not used.
void CMDIChildWnd::OnMDIActivate(BOOL activate, CWnd*, CWnd*)
{
    CView* view = GetActiveView();
    if (view && IsWindow(view->m_hWnd)) {
        view->OnActivateView(activate, view, view);
    }
    if (activate) {
        if (CMDIFrameWnd* frame = GetMDIFrame())
            frame->OnUpdateFrameTitle(TRUE);
    }
}

// The base class decides what becomes of the click, and its answer is returned unchanged;
// activation is added to it.
int CMDIChildWnd::OnMouseActivate(CWnd* topLevel, UINT hitTest, UINT message)
{
    const int result = CFrameWnd::OnMouseActivate(topLevel, hitTest, message);
    MDIActivate();
    return result;
}

void CMDIChildWnd::OnDestroy()
{
    // The frame is told before the base class handles the message, while the parent chain that
    // GetMDIFrame follows still stands.
    if (CMDIFrameWnd* frame = GetMDIFrame())
        frame->ChildDestroyed(this);
    CFrameWnd::OnDestroy();
}

BOOL CMDIChildWnd::PreTranslateMessage(MSG* msg)
{
    // A document window's accelerators are translated for the main window,
    // which holds the menu and routes the command back through the active window.
    CMDIFrameWnd* frame = GetMDIFrame();
    // Accelerators are tried only when CWnd has not already consumed the message.
    return CWnd::PreTranslateMessage(msg) || TranslateFrameAccelerators(msg, frame ? frame->m_hWnd : nullptr);
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL addToTitle)
{
    CDocument* doc = GetActiveDocument();
    if (addToTitle && doc && (GetStyle() & FWS_ADDTOTITLE)) {
        const CString title = NumberedTitle(doc->GetTitle());
        CString current;
        GetWindowText(current);
        // The text is set only when it differs, and before the frame's update, because the frame
        // reads this window's text to build its own caption.
        if (current != title)
            SetWindowText(title.GetString());
    }
    if (CMDIFrameWnd* frame = GetMDIFrame())
        frame->OnUpdateFrameTitle(TRUE);
}
