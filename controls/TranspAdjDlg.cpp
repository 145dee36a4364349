/*
 * Edits one object's Transparency through a slider, in a dialog built from a template held in
 * code. OnInitDialog reads m_pObject, so the caller sets it, and m_pView for the preview, before
 * the dialog runs. OnHScroll writes each slider position straight into the object, then renders at
 * once or leaves that to the timer, whose handler ends in the same RenderAgain.
 */
#include "controls/TranspAdjDlg.h"

#include "objects/DrawObject.h"

namespace {

const VsDialogTemplate& TranspTemplate()
{
    static const VsDialogTemplate t = [] {
        VsDialogTemplate d{CTranspAdjDlg::IDD, VS_DIALOG_STYLE | DS_CENTER, 0, 0, 0, 200, 62, u"Adjust Transparency",
                           nullptr, 0, {}};
        // Cancel has to stay last: items.back() loses WS_VISIBLE below, so an item added behind it
        // would be hidden instead.
        d.items = {
            VsLText(u"Transparency", IDC_STATIC, 7, 7, 100, 8),
            VsControl(u"", CTranspAdjDlg::IDC_SLIDER, TRACKBAR_CLASS, TBS_BOTH | TBS_NOTICKS | WS_TABSTOP, 7, 18, 186, 16),
            VsDefPushButton(u"OK", IDOK, 143, 41, 50, 14),
            VsPushButton(u"Cancel", IDCANCEL, 89, 41, 50, 14),
        };
        // The dialog ends with OK only.
        d.items.back().style &= ~WS_VISIBLE;
        return d;
    }();
    return t;
}

const VsDialogTemplateRegistration registration(TranspTemplate());

} // namespace

BEGIN_MESSAGE_MAP(CTranspAdjDlg, CDialog)
    ON_WM_HSCROLL()
    ON_WM_TIMER()
END_MESSAGE_MAP()

CTranspAdjDlg::CTranspAdjDlg(CWnd* parent) : CDialog(&TranspTemplate(), parent)
{
    m_nIDTemplate = IDD;
}

void CTranspAdjDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_SLIDER, m_slider);
}

BOOL CTranspAdjDlg::OnInitDialog()
{
    // The range is set before the base call, which runs DoDataExchange and attaches m_slider;
    // SetPos waits until the control exists.
    m_slider.m_bShowValue = true;
    m_slider.m_nMin = 0;
    m_slider.m_nMax = 255;
    CDialog::OnInitDialog();
    m_slider.SetPos(m_pObject ? m_pObject->Transparency : 0);
    return TRUE;
}

void CTranspAdjDlg::RenderAgain()
{
    if (!m_pObject) return;
    m_pObject->Render();
    ++m_nRenders;
    if (m_pView && m_pView->GetSafeHwnd()) m_pView->Invalidate(FALSE);
}

void CTranspAdjDlg::OnHScroll(UINT code, UINT, CScrollBar*)
{
    if (m_pObject) m_pObject->Transparency = m_slider.m_nPos;
    if (code == 8)
        RenderAgain();
    else
        SetTimer(kRenderTimer, kRenderDelay);
    Default();
}

void CTranspAdjDlg::OnTimer(UINT_PTR id)
{
    // A timer repeats until it is killed; killing it first makes this a single delayed render.
    KillTimer(id);
    RenderAgain();
    Default();
}
