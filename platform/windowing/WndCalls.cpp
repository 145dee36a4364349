// CWnd's calls over the window system's: styles, placement, painting, text,
// focus, relations, dialog items, timers and scroll bars.

#include "platform/windowing/Wnd.h"

#include "platform/windowing/MessageBox.h"
#include "platform/windowing/WinApp.h"
#include "platform/windowing/WindowApi.h"

#include <QGuiApplication>
#include <QScreen>

// Styles, state and placement --------------------------------------------------------

DWORD CWnd::GetStyle() const
{
    return static_cast<DWORD>(::GetWindowLongPtr(m_hWnd, GWL_STYLE));
}

DWORD CWnd::GetExStyle() const
{
    return static_cast<DWORD>(::GetWindowLongPtr(m_hWnd, GWL_EXSTYLE));
}

// Clears the remove bits, sets the add bits and stores the result only when it differs. FALSE
// therefore means that no bit changed, and in that case flags has no effect either.
BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags)
{
    const DWORD style = GetStyle();
    // Removal comes first, so a bit named in both masks ends up set. With style 0x5, remove 0x4
    // and add 0x6 the result is (0x5 & ~0x4) | 0x6 = 0x7.
    const DWORD changed = (style & ~remove) | add;
    if (style == changed)
        return FALSE;
    ::SetWindowLongPtr(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(changed));
    // A non-zero flags asks for a SetWindowPos call that moves, sizes, reorders and activates
    // nothing; SWP_FRAMECHANGED, for example, makes the frame follow the new style. With 0 the new
    // bits are stored and no such call is made.
    if (flags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return TRUE;
}

// Works as ModifyStyle does, on the WS_EX_ bits: removal before addition, FALSE when nothing
// changes, and a SetWindowPos call only for non-zero flags.
BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags)
{
    const DWORD style = GetExStyle();
    const DWORD changed = (style & ~remove) | add;
    if (style == changed)
        return FALSE;
    ::SetWindowLongPtr(m_hWnd, GWL_EXSTYLE, static_cast<LONG_PTR>(changed));
    if (flags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return TRUE;
}

int CWnd::GetDlgCtrlID() const
{
    return ::GetDlgCtrlID(m_hWnd);
}

int CWnd::SetDlgCtrlID(int nID)
{
    return static_cast<int>(::SetWindowLongPtr(m_hWnd, GWL_ID, nID));
}

BOOL CWnd::ShowWindow(int command)
{
    return ::ShowWindow(m_hWnd, command);
}

BOOL CWnd::IsWindowVisible() const
{
    return ::IsWindowVisible(m_hWnd);
}

BOOL CWnd::EnableWindow(BOOL enable)
{
    return ::EnableWindow(m_hWnd, enable);
}

BOOL CWnd::IsWindowEnabled() const
{
    return ::IsWindowEnabled(m_hWnd);
}

BOOL CWnd::IsIconic() const
{
    return ::IsIconic(m_hWnd);
}

BOOL CWnd::IsZoomed() const
{
    return ::IsZoomed(m_hWnd);
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint)
{
    ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}

void CWnd::MoveWindow(LPCRECT rect, BOOL repaint)
{
    ::MoveWindow(m_hWnd, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

// The placeholders work here because only their m_hWnd is read and passed on. A null insertAfter
// means the top of the z-order, not "leave the order alone"; for that the caller passes
// SWP_NOZORDER.
BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    return ::SetWindowPos(m_hWnd, insertAfter ? insertAfter->m_hWnd : HWND_TOP, x, y, cx, cy, flags);
}

void CWnd::GetWindowRect(LPRECT rect) const
{
    ::GetWindowRect(m_hWnd, rect);
}

void CWnd::GetClientRect(LPRECT rect) const
{
    ::GetClientRect(m_hWnd, rect);
}

void CWnd::ClientToScreen(LPPOINT point) const
{
    ::ClientToScreen(m_hWnd, point);
}

// A RECT is laid out as two points, left/top and right/bottom, so each corner is converted in
// place as a POINT. The caller's rectangle is overwritten.
void CWnd::ClientToScreen(LPRECT rect) const
{
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&rect->left));
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&rect->right));
}

