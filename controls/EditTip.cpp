/*
 * Paints an edit field in one of two background colours and can show a tooltip over it. The mouse
 * and focus handlers only set flags and invalidate; CtlColor then picks the brush from
 * m_bHighlight when the field asks for its colours. The tip text is kept apart from the tooltip
 * window, so text and tooltip may be set in either order.
 */
#include "controls/EditTip.h"

IMPLEMENT_DYNAMIC(CEditTip, CEdit)

BEGIN_MESSAGE_MAP(CEditTip, CEdit)
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CEditTip::CEditTip()
{
    m_brNormal.CreateSolidBrush(m_crNormal);
    m_brHighlight.CreateSolidBrush(m_crHighlight);
}

CEditTip::~CEditTip()
{
    // The window goes while the brushes and the tooltip still exist, since members are destroyed
    // only after this body.
    if (m_hWnd)
        DestroyWindow();
}

void CEditTip::CreateBackBrush()
{
    // The brush object holds one handle, so the old brush is freed before the new one is attached.
    m_brNormal.DeleteObject();
    m_brNormal.CreateSolidBrush(m_crNormal);
}

COLORREF CEditTip::SetBkColor(COLORREF color)
{
    const COLORREF previous = m_crNormal;
    if (color != previous) {
        m_crNormal = color;
        CreateBackBrush();
        if (m_hWnd)
            Invalidate();
    }
    return previous;
}

BOOL CEditTip::EnableTip(BOOL enable)
{
    if (!enable) {
        if (m_tooltip && m_tooltip->m_hWnd)
            m_tooltip->DestroyWindow();
        m_tooltip.reset();
        return TRUE;
    }
    if (m_tooltip)
        return TRUE;
    auto tip = std::make_unique<CToolTipCtrl>();
    if (!tip->Create(this))
        return FALSE;
    tip->Activate(TRUE);
    tip->SetWindowPos(&wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // A text set before the tooltip existed is registered now; with none yet, SetTipText adds the
    // tool later.
    if (!m_strTip.IsEmpty())
        tip->AddTool(this, m_strTip.GetString());
    m_tooltip = std::move(tip);
    return TRUE;
}

void CEditTip::SetTipText(LPCTSTR text)
{
    const bool hadTool = !m_strTip.IsEmpty();
    m_strTip = text ? text : u"";
    if (!m_tooltip)
        return;
    if (hadTool)
        m_tooltip->UpdateTipText(m_strTip.GetString(), this);
    else
        m_tooltip->AddTool(this, m_strTip.GetString());
}

void CEditTip::SetTipText(UINT stringId)
{
    SetTipText(VsLoadString(stringId).GetString());
}

BOOL CEditTip::PreTranslateMessage(MSG* msg)
{
    // The tooltip sees the field's mouse messages only through this relay; without it no tip would
    // appear.
    if (m_tooltip && m_tooltip->m_hWnd)
        m_tooltip->RelayEvent(msg);
    return CEdit::PreTranslateMessage(msg);
}

HBRUSH CEditTip::CtlColor(CDC* dc, UINT)
{
    dc->SetTextColor(m_crText);
    if (m_bHighlight) {
        dc->SetBkColor(m_crHighlight);
        // The brush must outlive this call because the control paints with it afterwards, hence a
        // member and not a local.
        return m_brHighlight;
    }
    dc->SetBkColor(m_crNormal);
    return m_brNormal;
}

void CEditTip::SetHighlight(BOOL on)
{
    if (m_bHighlight == on)
        return;
    m_bHighlight = on;
    Invalidate();
}

void CEditTip::OnMouseMove(UINT flags, CPoint point)
{
    // With the left button down nothing is tracked, so a selection drag keeps its own capture.
    if (!(flags & MK_LBUTTON) && m_bHoverTrack) {
        CPoint screen = point;
        ClientToScreen(&screen);
        CRect window;
        GetWindowRect(&window);
        if (window.PtInRect(screen) && IsWindowEnabled()) {
            // Capture makes moves outside the field arrive here too; without it the leaving move
            // would be missed and the highlight would stay.
            if (GetCapture() != this)
                SetCapture();
            SetHighlight(TRUE);
        } else {
            if (GetCapture() == this)
                ::ReleaseCapture();
            // A clicked field keeps its highlight when the mouse leaves, until OnKillFocus clears
            // both flags.
            if (m_bHighlight && !m_bFocused)
                SetHighlight(FALSE);
        }
    }
    CEdit::OnMouseMove(flags, point);
}

void CEditTip::OnLButtonDown(UINT flags, CPoint point)
{
    m_bFocused = TRUE;
    m_bHighlight = TRUE;
    Invalidate();
    CEdit::OnLButtonDown(flags, point);
}

void CEditTip::OnKillFocus(CWnd* newWnd)
{
    CEdit::OnKillFocus(newWnd);
    m_bFocused = FALSE;
    m_bHighlight = FALSE;
    Invalidate();
}
