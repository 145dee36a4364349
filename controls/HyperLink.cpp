/*
 * Turns a static control into a clickable link with its own font, colours, pointer and tooltip.
 * PreSubclassWindow prepares these once the window is attached; after that the mouse, focus and
 * key handlers keep the m_hover and m_hasFocus states, which TextColor turns into a colour at each
 * repaint. Mouse and keyboard both end in GotoURL, which marks the link visited on success.
 */
#include "controls/HyperLink.h"

#include "platform/desktop/ShellOpen.h"
#include "platform/uikit/KitTheme.h"
#include "platform/windowing/DesktopShade.h"

namespace {

// One hand pointer for every link, kept for the whole run.
HCURSOR HandCursor()
{
    static const HCURSOR hand = ::LoadCursor(nullptr, IDC_HAND);
    return hand;
}

constexpr UINT_PTR kToolId = 1;

} // namespace

IMPLEMENT_DYNAMIC(CHyperLink, CStatic)

BEGIN_MESSAGE_MAP(CHyperLink, CStatic)
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_SETCURSOR()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_KEYDOWN()
    ON_WM_NCHITTEST()
END_MESSAGE_MAP()

CHyperLink::~CHyperLink()
{
    if (m_toolTip.GetSafeHwnd()) m_toolTip.DestroyWindow();
}

void CHyperLink::PreSubclassWindow()
{
    CString text;
    GetWindowText(text);
    // Address and caption stand in for each other: without an address the caption is opened, and
    // without a caption the address is shown.
    if (m_url.IsEmpty()) m_url = text;
    if (text.IsEmpty()) SetWindowText(m_url);

    const auto current = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    LOGFONT logFont{};
    if (current && ::GetObject(current, sizeof logFont, &logFont)) {
        logFont.lfUnderline = (m_options & kUnderline) ? TRUE : FALSE;
        // The old font object is released first because CreateFontIndirect attaches its result to
        // m_font. The new one copies the control's current font, with only the underline changed.
        m_font.DeleteObject();
        m_font.CreateFontIndirect(&logFont);
        SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(m_font)), TRUE);
        if (m_options & kSizeToText) SizeToText();
    } else {
        m_options &= ~DWORD(kSizeToText);
    }
    if (!(m_options & kNoHandCursor)) HandCursor();

    if (m_toolTip.Create(this)) {
        // Read after SizeToText, so the tooltip's area matches the fitted control.
        CRect client;
        GetClientRect(&client);
        m_toolTip.AddTool(this, m_url, &client, kToolId);
    }
    CStatic::PreSubclassWindow();
}

BOOL CHyperLink::PreTranslateMessage(MSG* msg)
{
    // The tooltip sees mouse messages only through this relay.
    if (m_toolTip.GetSafeHwnd()) m_toolTip.RelayEvent(msg);
    return CStatic::PreTranslateMessage(msg);
}

// Shrinks or grows the control to its text, keeping the edge or centre its style aligns to. A
// borderless 100 x 20 control at (10, 10) with SS_CENTER, SS_CENTERIMAGE and a 60 x 12 text ends
// at left 30, top 14, right 90, bottom 26.
void CHyperLink::SizeToText()
{
    CWnd* parent = GetParent();
    if (!parent || !m_font.GetSafeHandle()) return;
    CString text;
    GetWindowText(text);
    CClientDC dc(this);
    // A fresh device context does not carry the control's font, so it is selected for measuring
    // and taken out again before the context goes.
    CFont* old = dc.SelectObject(&m_font);
    const CSize extent = dc.GetTextExtent(text);
    dc.SelectObject(old);

    CRect window, client;
    GetWindowRect(&window);
    GetClientRect(&client);
    parent->ScreenToClient(&window);
    // The fitting works on client sizes; the borders are added back in MoveWindow.
    const int borderX = window.Width() - client.Width();
    const int borderY = window.Height() - client.Height();
    const CRect before = CRect(window.left, window.top, window.left + client.Width(), window.top + client.Height());
    const DWORD style = GetStyle();
    CRect fitted = before;
    if (style & SS_CENTERIMAGE) {
        fitted.top = before.top + (before.Height() - extent.cy) / 2;
    }
    fitted.bottom = fitted.top + extent.cy;
    const DWORD align = style & SS_TYPEMASK;
    if (align == SS_CENTER) {
        fitted.left = before.left + (before.Width() - extent.cx) / 2;
        fitted.right = fitted.left + extent.cx;
    } else if (align == SS_RIGHT) {
        fitted.left = before.right - extent.cx;
    } else {
        fitted.right = fitted.left + extent.cx;
    }
    MoveWindow(fitted.left, fitted.top, fitted.Width() + borderX, fitted.Height() + borderY);
    Invalidate();
}