void CWnd::ScreenToClient(LPPOINT point) const
{
    ::ScreenToClient(m_hWnd, point);
}

void CWnd::ScreenToClient(LPRECT rect) const
{
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&rect->left));
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&rect->right));
}

// A null target stands for the screen, so the points come out in screen coordinates.
void CWnd::MapWindowPoints(CWnd* to, LPPOINT points, UINT count) const
{
    ::MapWindowPoints(m_hWnd, to ? to->m_hWnd : nullptr, points, count);
}

// The rectangle goes through as an array of two points, hence the count of 2.
void CWnd::MapWindowPoints(CWnd* to, LPRECT rect) const
{
    ::MapWindowPoints(m_hWnd, to ? to->m_hWnd : nullptr, reinterpret_cast<LPPOINT>(rect), 2);
}

// Centres a child in a client area, and any other window over its owner or, failing that, on the
// primary screen. Only the position changes; size, z-order and activation stay as they are.
void CWnd::CenterWindow(CWnd* alternateOwner)
{
    CRect area;
    // An explicit alternateOwner wins. Otherwise a child takes its parent and any other window its
    // owner, which may be null.
    CWnd* center = alternateOwner ? alternateOwner : ((GetStyle() & WS_CHILD) ? GetParent() : GetOwner());
    if (GetStyle() & WS_CHILD) {
        // A child has no screen to fall back on, so without a window to centre in it stays where
        // it is.
        if (!center)
            return;
        // A child's position counts from its parent's client area, so the client rectangle is used
        // here and not the screen rectangle of the other branches.
        center->GetClientRect(&area);
    } else if (center && center->IsWindowVisible() && !center->IsIconic()) {
        // Reached only for a visible owner that is not minimised; a hidden or iconic one gives no
        // useful place, and the screen is used instead.
        center->GetWindowRect(&area);
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->availableGeometry();
        // The far edges are computed from the width and height because QRect::right() is left +
        // width - 1, while a RECT's right edge lies one past the last pixel. A screen at 0 with
        // width 1920 gives right = 1920, not 1919.
        area = CRect(s.left(), s.top(), s.left() + s.width(), s.top() + s.height());
    }
    CRect self;
    GetWindowRect(&self);
    // Half the spare width goes to the left: with area.left 100, area width 800 and a window 300
    // wide, x = 100 + 500 / 2 = 350. A window wider than the area gets a negative share and sticks
    // out on both sides: at width 1000, x = 100 - 100 = 0.
    const int x = area.left + (area.Width() - self.Width()) / 2;
    const int y = area.top + (area.Height() - self.Height()) / 2;
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

CWnd* CWnd::WindowFromPoint(POINT point)
{
    return FromHandle(::WindowFromPoint(point));
}

CWnd* CWnd::ChildWindowFromPoint(POINT point) const
{
    return FromHandle(::ChildWindowFromPoint(m_hWnd, point));
}

// Painting and text --------------------------------------------------------------

void CWnd::Invalidate(BOOL erase)
{
    ::InvalidateRect(m_hWnd, nullptr, erase);
}

void CWnd::InvalidateRect(LPCRECT rect, BOOL erase)
{
    ::InvalidateRect(m_hWnd, rect, erase);
}

void CWnd::ValidateRect(LPCRECT rect)
{
    ::ValidateRect(m_hWnd, rect);
}

void CWnd::UpdateWindow()
{
    ::UpdateWindow(m_hWnd);
}

BOOL CWnd::RedrawWindow(LPCRECT rect, CRgn*, UINT flags)
{
    return ::RedrawWindow(m_hWnd, rect, nullptr, flags);
}

BOOL CWnd::GetUpdateRect(LPRECT rect, BOOL erase)
{
    return ::GetUpdateRect(m_hWnd, rect, erase);
}

int CWnd::SetWindowRgn(HRGN region, BOOL redraw)
{
    return ::SetWindowRgn(m_hWnd, region, redraw);
}

void CWnd::SetWindowText(LPCTSTR text)
{
    ::SetWindowText(m_hWnd, text);
}

int CWnd::GetWindowText(LPTSTR buffer, int maxCount) const
{
    return ::GetWindowText(m_hWnd, buffer, maxCount);
}

// The CString takes the text as returned, so the caller needs no buffer and no maxCount, unlike
// the overload above.
void CWnd::GetWindowText(CString& text) const
{
    text = VsGetWindowText(m_hWnd);
}

int CWnd::GetWindowTextLength() const
{
    return ::GetWindowTextLength(m_hWnd);
}

// Focus and relations --------------------------------------------------------------

CWnd* CWnd::SetFocus()
{
    return FromHandle(::SetFocus(m_hWnd));
}

CWnd* CWnd::GetFocus()
{
    return FromHandle(::GetFocus());
}

CWnd* CWnd::SetCapture()
{
    return FromHandle(::SetCapture(m_hWnd));
}

CWnd* CWnd::GetCapture()
{
    return FromHandle(::GetCapture());
}

CWnd* CWnd::SetActiveWindow()
{
    return FromHandle(::SetActiveWindow(m_hWnd));
}

CWnd* CWnd::GetActiveWindow()
{
    return FromHandle(::GetActiveWindow());
}

CWnd* CWnd::GetDesktopWindow()
{
    // One object serves every call, made on the first one. Its m_hWnd is null, so a method called
    // on it passes a null handle; it is the non-null pointer that tells it apart from "no parent
    // given".
    static CWnd desktop;
    return &desktop;
}

BOOL CWnd::SetForegroundWindow()
{
    return ::SetForegroundWindow(m_hWnd);
}

CWnd* CWnd::GetParent() const
{
    return FromHandle(::GetParent(m_hWnd));
}

// A null newParent is passed on as a null handle, which makes the window a top-level one. The
// result is the object of the previous parent.
CWnd* CWnd::SetParent(CWnd* newParent)
{
    return FromHandle(::SetParent(m_hWnd, newParent ? newParent->m_hWnd : nullptr));
}

// Only windows without WS_CHILD have an owner of their own; for a child the parent answers
// instead.
CWnd* CWnd::GetOwner() const
{
    if (!(GetStyle() & WS_CHILD))
        return FromHandle(::GetWindow(m_hWnd, GW_OWNER));
    return GetParent();
}

void CWnd::SetOwner(CWnd* owner)
{
    ::SetWindowLongPtr(m_hWnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner ? owner->m_hWnd : nullptr));
}

