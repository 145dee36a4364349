/*
 * Measures a font's name in its own face, sizes the pop-up to fit and paints the name centred in
 * it. ShowFontSample keeps the name and font in members, because OnPaint needs them again at each
 * repaint. Create must have succeeded first; without a window the call does nothing.
 */
#include "controls/TipWnd.h"

#include "platform/windowing/DesktopShade.h"

IMPLEMENT_DYNAMIC(CTipWnd, CWnd)

BEGIN_MESSAGE_MAP(CTipWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CTipWnd::~CTipWnd()
{
    if (m_hWnd)
        DestroyWindow();
}

BOOL CTipWnd::Create()
{
    if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, AfxRegisterWndClass(0), u"",
                  WS_POPUP | WS_BORDER, 0, 0, 0, 0, nullptr, nullptr))
        return FALSE;
    VsSetOverrideRedirect(m_hWnd, TRUE);
    return TRUE;
}

void CTipWnd::ShowFontSample(CPoint point, const CString& name)
{
    if (name == m_strText || !m_hWnd)
        return;
    m_strText = name;
    LOGFONT lf{};
    lf.lfHeight = -32;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    // At most 31 characters are copied, and the zeroed structure supplies the terminator.
    const int length = std::min(name.GetLength(), static_cast<int>(std::size(lf.lfFaceName)) - 1);
    std::copy(name.GetString(), name.GetString() + length, lf.lfFaceName);
    m_font.DeleteObject();
    m_font.CreateFontIndirect(&lf);
    CClientDC dc(this);
    CFont* old = dc.SelectObject(&m_font);
    const CSize extent = dc.GetTextExtent(name);
    dc.SelectObject(old);
    SetWindowPos(&wndTopMost, point.x, point.y, extent.cx + 8, extent.cy + 8, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    RedrawWindow();
}

BOOL CTipWnd::OnEraseBkgnd(CDC*)
{
    // Claims the background as erased, since OnPaint fills the whole client area itself; erasing
    // first would only add flicker.
    return TRUE;
}

void CTipWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // White under the tip colour's text; dark on a dark desktop, where that text is light.
    dc.FillSolidRect(&client, CDesktopShade()(RGB(255, 255, 255)));
    CFont* old = m_font.m_hObject ? dc.SelectObject(&m_font) : nullptr;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(::GetSysColor(COLOR_INFOTEXT));
    dc.DrawText(m_strText, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (old)
        dc.SelectObject(old);
}
