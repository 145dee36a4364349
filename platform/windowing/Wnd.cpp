// CWnd: the object of a window, its creation and its window procedure.

#include "platform/windowing/Wnd.h"

#include "platform/windowing/CmdUI.h"
#include "platform/windowing/WindowApi.h"
#include "platform/windowing/WindowCore.h"

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

const CWnd CWnd::wndTop(HWND_TOP);
// These objects carry a stacking place in m_hWnd instead of a window; IsPlaceholder keeps the
// destructor from treating it as one.
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

namespace {

// Read as a signed number, the four special handles form one run from -2 (HWND_NOTOPMOST) to 1
// (HWND_BOTTOM). Null falls inside it too.
bool IsPlaceholder(HWND hwnd)
{
    const auto v = reinterpret_cast<intptr_t>(hwnd);
    return v >= -2 && v <= 1;
}

// The control a parent's message is about, for reflection.
HWND ControlOfMessage(HWND parent, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_DRAWITEM: {
        auto* dis = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam);
        // An owner-drawn menu item has no control window to reflect to, so the message stays with
        // the parent.
        return dis && dis->CtlType != ODT_MENU ? dis->hwndItem : nullptr;
    }
    case WM_MEASUREITEM: {
        auto* mis = reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam);
        // The measure record carries an ID but no handle, so the control is looked up among the
        // parent's children.
        return mis && mis->CtlType != ODT_MENU ? ::GetDlgItem(parent, static_cast<int>(mis->CtlID)) : nullptr;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
        // Null when the scroll bar is the window's own; the message then goes to the window's own
        // map.
        return reinterpret_cast<HWND>(lParam);
    default:
        // Relies on the WM_CTLCOLOR messages being numbered without gaps between these two.
        if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC)
            return reinterpret_cast<HWND>(lParam);
        (void)wParam;
        return nullptr;
    }
}

// FALSE when the control has no object or its object declines, which leaves the message to the
// parent.
BOOL Reflect(HWND control, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    CWnd* wnd = CWnd::FromHandle(control);
    return wnd ? wnd->OnChildNotify(message, wParam, lParam, result) : FALSE;
}

}  // namespace

CWnd* VsWndFromHandle(HWND hwnd)
{
    return CWnd::FromHandle(hwnd);
}

CWnd::CWnd() = default;

CWnd::CWnd(HWND placeholder) : m_hWnd(placeholder) {}

CWnd::~CWnd()
{
    if (!m_hWnd || IsPlaceholder(m_hWnd))
        return;
    const HWND hwnd = m_hWnd;
    // The window is destroyed on its own thread, and only if it still points to this object.
    // Overrides of derived classes are out of reach by now, so a class that needs them during
    // destruction must destroy its window earlier.
    VsOnWindowThread(hwnd, [this, hwnd](VsWindow& w) {
        if (w.wnd == this)
            ::DestroyWindow(hwnd);
    });
    // A window of a thread that has gone keeps no pointer to this object.
    if (VsWindow* w = VsFindAnyWindow(hwnd)) {
        if (w->wnd == this)
            w->wnd = nullptr;
    }
}

CWnd* CWnd::FromHandle(HWND hwnd)
{
    VsWindow* w = VsFindAnyWindow(hwnd);
    return w ? w->wnd : nullptr;
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd)
{
    VsWindow* w = VsFindAnyWindow(hwnd);
    return w && w->wnd != w->ownedObject ? w->wnd : nullptr;
}

BOOL CWnd::Attach(HWND hwnd)
{
    VsWindow* w = VsFindWindow(hwnd);
    // An object that already holds another window must be detached first.
    if (!w || (m_hWnd && m_hWnd != hwnd))
        return FALSE;
    if (w->wnd == this)
        return TRUE;
    if (CWnd* previous = w->wnd) {
        // Clearing the handle comes before the delete: w->wnd still points to the previous object,
        // so its destructor would otherwise destroy the window being attached.
        previous->m_hWnd = nullptr;
        if (previous == w->ownedObject) {
            w->ownedObject = nullptr;
            delete previous;
        }
    }
    w->wnd = this;
    m_hWnd = hwnd;
    return TRUE;
}