// GA_ROOT climbs the chain of parents and not of owners, so an owned dialog yields itself and not
// the window that owns it.
CWnd* CWnd::GetTopLevelParent() const
{
    return FromHandle(::GetAncestor(m_hWnd, GA_ROOT));
}

CWnd* CWnd::GetDlgItem(int nID) const
{
    return FromHandle(::GetDlgItem(m_hWnd, nID));
}

CWnd* CWnd::GetWindow(UINT command) const
{
    return FromHandle(::GetWindow(m_hWnd, command));
}

BOOL CWnd::IsChild(const CWnd* wnd) const
{
    return wnd ? ::IsChild(m_hWnd, wnd->m_hWnd) : FALSE;
}

CWnd* CWnd::GetNextDlgTabItem(CWnd* control, BOOL previous) const
{
    return FromHandle(::GetNextDlgTabItem(m_hWnd, control ? control->m_hWnd : nullptr, previous));
}

CWnd* CWnd::GetNextDlgGroupItem(CWnd* control, BOOL previous) const
{
    return FromHandle(::GetNextDlgGroupItem(m_hWnd, control ? control->m_hWnd : nullptr, previous));
}

// Dialog items, timers, scroll bars ----------------------------------------------------

void CWnd::SetDlgItemText(int nID, LPCTSTR text)
{
    ::SetDlgItemText(m_hWnd, nID, text);
}

int CWnd::GetDlgItemText(int nID, CString& text) const
{
    text = VsGetWindowText(::GetDlgItem(m_hWnd, nID));
    return text.GetLength();
}

