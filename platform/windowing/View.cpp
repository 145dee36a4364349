// CView and CScrollView.

#include "platform/windowing/View.h"

#include "platform/gdi/DC.h"
#include "platform/windowing/Document.h"
#include "platform/windowing/FrameWnd.h"
#include "platform/windowing/PaintDC.h"
#include "platform/windowing/SystemMetrics.h"
#include "platform/windowing/WindowApi.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_MOUSEACTIVATE()
    ON_MESSAGE(WM_INITIALUPDATE, &CView::OnInitialUpdateMessage)
END_MESSAGE_MAP()

CView::CView() = default;

// A view that still has a document takes itself off it, so the document is not left with a pointer
// to a deleted view.
CView::~CView()
{
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

// The context arrives in OnCreate as lpCreateParams and is cast there without a check, so it must
// be null or point to a CCreateContext.
BOOL CView::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT nID,
                   void* context)
{
    return CWnd::CreateEx(0, className, windowName, style, rect, parent, nID, context);
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs)
{
    // Only a view without a class of its own gets this one. CS_DBLCLKS is needed to receive double
    // clicks, and a system colour used as a class brush is given as its index plus one.
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, nullptr, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1)));
    return CWnd::PreCreateWindow(cs);
}

int CView::OnCreate(LPCREATESTRUCT cs)
{
    // Returning -1 makes the window creation fail, and the document then never hears of the view.
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    auto* context = static_cast<CCreateContext*>(cs->lpCreateParams);
    if (context && context->m_pCurrentDoc)
        context->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::OnDestroy()
{
    // Done first, while the parent chain still leads to the frame, so that the frame does not keep
    // a destroyed view.
    if (CFrameWnd* frame = GetParentFrame())
        frame->ForgetView(this);
    CWnd::OnDestroy();
}

void CView::PostNcDestroy()
{
    // The view owns itself: it must be created with new, and nothing may touch it after its window
    // is gone.
    delete this;
}

// The view's own handlers come first; the document is asked only about commands the view left
// unhandled.
BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CView::OnPaint()
{
    CPaintDC dc(this);
    // Preparing comes before drawing, so that OnDraw already works with the mapping and scroll
    // offset a derived class such as CScrollView sets.
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

void CView::OnDraw(CDC*) {}

void CView::OnPrepareDC(CDC*, CPrintInfo*) {}

void CView::OnInitialUpdate()
{
    // The null sender differs from this view, so the base OnUpdate repaints it in full.
    OnUpdate(nullptr, 0, nullptr);
}

LRESULT CView::OnInitialUpdateMessage(WPARAM, LPARAM)
{
    OnInitialUpdate();
    return 0;
}

void CView::OnUpdate(CView* sender, LPARAM, CObject*)
{
    // The view that reports a change is expected to have shown it already, so only the others
    // repaint.
    if (sender != this)
        Invalidate(TRUE);
}

void CView::OnActivateView(BOOL activate, CView*, CView*)
{
    if (activate && m_hWnd && IsWindowVisible())
        SetFocus();
}

void CView::OnActivateFrame(UINT, CFrameWnd*) {}

// Clicking a view makes it the frame's active view, unless the base answer refuses activation.
// Focus in one of the view's own child windows is left there.
int CView::OnMouseActivate(CWnd* topLevel, UINT hitTest, UINT message)
{
    const int result = CWnd::OnMouseActivate(topLevel, hitTest, message);
    if (result == MA_NOACTIVATE || result == MA_NOACTIVATEANDEAT)
        return result;
    if (CFrameWnd* frame = GetParentFrame()) {
        const HWND focus = ::GetFocus();
        // The active view clicked while another window had the keyboard takes it back.
        if (frame->GetActiveView() == this && focus != m_hWnd && !::IsChild(m_hWnd, focus))
            OnActivateView(TRUE, this, this);
        else if (frame->GetActiveView() != this)
            frame->SetActiveView(this);
    }
    return result;
}

// CScrollView ------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CScrollView, CView)

BEGIN_MESSAGE_MAP(CScrollView, CView)
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

const SIZE CScrollView::sizeDefault = {0, 0};

namespace {

// What the view shows has moved (a scroll, a zoom, a new size): the bars of
// its frame that measure it (rulers) follow at once, not at the next idle turn.
void TellFrameBars(CView& view)
{
    // Sent rather than posted, so the bars have read the new position before the caller goes on.
    if (CFrameWnd* frame = view.GetParentFrame(); frame && frame->m_hWnd)
        frame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, FALSE);
}

}  // namespace

CScrollView::CScrollView() = default;

// Keeps the sizes in device units, since all scrolling is done in them. A page of zero becomes a
// tenth of the total, and a line of zero a tenth of the page: a total of 1000 gives 100 and 10,
// while a total of 50 gives 5 and 0. Negative totals count as zero.
void CScrollView::SetScrollSizes(int mapMode, SIZE sizeTotal, const SIZE& sizePage, const SIZE& sizeLine)
{
    m_nMapMode = mapMode;
    m_totalLog = CSize(std::max(0L, static_cast<long>(sizeTotal.cx)), std::max(0L, static_cast<long>(sizeTotal.cy)));
    // Logical units of the text mapping are pixels; other mappings are converted by a prepared context.
    m_totalDev = m_totalLog;
    m_pageDev = sizePage;
    m_lineDev = sizeLine;
    if (mapMode != MM_TEXT && m_hWnd) {
        CClientDC dc(this);
        dc.SetMapMode(mapMode);
        dc.LPtoDP(&m_totalDev);
        dc.LPtoDP(&m_pageDev);
        dc.LPtoDP(&m_lineDev);
        // In mappings whose y axis points up, a converted height can come out negative.
        m_totalDev.cx = std::abs(m_totalDev.cx);
        m_totalDev.cy = std::abs(m_totalDev.cy);
    }
    if (m_pageDev.cx == 0)
        m_pageDev.cx = m_totalDev.cx / 10;
    if (m_pageDev.cy == 0)
        m_pageDev.cy = m_totalDev.cy / 10;
    if (m_lineDev.cx == 0)
        m_lineDev.cx = m_pageDev.cx / 10;
    if (m_lineDev.cy == 0)
        m_lineDev.cy = m_pageDev.cy / 10;
    if (m_hWnd) {
        UpdateBars();
        Invalidate(TRUE);
    }
}

BOOL CScrollView::PreCreateWindow(CREATESTRUCT& cs)
{
    // The window's own scroll bars, shown only while the page needs them.
    cs.style |= WS_HSCROLL | WS_VSCROLL;
    return CView::PreCreateWindow(cs);
}

void CScrollView::GetDeviceScrollSizes(int& mapMode, SIZE& total, SIZE& page, SIZE& line) const
{
    mapMode = m_nMapMode;
    total = m_totalDev;
    page = m_pageDev;
    line = m_lineDev;
}

CPoint CScrollView::GetDeviceScrollPosition() const
{
    return m_scrollPos;
}

// The reverse of ScrollToPosition. In a mapping whose y axis points up, a view scrolled down
// reports a negative y: with MM_LOENGLISH at 96 dots per inch, 96 pixels down reads as -100. Mode
// 0, like MM_TEXT, needs no conversion.
CPoint CScrollView::GetScrollPosition() const
{
    CPoint pos = m_scrollPos;
    if (m_nMapMode != MM_TEXT && m_nMapMode != 0 && m_hWnd) {
        CClientDC dc(const_cast<CScrollView*>(this));
        dc.SetMapMode(m_nMapMode);
        dc.DPtoLP(&pos);
    }
    return pos;
}

// The other scrolling methods end here, so this is where a requested position is limited. With a
// total of 1000 and a client width of 300, x stays within 0 to 700; content smaller than the
// window stays at 0.
void CScrollView::ScrollToDevicePosition(CPoint device)
{
    CRect client;
    GetClientRect(&client);
    const int maxX = std::max(0, static_cast<int>(m_totalDev.cx) - client.Width());
    const int maxY = std::max(0, static_cast<int>(m_totalDev.cy) - client.Height());
    device.x = std::clamp(static_cast<int>(device.x), 0, maxX);
    device.y = std::clamp(static_cast<int>(device.y), 0, maxY);
    // An unchanged position costs no repaint and no message to the frame's bars.
    if (device == m_scrollPos)
        return;
    m_scrollPos = device;
    SetScrollPos(SB_HORZ, device.x);
    SetScrollPos(SB_VERT, device.y);
    Invalidate(TRUE);
    TellFrameBars(*this);
}

void CScrollView::ScrollToPosition(POINT logical)
{
    CPoint device(logical);
    if (m_nMapMode != MM_TEXT && m_nMapMode != 0 && m_hWnd) {
        CClientDC dc(this);
        dc.SetMapMode(m_nMapMode);
        dc.LPtoDP(&device);
    }
    ScrollToDevicePosition(device);
}

// The point is in device units of the content, not of the window. In a client area 400 wide, x 500
// scrolls to 300; near an edge the limits win and the point ends up off centre.
void CScrollView::CenterOnPoint(CPoint center)
{
    CRect client;
    GetClientRect(&client);
    ScrollToDevicePosition(CPoint(center.x - client.Width() / 2, center.y - client.Height() / 2));
}

void CScrollView::UpdateBars()
{
    // ShowScrollBar can resize the client area, which brings OnSize back here before the loop has
    // finished; the flag turns that nested call away.
    if (m_bInsideUpdate || !m_hWnd)
        return;
    m_bInsideUpdate = TRUE;
    // Showing one bar narrows the window for the other: a second pass settles it.
    for (int pass = 0; pass < 2; ++pass) {
        CRect client;
        GetClientRect(&client);
        const int sizes[2] = {static_cast<int>(m_totalDev.cx), static_cast<int>(m_totalDev.cy)};
        const int views[2] = {client.Width(), client.Height()};
        const int bars[2] = {SB_HORZ, SB_VERT};
        for (int i = 0; i < 2; ++i) {
            SCROLLINFO info{};
            info.cbSize = sizeof(info);
            info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
            info.nMin = 0;
            // The range includes its last value, and the bar stops a page short of its end. A
            // total of 1000 in a view of 300 gives a range of 0 to 999 and a last position of 999
            // - 300 + 1 = 700, the same as limit.
            info.nMax = std::max(0, sizes[i] - 1);
            info.nPage = static_cast<UINT>(std::max(0, views[i]));
            const int limit = std::max(0, sizes[i] - views[i]);
            // A reference, so the scroll position itself is pulled back when the window grows or
            // the content shrinks.
            LONG& pos = i == 0 ? m_scrollPos.x : m_scrollPos.y;
            pos = std::min(static_cast<int>(pos), limit);
            info.nPos = pos;
            SetScrollInfo(bars[i], &info, TRUE);
            ShowScrollBar(static_cast<UINT>(bars[i]), sizes[i] > views[i]);
        }
        CRect after;
        GetClientRect(&after);
        // No bar appeared or vanished, so the figures just set still hold.
        if (after.Size() == client.Size())
            break;
    }
    m_bInsideUpdate = FALSE;
    TellFrameBars(*this);
}

void CScrollView::OnPrepareDC(CDC* dc, CPrintInfo* info)
{
    if (m_nMapMode != 0)
        dc->SetMapMode(m_nMapMode);
    // The viewport origin is in device units, as is the scroll position; scrolling 50 pixels down
    // puts it at -50.
    CPoint origin(-m_scrollPos.x, -m_scrollPos.y);
    if (m_bCenter) {
        CRect client;
        GetClientRect(&client);
        // Centring replaces the scroll offset only on an axis where the content is smaller than
        // the window: 200 in 500 starts at 150.
        if (m_totalDev.cx < client.Width())
            origin.x = (client.Width() - m_totalDev.cx) / 2;
        if (m_totalDev.cy < client.Height())
            origin.y = (client.Height() - m_totalDev.cy) / 2;
    }
    dc->SetViewportOrg(origin);
    CView::OnPrepareDC(dc, info);
}

void CScrollView::OnSize(UINT type, int cx, int cy)
{
    CView::OnSize(type, cx, cy);
    UpdateBars();
}

// The low byte holds the horizontal code and the high byte the vertical one. One switch serves
// both, as the left and right codes have the same values as up and down.
BOOL CScrollView::OnScroll(UINT scrollCode, UINT pos, BOOL doScroll)
{
    const UINT horzCode = LOBYTE(scrollCode);
    const UINT vertCode = HIBYTE(scrollCode);
    CPoint target = m_scrollPos;
    CRect client;
    GetClientRect(&client);
    auto step = [&](UINT code, LONG& value, LONG line, LONG page, int bar) {
        switch (code) {
        case SB_TOP: value = 0; break;
        // Deliberately past any real end; ScrollToDevicePosition cuts it back to the last
        // position.
        case SB_BOTTOM: value = 0x3FFFFFFF; break;
        case SB_LINEUP: value -= line; break;
        case SB_LINEDOWN: value += line; break;
        case SB_PAGEUP: value -= page; break;
        case SB_PAGEDOWN: value += page; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
            SCROLLINFO info{};
            info.cbSize = sizeof(info);
            info.fMask = SIF_TRACKPOS;
            // The position in the scroll message has only 16 bits, so the full value is asked from
            // the bar, with the message's as a fallback.
            value = GetScrollInfo(bar, &info, SIF_TRACKPOS) ? info.nTrackPos : static_cast<LONG>(pos);
            break;
        }
        default: break;
        }
    };
    step(horzCode, target.x, m_lineDev.cx, m_pageDev.cx ? m_pageDev.cx : client.Width(), SB_HORZ);
    step(vertCode, target.y, m_lineDev.cy, m_pageDev.cy ? m_pageDev.cy : client.Height(), SB_VERT);
    return OnScrollBy(CSize(target.x - m_scrollPos.x, target.y - m_scrollPos.y), doScroll);
}