COLORREF CHyperLink::TextColor() const
{
    // A dark palette's own link colours, where the designed ones would not read.
    if (CDesktopShade().IsDark()) {
        const KitPalette& palette = CKitPaintManager::Palette();
        return m_visited && !(m_hover && (m_options & kHoverColor)) ? palette.linkVisited : palette.link;
    }
    // Hover comes first, then focus, then visited: a visited link that has the focus shows the
    // focus colour unless kNoFocusColor is set.
    if (m_hover && (m_options & kHoverColor)) return kHoverColorValue;
    if ((m_options & kNoFocusColor) || !m_hasFocus) return m_visited ? kVisitedColor : kLinkColor;
    return kFocusColor;
}

HBRUSH CHyperLink::CtlColor(CDC* dc, UINT)
{
    dc->SetTextColor(TextColor());
    dc->SetBkMode(TRANSPARENT);
    // The hollow brush paints nothing, so the parent's background shows behind the text. As a
    // stock object it needs no deleting.
    return static_cast<HBRUSH>(::GetStockObject(HOLLOW_BRUSH));
}

BOOL CHyperLink::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    if (!(m_options & kNoHandCursor) && HandCursor()) {
        ::SetCursor(HandCursor());
        return TRUE;
    }
    return CStatic::OnSetCursor(wnd, hitTest, message);
}

void CHyperLink::OnMouseMove(UINT flags, CPoint point)
{
    if (!m_hover) {
        m_hover = 1;
        Invalidate();
        // With the capture held, moves outside the control still arrive here, which is how leaving
        // is noticed and the hover colour removed.
        SetCapture();
    } else {
        CRect client;
        GetClientRect(&client);
        if (!client.PtInRect(point)) {
            m_hover = 0;
            ReleaseCapture();
            Invalidate();
        }
    }
    CStatic::OnMouseMove(flags, point);
}

void CHyperLink::OnLButtonDown(UINT flags, CPoint point)
{
    if (m_options & kFocusOnClick) SetFocus();
    if (m_options & kOpenOnDown) GotoURL();
    // Set even when SetFocus was not called, because OnLButtonUp opens the link only while this
    // flag is set.
    m_hasFocus = 1;
    CStatic::OnLButtonDown(flags, point);
}

void CHyperLink::OnLButtonUp(UINT flags, CPoint point)
{
    // Skipped with kOpenOnDown, where the press has already opened the link; otherwise one click
    // would open it twice.
    if (m_hasFocus && !(m_options & kOpenOnDown)) GotoURL();
    CStatic::OnLButtonUp(flags, point);
}

void CHyperLink::OnSetFocus(CWnd* oldWnd)
{
    m_hasFocus = 1;
    Invalidate();
    CStatic::OnSetFocus(oldWnd);
}

void CHyperLink::OnKillFocus(CWnd* newWnd)
{
    m_hasFocus = 0;
    Invalidate();
    CStatic::OnKillFocus(newWnd);
}

void CHyperLink::OnKeyDown(UINT nChar, UINT repeat, UINT flags)
{
    // Space opens the link; other keys go to the base class.
    if (nChar == VK_SPACE)
        GotoURL();
    else
        CStatic::OnKeyDown(nChar, repeat, flags);
}

LRESULT CHyperLink::OnNcHitTest(CPoint)
{
    // A plain static lets the mouse through to its parent; a link takes it.
    return HTCLIENT;
}

void CHyperLink::GotoURL()
{
    const auto result = reinterpret_cast<INT_PTR>(::ShellExecute(m_hWnd, u"open", m_url.GetString(), nullptr, nullptr, SW_SHOW));
    // ShellExecute reports success as a value above 32 and failure as a code up to 32, such as 2
    // for a file not found. On failure the link keeps its unvisited state and the code is turned
    // into a message.
    if (result > 32) {
        m_visited = 1;
        if (GetSafeHwnd()) Invalidate();
        return;
    }
    MessageBeep(MB_ICONEXCLAMATION);
    AfxMessageBox(CString(u"Can't open link:\n\n") + CShellOpen::ResultText(int(result)), MB_ICONERROR);
}
