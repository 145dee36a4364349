#include "platform/uikit/HeadStatic.h"

#include "platform/uikit/KitTheme.h"
#include "platform/windowing/DesktopShade.h"

namespace {

constexpr COLORREF kDisabledBand = 0x8C7F7A;
constexpr COLORREF kRightBand = 0xC08080;
constexpr COLORREF kCentredBand = 0x8080C0;
constexpr COLORREF kDisabledText = 0x725F59;
constexpr COLORREF kVerticalText = 0x5B4C47;

// Arial bold at 10 units, turned upright for the vertical look.
void MakeHeadFont(CFont& font, int escapement)
{
    font.CreateFont(-10, 0, escapement, escapement, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 32, u"Arial");
}

} // namespace

IMPLEMENT_DYNAMIC(CHeadStatic, CStatic)

BEGIN_MESSAGE_MAP(CHeadStatic, CStatic)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_NCHITTEST()
END_MESSAGE_MAP()

CString CHeadStatic::ShownText() const
{
    CString text;
    if (GetSafeHwnd()) GetWindowText(text);
    if (m_toggle == 0) text += u" (Disabled)";
    return text;
}

COLORREF CHeadStatic::BandColor() const
{
    if (!m_enabledLook) return kDisabledBand;
    const DWORD align = GetSafeHwnd() ? (GetStyle() & SS_TYPEMASK) : SS_LEFT;
    if (align == SS_RIGHT) return kRightBand;
    if (align == SS_CENTER) return kCentredBand;
    return m_color;
}

BOOL CHeadStatic::OnEraseBkgnd(CDC*)
{
    // The paint covers the whole control.
    return TRUE;
}

LRESULT CHeadStatic::OnNcHitTest(CPoint)
{
    // A header takes its clicks itself (a plain static passes them through).
    return HTCLIENT;
}

void CHeadStatic::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    if (m_vertical == 1)
        PaintVertical(dc, client);
    else
        PaintHorizontal(dc, client);
}

void CHeadStatic::PaintHorizontal(CDC& dc, const CRect& client)
{
    CFont font;
    MakeHeadFont(font, 0);
    CFont* old = dc.SelectObject(&font);
    if (CKitPaintManager::GetPaneTheme() == kitPaneThemeOffice2003) {
        // The default pane theme: flat on the face in the desktop's colours,
        // an accent line under the text its one colour.
        dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
        dc.FillSolidRect(client.left, client.bottom - 2, client.Width(), 2,
                         GetSysColor(m_enabledLook ? COLOR_HIGHLIGHT : COLOR_BTNSHADOW));
        dc.SetTextColor(GetSysColor(m_enabledLook ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    } else {
        // The designed band, turned over on a dark palette.
        const CDesktopShade shade(GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNTEXT));
        dc.FillSolidRect(&client, shade(BandColor()));
        dc.SetTextColor(m_enabledLook ? RGB(255, 255, 255) : shade(kDisabledText));
    }
    dc.SetBkMode(TRANSPARENT);
    CRect box = client;
    dc.DrawText(ShownText(), &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.SelectObject(old);
}

void CHeadStatic::PaintVertical(CDC& dc, const CRect& client)
{
    CFont font;
    MakeHeadFont(font, 900);
    CFont* old = dc.SelectObject(&font);
    dc.FillSolidRect(&client, m_color);
    dc.SetTextColor(kVerticalText);
    dc.SetBkMode(TRANSPARENT);
    if (!m_text.IsEmpty()) {
        CRect box = client;
        box.left += 1;
        box.top += 1;
        box.bottom -= 1;
        const int textWidth = dc.GetTextExtent(m_text).cx;
        // The upward text starts at the bottom: centre its run in the band.
        dc.TextOut(0, box.bottom - (box.bottom - textWidth - box.top) / 2, m_text);
    }
    dc.SelectObject(old);
}

void CHeadStatic::OnLButtonDown(UINT flags, CPoint point)
{
    m_justClicked = 0;
    if (m_enabledLook) {
        if (m_toggle == 0 || m_toggle == 1) {
            m_toggle = 1 - m_toggle;
            Invalidate();
        }
        if (!m_clicked) {
            m_clicked = 1;
            m_justClicked = 1;
            Invalidate();
        }
    }
    CStatic::OnLButtonDown(flags, point);
}