BOOL CScrollView::OnScrollBy(CSize sizeScroll, BOOL doScroll)
{
    const CPoint before = m_scrollPos;
    // A trial call moves nothing and tells only whether an offset was asked for, without applying
    // the limits. A real one tells whether the position changed, so it gives FALSE at the end of
    // the range.
    if (!doScroll)
        return sizeScroll.cx != 0 || sizeScroll.cy != 0;
    ScrollToDevicePosition(CPoint(m_scrollPos.x + sizeScroll.cx, m_scrollPos.y + sizeScroll.cy));
    return before != m_scrollPos;
}

void CScrollView::OnHScroll(UINT code, UINT pos, CScrollBar*)
{
    // 0xFF matches no scroll code, so the vertical position stays as it is; OnVScroll does the
    // same for the horizontal one.
    OnScroll(MAKEWORD(code, 0xFF), pos);
}

void CScrollView::OnVScroll(UINT code, UINT pos, CScrollBar*)
{
    OnScroll(MAKEWORD(0xFF, code), pos);
}

BOOL CScrollView::OnMouseWheel(UINT flags, short delta, CPoint)
{
    // Ctrl and Shift leave the wheel to the view's own meaning of it.
    if (flags & (MK_CONTROL | MK_SHIFT))
        return FALSE;
    // A wheel step is 120 and moves three lines; turning it forward is positive and scrolls up, so
    // 240 gives -6 lines. A line counts as at least one pixel, as m_lineDev can be zero for small
    // content.
    const long lines = -static_cast<long>(delta) / 120 * 3;
    return OnScrollBy(CSize(0, lines * std::max(1L, static_cast<long>(m_lineDev.cy))));
}