HWND CWnd::Detach()
{
    const HWND hwnd = m_hWnd;
    VsWindow* w = VsFindWindow(hwnd);
    if (w && w->wnd == this) {
        // The window keeps an object of its class for FromHandle and its messages.
        CWnd* stand = w->cls->NewObject();
        stand->m_hWnd = hwnd;
        w->ownedObject = stand;
        w->wnd = stand;
    }
    m_hWnd = nullptr;
    return hwnd;
}

BOOL CWnd::SubclassWindow(HWND hwnd)
{
    if (!Attach(hwnd))
        return FALSE;
    // Runs after Attach, so an override can already use m_hWnd.
    PreSubclassWindow();
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* parent)
{
    const HWND control = parent ? ::GetDlgItem(parent->m_hWnd, static_cast<int>(nID)) : nullptr;
    return control ? SubclassWindow(control) : FALSE;
}

BOOL CWnd::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT nID,
                  void*)
{
    return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, nID);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU nIDorMenu, LPVOID param)
{
    if (m_hWnd)
        return FALSE;
    // The record lists height before width and y before x, the reverse of the parameters.
    CREATESTRUCT cs{param, nullptr, nIDorMenu, parent, height, width, y, x, static_cast<LONG>(style), windowName,
                    className, exStyle};
    // PreCreateWindow gets the record by reference, so its changes reach VsCreateWindow. On
    // refusal PostNcDestroy still runs, and since an override may delete the object there, nothing
    // after it may touch a member.
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    return VsCreateWindow(this, cs) != nullptr;
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT nID, LPVOID param)
{
    // Edges become a size: left 10 and right 110 give a width of 100. The control ID travels in
    // the menu parameter.
    return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), param);
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    const HWND hwnd = m_hWnd;
    // The handle is captured by value and not through this, because the object may delete itself
    // in PostNcDestroy while the window goes down.
    return VsOnWindowThread(hwnd, [hwnd](VsWindow&) { return ::DestroyWindow(hwnd); });
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT&)
{
    return TRUE;
}

void CWnd::PreSubclassWindow() {}

void CWnd::PostNcDestroy() {}

// Messages -----------------------------------------------------------------------

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendDlgItemMessage(m_hWnd, nID, message, wParam, lParam);
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep) const
{
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        ::SendMessage(child, message, wParam, lParam);
        if (deep) {
            // The descent goes through the child's object, so children below a window without one
            // are not reached.
            if (CWnd* wnd = FromHandle(child))
                wnd->SendMessageToDescendants(message, wParam, lParam, TRUE);
        }
    }
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

