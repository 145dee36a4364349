// Control bars and the frame layout they take part in.

#include "platform/windowing/ControlBar.h"

#include "platform/gdi/DC.h"
#include "platform/windowing/FrameWnd.h"
#include "platform/windowing/SystemMetrics.h"

#include <algorithm>

// Passes one shrinking rectangle from child to child: a bar answers WM_SIZEPARENT by cutting its
// strip from it, so window order decides which bar lies outermost. The child named by leftOver
// gets the rest. In a client area of 800 by 600, a top bar of 30 and a bottom bar of 20 leave it y
// from 30 to 580.
void CWnd::RepositionBars(UINT first, UINT last, UINT leftOver, UINT flags, LPRECT rectParam, LPCRECT rectClient,
                          BOOL stretch)
{
    AFX_SIZEPARENTPARAMS layout{};
    layout.bStretch = stretch;
    if (rectClient)
        layout.rect = *rectClient;
    else
        GetClientRect(&layout.rect);
    // A non-null hDWP means "move"; the query leaves every window where it is.
    layout.hDWP = (flags & reposQuery) ? nullptr : &layout;
    for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
        const UINT id = static_cast<UINT>(child->GetDlgCtrlID());
        if (id >= first && id <= last && id != leftOver)
            child->SendMessage(WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
    }
    // With stretch the caller gets the rectangle the bars leave free; without it, the size the
    // bars take together, placed at 0, 0.
    if (flags & reposQuery) {
        if (rectParam) {
            if (stretch)
                *rectParam = layout.rect;
            else
                *rectParam = CRect(0, 0, layout.sizeTotal.cx, layout.sizeTotal.cy);
        }
        return;
    }
    if (leftOver == 0 || (flags & reposNoPosLeftOver))
        return;
    CRect rest(layout.rect);
    // Here rectParam holds four margins, not a rectangle: a right of 5 moves the right edge 5
    // inwards.
    if ((flags & reposExtra) && rectParam) {
        rest.left += rectParam->left;
        rest.top += rectParam->top;
        rest.right -= rectParam->right;
        rest.bottom -= rectParam->bottom;
    }
    if (CWnd* left = GetDlgItem(static_cast<int>(leftOver))) {
        CRect now;
        left->GetWindowRect(&now);
        ScreenToClient(&now);
        // An unchanged place is not set again, which spares the child a needless move.
        if (now != rest)
            left->MoveWindow(&rest);
    }
}

// CControlBar ------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
    ON_MESSAGE(WM_SIZEPARENT, &CControlBar::OnSizeParent)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CControlBar::OnIdleUpdateCmdUI)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CControlBar::CControlBar() = default;

CControlBar::~CControlBar()
{
    if (m_hWnd)
        DestroyWindow();
}

// 32767 stands for "as long as there is room": OnSizeParent cuts it to the space left, such as
// 800. The thickness is 0, so a bar that should take up room must override this.
CSize CControlBar::CalcFixedLayout(BOOL stretch, BOOL horz)
{
    return CSize(stretch && horz ? 32767 : 0, stretch && !horz ? 32767 : 0);
}

CSize CControlBar::CalcDynamicLayout(int, DWORD mode)
{
    return CalcFixedLayout((mode & LM_STRETCH) != 0, (mode & LM_HORZ) != 0);
}

void CControlBar::OnUpdateCmdUI(CFrameWnd*, BOOL) {}

void CControlBar::CalcInsideRect(CRect& rect, BOOL horz) const
{
    rect.left += m_cxLeftBorder;
    rect.top += m_cyTopBorder;
    rect.right -= m_cxRightBorder;
    rect.bottom -= m_cyBottomBorder;
    // The gripper lies at the leading end: with a left border of 6, a horizontal bar's content
    // starts at 14.
    if (m_dwStyle & CBRS_GRIPPER) {
        if (horz)
            rect.left += 8;
        else
            rect.top += 8;
    }
}

// Just stores the style and repaints. A changed alignment moves the bar when the next
// WM_SIZEPARENT arrives.
void CControlBar::SetBarStyle(DWORD style)
{
    if (m_dwStyle == style)
        return;
    m_dwStyle = style;
    if (m_hWnd)
        Invalidate();
}

void CControlBar::SetBorders(int left, int top, int right, int bottom)
{
    m_cxLeftBorder = left;
    m_cyTopBorder = top;
    m_cxRightBorder = right;
    m_cyBottomBorder = bottom;
}

BOOL CControlBar::IsVisible() const
{
    return m_hWnd && (GetStyle() & WS_VISIBLE);
}

// Takes the bar's strip from the shared rectangle and adds its size to sizeTotal. A hidden or
// unaligned bar takes nothing, so its neighbours close the gap.
LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lParam)
{
    auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    const DWORD align = m_dwStyle & CBRS_ALIGN_ANY;
    if (!(GetStyle() & WS_VISIBLE) || align == 0)
        return 0;
    const BOOL horz = (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
    CSize size = CalcFixedLayout(layout->bStretch, horz);
    CRect room(layout->rect);
    size.cx = std::min(size.cx, static_cast<LONG>(room.Width()));
    size.cy = std::min(size.cy, static_cast<LONG>(room.Height()));
    CRect place(room);
    if (horz) {
        layout->sizeTotal.cy += size.cy;
        layout->sizeTotal.cx = std::max(layout->sizeTotal.cx, size.cx);
        // A top bar keeps the upper edge of the room and pushes the free area down; a bottom bar
        // is measured from the lower edge. With 600 of height and a bar of 20, it lies from 580 to
        // 600.
        if (m_dwStyle & CBRS_ALIGN_TOP) {
            layout->rect.top += size.cy;
        } else {
            place.top = place.bottom - size.cy;
            layout->rect.bottom -= size.cy;
        }
    } else {
        layout->sizeTotal.cx += size.cx;
        layout->sizeTotal.cy = std::max(layout->sizeTotal.cy, size.cy);
        if (m_dwStyle & CBRS_ALIGN_LEFT) {
            layout->rect.left += size.cx;
        } else {
            place.left = place.right - size.cx;
            layout->rect.right -= size.cx;
        }
    }
    place.right = place.left + size.cx;
    place.bottom = place.top + size.cy;
    // The sums above are done for a query as well; just the move is left out.
    if (layout->hDWP)
        MoveWindow(&place);
    return 0;
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    if (!(GetStyle() & WS_VISIBLE))
        return 0;
    // The owner decides the items' states when it is a frame; otherwise the frame around the bar.
    CWnd* owner = GetOwner();
    CFrameWnd* target = owner && owner->IsFrameWnd() ? static_cast<CFrameWnd*>(owner) : GetParentFrame();
    if (target)
        OnUpdateCmdUI(target, static_cast<BOOL>(wParam));
    return 0;
}

BOOL CControlBar::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    // TRUE says the background is done, so it is not erased again.
    return TRUE;
}
