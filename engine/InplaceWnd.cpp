#include "engine/InplaceWnd.h"

#include "engine/WorkspacePaint.h"
#include "platform/windowing/Windowing.h"

namespace torvane {

BEGIN_MESSAGE_MAP(CInplaceWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_KILLFOCUS()
    ON_WM_HSCROLL()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

BOOL CInplaceWnd::Open(const RECT& rect, CWnd* parent, CWnd* editor, int nodeId, COLORREF color, const CString& title)
{
    m_editor = editor;
    m_nodeId = nodeId;
    m_color = color;
    m_title = title;
    if (!Create(nullptr, title, WS_CHILD | WS_VISIBLE, rect, parent, kChildId))
        return FALSE;
    ShowWindow(SW_SHOW);
    return TRUE;
}

CRect CInplaceWnd::GetEditorRect()
{
    CRect r;
    GetClientRect(&r);
    r.DeflateRect(2, 2);
    r.top += kTitleHeight;
    return r;
}

bool CInplaceWnd::IsOwnWindow(HWND hwnd) const
{
    for (HWND h = hwnd; h; h = ::GetParent(h))
        if (h == m_hWnd)
            return true;
    return false;
}

BOOL CInplaceWnd::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE) &&
        IsOwnWindow(msg->hwnd)) {
        PostMessage(WM_CLOSE);
        return TRUE;
    }
    return CWnd::PreTranslateMessage(msg);
}

void CInplaceWnd::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    if (key == VK_RETURN || key == VK_ESCAPE) {
        PostMessage(WM_CLOSE);
        return;
    }
    CWnd::OnKeyDown(key, repeat, flags);
}

void CInplaceWnd::OnKillFocus(CWnd* newWnd)
{
    CWnd::OnKillFocus(newWnd);
    // The focus moving into the hosted editor keeps the window open.
    if (!newWnd || !IsOwnWindow(newWnd->GetSafeHwnd()))
        PostMessage(WM_CLOSE);
}

void CInplaceWnd::OnHScroll(UINT code, UINT pos, CScrollBar* scrollBar)
{
    if (code == SB_ENDSCROLL && m_editor && GetParent())
        GetParent()->SendMessage(kEditedMessage, static_cast<WPARAM>(m_nodeId), reinterpret_cast<LPARAM>(m_editor));
    CWnd::OnHScroll(code, pos, scrollBar);
}

void CInplaceWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, 0x796B66);
    WorkspacePainter paint(&dc);
    paint.Brush(m_color);
    paint.Pen(PS_SOLID, 3, 0x202020);
    paint.RoundRect(client, 12);
    paint.Line(client.left, client.top + kTitleHeight, client.right - 1, client.top + kTitleHeight);
    paint.Font(12, paint::kSystemWeight);
    const int mean = (GetRValue(m_color) + GetGValue(m_color) + GetBValue(m_color)) / 3;
    paint.TextColour(RGB(255 - mean, 255 - mean, 255 - mean));
    paint.Text(m_title, RECT{client.left, client.top + 1, client.right, client.top + 17},
               DT_SINGLELINE | DT_CENTER | DT_VCENTER);
}

void CInplaceWnd::PostNcDestroy()
{
    if (m_editor) {
        if (m_editor->GetSafeHwnd())
            m_editor->DestroyWindow();
        delete m_editor;
        m_editor = nullptr;
    }
    delete this;
}

} // namespace torvane