BOOL CWnd::WalkPreTranslateTree(HWND stop, MSG* msg)
{
    // Starts at the window the message is for and climbs through its parents; stop itself still
    // gets its turn. A null stop lets the walk run until there is no parent left.
    for (HWND hwnd = msg->hwnd; hwnd; hwnd = ::GetParent(hwnd)) {
        CWnd* wnd = FromHandlePermanent(hwnd);
        if (wnd && wnd->PreTranslateMessage(msg))
            return TRUE;
        if (hwnd == stop)
            break;
    }
    return FALSE;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // Default handling runs only when OnWndMsg reports the message as not handled, and its result
    // then replaces the 0.
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    // The desktop tells top-level windows of a new palette; the framework
    // passes it on to their children, which may keep colours of their own.
    if (message == WM_SYSCOLORCHANGE && m_hWnd && !(GetStyle() & WS_CHILD))
        SendMessageToDescendants(WM_SYSCOLORCHANGE, wParam, lParam, TRUE);
    return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

// Commands and notifications take their own routes; for other messages the control concerned is
// asked first, then this object's message map. FALSE sends the message on to DefWindowProc.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    LRESULT r = 0;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *result = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        // OnNotify reads the header without a check of its own, so a null one must stop here.
        if (!header || !header->hwndFrom || !OnNotify(wParam, lParam, &r))
            return FALSE;
        *result = r;
        return TRUE;
    }
    if (HWND control = ControlOfMessage(m_hWnd, message, wParam, lParam)) {
        if (Reflect(control, message, wParam, lParam, &r)) {
            *result = r;
            return TRUE;
        }
    }
    const bool ctlColor = message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
    // The colour messages share one map entry under WM_CTLCOLOR; the call record keeps the
    // original number, so the kind of control is not lost.
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(ctlColor ? WM_CTLCOLOR : message, 0, 0);
    if (!entry)
        return FALSE;
    VsMsgCall call{message, wParam, lParam, 0, nullptr, 0};
    // Having an entry is enough to count as handled; the value pfn returns is not looked at here.
    entry->pfn(this, call);
    *result = call.result;
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // With a control in lParam, a wParam of 0x00010064 means ID 100 and notification code 1.
    const UINT nID = LOWORD(wParam);
    const HWND control = reinterpret_cast<HWND>(lParam);
    int nCode = HIWORD(wParam);
    if (!control) {
        if (nID == 0)
            return FALSE;
        // A menu or accelerator command that became disabled since its item was shown does not run.
        CTestCmdUI state;
        state.m_nID = nID;
        // Asks the command's update handler for its state before running it. A disabled command
        // returns TRUE, so it counts as handled and goes no further.
        OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &state, nullptr);
        if (!state.m_bEnabled)
            return TRUE;
        nCode = CN_COMMAND;
    } else {
        // What the controls raise while UpdateData fills them is not the user's doing.
        if (VsNotificationLockout() == m_hWnd)
            return TRUE;
        LRESULT r = 0;
        // Reflection comes before the test for ID 0, so a control without an ID can still handle
        // its own notifications.
        if (Reflect(control, WM_COMMAND, wParam, lParam, &r))
            return TRUE;
        if (nID == 0)
            return FALSE;
    }
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    const HWND control = header->hwndFrom;
    if (Reflect(control, WM_NOTIFY, 0, lParam, result))
        return TRUE;
    // Cut to 16 bits to match the IDs that WM_COMMAND carries: an ID of -1 becomes 65535.
    const UINT nID = static_cast<UINT>(static_cast<WORD>(::GetDlgCtrlID(control)));
    AFX_NOTIFY notify{result, header};
    // Packs the low word of the code with WM_NOTIFY above it: code -2 becomes 0x004EFFFE. The high
    // word tells a notification from a command with the same code.
    return OnCmdMsg(nID, static_cast<int>(MAKELONG(header->code, WM_NOTIFY)), &notify, nullptr);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    return ReflectChildNotify(message, wParam, lParam, result);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    LRESULT local = 0;
    if (!result)
        result = &local;
    if (message == WM_COMMAND) {
        // WM_REFLECT_BASE keeps entries for a control's own reflected messages apart from those
        // for messages it receives as a parent.
        const AFX_MSGMAP_ENTRY* e = FindMessageEntry(WM_REFLECT_BASE + WM_COMMAND, HIWORD(wParam), 0);
        if (!e)
            return FALSE;
        VsMsgCall call{message, wParam, lParam, 0, nullptr, 0};
        // Here the handler's return value decides: FALSE lets the parent handle the command as
        // well.
        return e->pfn(this, call);
    }
    if (message == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        const AFX_MSGMAP_ENTRY* e = FindMessageEntry(WM_REFLECT_BASE + WM_NOTIFY, LOWORD(header->code), 0);
        if (!e)
            return FALSE;
        AFX_NOTIFY notify{result, header};
        VsMsgCall call{message, wParam, lParam, 0, &notify, 0};
        // The handler writes its answer through notify.result; its return value says whether the
        // parent is passed over.
        return e->pfn(this, call);
    }
    const bool ctlColor = message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(WM_REFLECT_BASE + (ctlColor ? WM_CTLCOLOR : message), 0, 0);
    if (!e)
        return FALSE;
    VsMsgCall call{message, wParam, lParam, 0, nullptr, 0};
    e->pfn(this, call);
    *result = call.result;
    // A reflected colour handler that gives no brush leaves the colours to the parent.
    return ctlColor ? call.result != 0 : TRUE;
}

LRESULT CWnd::Default()
{
    // The arguments come from the current message, so a handler that changed its own parameters
    // does not alter what DefWindowProc sees.
    const MSG* msg = GetCurrentMessage();
    return DefWindowProc(msg->message, msg->wParam, msg->lParam);
}
