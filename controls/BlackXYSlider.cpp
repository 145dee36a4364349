// The XY pad as a child window: dragged by relative mouse movement, it tells
// its parent like a trackbar (5 while dragging, 8 on release).

#include "controls/BlackXYSlider.h"

#include "platform/gdi/GdiSurface.h"
#include "raster/MemDC2.h"

#include <cmath>

BEGIN_MESSAGE_MAP(CBlackXYSlider, CWnd)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CBlackXYSlider::CBlackXYSlider() = default;

CBlackXYSlider::~CBlackXYSlider()
{
    // The window is destroyed here, while the pad and the other members its handlers use still
    // exist.
    if (GetSafeHwnd())
        DestroyWindow();
}

BOOL CBlackXYSlider::CreateOverControl(CWnd* parent, CWnd* placeholder)
{
    if (!parent || !placeholder)
        return FALSE;
    CRect rect;
    placeholder->GetWindowRect(&rect);
    // The placeholder's rectangle is in screen coordinates, but a child window is placed in its
    // parent's client coordinates.
    parent->ScreenToClient(&rect);
    if (!CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, parent, 123456))
        return FALSE;
    ShowWindow(SW_SHOW);
    return TRUE;
}

void CBlackXYSlider::RenderPad()
{
    CRect client(0, 0, 0, 0);
    if (GetSafeHwnd())
        GetClientRect(&client);
    m_pad.Render(client.Width(), client.Height());
}

void CBlackXYSlider::SetPosition(int x, int y)
{
    // The position is clamped before rendering. The parent is not notified; only dragging does
    // that.
    m_pad.ClampPosition(x, y);
    RenderPad();
    if (GetSafeHwnd())
        Invalidate();
}

void CBlackXYSlider::Notify(int code)
{
    CWnd* parent = GetParent();
    if (!parent)
        return;
    // The synchronous form returns after the parent has handled the message, the posted one at
    // once. Only the code is sent, without the position.
    if (m_bNotifySync)
        parent->SendMessage(WM_HSCROLL, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(m_hWnd));
    else
        parent->PostMessage(WM_HSCROLL, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(m_hWnd));
}

BOOL CBlackXYSlider::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CBlackXYSlider::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    // The picture follows the screen's pixels per unit.
    const int scale = VsGetDCScale(paint.GetSafeHdc());
    // The picture is rendered again only when the scale changes, for instance after a move to a
    // screen of another density.
    if (scale != m_pad.m_nScale) {
        m_pad.m_nScale = scale;
        RenderPad();
    }
    CDC& dc = paint;
    // The mouse handlers test this copy, not the window itself.
    m_bEnabled = IsWindowEnabled() != FALSE;
    CBrush black(RGB(0, 0, 0));
    dc.FillSolidRect(&client, RGB(132, 137, 150));
    dc.FrameRect(&client, &black);
    CRect r = client;
    r.DeflateRect(3, 3);
    CBrush frame(RGB(120, 126, 136));
    dc.FrameRect(&r, &frame);
    r.DeflateRect(1, 1);
    dc.FillSolidRect(&r, RGB(80, 85, 100));
    dc.FrameRect(&r, &black);
    r.DeflateRect(1, 1);
    // The three deflations take 5 units off each side, so a client 100 wide leaves 90. Dragging
    // uses this rectangle as its measure of full travel.
    m_inner = r;
    m_pad.DrawPicture(&dc, 6, 6);
    m_pad.DrawMarker(&dc, m_inner);
}

void CBlackXYSlider::OnLButtonDown(UINT, CPoint point)
{
    if (!m_bEnabled)
        return;
    m_lastPoint = point;
    m_bDragging = true;
    SetCapture();
    Invalidate();
}

void CBlackXYSlider::OnMouseMove(UINT, CPoint point)
{
    if (!m_bDragging)
        return;
    const int dx = point.x - m_lastPoint.x;
    const int dy = point.y - m_lastPoint.y;
    m_lastPoint = point;
    CXYPadSurface& p = m_pad;
    // Movement is scaled from the inner rectangle to the value range: 3 pixels of 200 over a range
    // of 0..100 add 1.5. The fraction stays in m_dX, so slow drags are not lost to rounding.
    p.m_dX += static_cast<double>(dx) / std::max(1, m_inner.Width()) * (p.m_nMaxX - p.m_nMinX);
    p.m_dY += static_cast<double>(dy) / std::max(1, m_inner.Height()) * (p.m_nMaxY - p.m_nMinY);
    p.m_nX = static_cast<int>(std::trunc(p.m_dX + 0.5));
    p.m_nY = static_cast<int>(std::trunc(p.m_dY + 0.5));
    if (p.m_nX < p.m_nMinX || p.m_nX > p.m_nMaxX) {
        p.m_nX = p.m_nX < p.m_nMinX ? p.m_nMinX : p.m_nMaxX;
        // The exact value is pulled back to the limit as well. Otherwise travel past the edge
        // would pile up and have to be undone before the marker moved again.
        p.m_dX = p.m_nX;
    }
    if (p.m_nY < p.m_nMinY || p.m_nY > p.m_nMaxY) {
        p.m_nY = p.m_nY < p.m_nMinY ? p.m_nMinY : p.m_nMaxY;
        p.m_dY = p.m_nY;
    }
    RenderPad();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    if (m_bEnabled)
        Notify(5);
}

void CBlackXYSlider::OnLButtonUp(UINT, CPoint)
{
    // A release that did not start with a press on the enabled pad is ignored and sends no closing
    // message.
    if (!m_bDragging)
        return;
    m_bDragging = false;
    ReleaseCapture();
    if (m_bEnabled)
        Notify(8);
}
