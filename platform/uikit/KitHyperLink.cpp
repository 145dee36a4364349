/*
 * Paints a window's text as an underlined link and opens its target when the left button is
 * released inside it. A successful open sets the visited flag and invalidates the window, so the
 * next paint uses the other link colour.
 */
#include "platform/uikit/KitHyperLink.h"

#include "platform/desktop/ShellOpen.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiApi.h"
#include "platform/uikit/KitTheme.h"
#include "platform/windowing/Input.h"
#include "platform/windowing/SystemMetrics.h"

IMPLEMENT_DYNAMIC(CKitHyperLink, CWnd)

BEGIN_MESSAGE_MAP(CKitHyperLink, CWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONUP()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CKitHyperLink::CKitHyperLink() = default;

CString CKitHyperLink::GetURL() const
{
    // Before the window exists there is no text to fall back on, so the empty target is returned.
    if (!m_url.IsEmpty() || !m_hWnd)
        return m_url;
    CString text;
    GetWindowText(text);
    return text;
}

BOOL CKitHyperLink::Open()
{
    const CString target = GetURL();
    if (target.IsEmpty())
        return FALSE;
    const HINSTANCE result = ::ShellExecute(m_hWnd, u"open", target.GetString(), nullptr, nullptr, SW_SHOWNORMAL);
    // ShellExecute reports success with a value above 32; it is not a real handle.
    if (reinterpret_cast<INT_PTR>(result) <= 32)
        return FALSE;
    m_visited = TRUE;
    if (m_hWnd)
        Invalidate();
    return TRUE;
}

void CKitHyperLink::OnPaint()
{
    // On the face its dialog paints, in the desktop's link colours.
    CKitPaintDC dc(this, GetSysColor(COLOR_BTNFACE));
    CRect client = dc.m_client;
    LOGFONT font{};
    ::GetObject(KitFont(), sizeof font, &font);
    font.lfUnderline = TRUE;
    // If this fails, the plain kit font is used, without the underline.
    HFONT underlined = ::CreateFontIndirect(&font);
    HGDIOBJ old = dc.SelectObject(underlined ? underlined : KitFont());
    dc.SetTextColor(m_visited ? dc.m_palette.linkVisited : dc.m_palette.link);
    CString text;
    GetWindowText(text);
    dc.DrawText(text.IsEmpty() ? m_url : text, &client, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // The underlined font must leave the DC before it is deleted.
    dc.SelectObject(old);
    if (underlined)
        ::DeleteObject(underlined);
}

void CKitHyperLink::OnLButtonUp(UINT, CPoint point)
{
    CRect client;
    GetClientRect(&client);
    if (client.PtInRect(point))
        Open();
}

BOOL CKitHyperLink::OnSetCursor(CWnd*, UINT, UINT)
{
    ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
    // TRUE ends cursor handling, so default processing does not replace the hand.
    return TRUE;
}