void CWnd::SetDlgItemInt(int nID, UINT value, BOOL isSigned)
{
    ::SetDlgItemInt(m_hWnd, nID, value, isSigned);
}

// A result of 0 may be a real value or a failed conversion; only translated tells them apart, so
// pass it when that matters.
UINT CWnd::GetDlgItemInt(int nID, BOOL* translated, BOOL isSigned) const
{
    return ::GetDlgItemInt(m_hWnd, nID, translated, isSigned);
}

void CWnd::CheckDlgButton(int nID, UINT check)
{
    ::CheckDlgButton(m_hWnd, nID, check);
}

UINT CWnd::IsDlgButtonChecked(int nID) const
{
    return ::IsDlgButtonChecked(m_hWnd, nID);
}

void CWnd::CheckRadioButton(int firstID, int lastID, int checkID)
{
    ::CheckRadioButton(m_hWnd, firstID, lastID, checkID);
}

// Tries the ids in ascending order, both ends included, and returns the first checked one, so the
// group's ids must be consecutive. For 100 to 102 with 101 checked, 100 answers 0 and 101 is
// returned. 0 means that none is checked or the range is empty.
int CWnd::GetCheckedRadioButton(int firstID, int lastID) const
{
    for (int id = firstID; id <= lastID; ++id) {
        if (::IsDlgButtonChecked(m_hWnd, id))
            return id;
    }
    return 0;
}

// With a null proc the timer arrives as WM_TIMER and so at OnTimer; with a proc the callback is
// called instead.
UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT elapse, TIMERPROC proc)
{
    return ::SetTimer(m_hWnd, nIDEvent, elapse, proc);
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent)
{
    return ::KillTimer(m_hWnd, nIDEvent);
}

BOOL CWnd::SetScrollInfo(int bar, LPSCROLLINFO info, BOOL redraw)
{
    ::SetScrollInfo(m_hWnd, bar, info, redraw);
    // The system call returns the thumb position, where 0 is an ordinary value, so success is
    // judged by whether the window exists.
    return IsWindow(m_hWnd);
}

BOOL CWnd::GetScrollInfo(int bar, LPSCROLLINFO info, UINT mask) const
{
    if (!info)
        return FALSE;
    // The mask argument replaces whatever fMask the caller had set; the other fields, cbSize among
    // them, go in as the caller left them.
    info->fMask = mask;
    return ::GetScrollInfo(m_hWnd, bar, info);
}

int CWnd::SetScrollPos(int bar, int pos, BOOL redraw)
{
    return ::SetScrollPos(m_hWnd, bar, pos, redraw);
}

int CWnd::GetScrollPos(int bar) const
{
    return ::GetScrollPos(m_hWnd, bar);
}

void CWnd::SetScrollRange(int bar, int minPos, int maxPos, BOOL redraw)
{
    ::SetScrollRange(m_hWnd, bar, minPos, maxPos, redraw);
}

void CWnd::GetScrollRange(int bar, int* minPos, int* maxPos) const
{
    ::GetScrollRange(m_hWnd, bar, minPos, maxPos);
}

void CWnd::ShowScrollBar(UINT bar, BOOL show)
{
    ::ShowScrollBar(m_hWnd, static_cast<int>(bar), show);
}

// The largest position the thumb can reach, which is below the range's maximum when the bar has a
// page size.
int CWnd::GetScrollLimit(int bar) const
{
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
    ::GetScrollInfo(m_hWnd, bar, &info);
    // The last page must end at nMax: range 0 to 99 with page 10 gives 99 - 10 + 1 = 90. A page
    // larger than the range would go below the minimum, so with page 200 the result is held at
    // nMin, 0. Without a page the thumb reaches nMax itself.
    return info.nPage > 0 ? std::max(info.nMin, info.nMax - static_cast<int>(info.nPage) + 1) : info.nMax;
}

int CWnd::MessageBox(LPCTSTR text, LPCTSTR caption, UINT type)
{
    // A null caption shows the application's name.
    return ::MessageBox(m_hWnd, text, caption ? caption : AfxGetAppName(), type);
}

