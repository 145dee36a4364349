/*
 * Lets the user edit guideline positions as plain text together with the grid distance and the
 * lock. Values travel between members and controls through DoDataExchange, and OnOK adds the one
 * check made here, on the grid. The position texts are handed back as typed, without being parsed.
 */
#include "controls/GuidelineDlg.h"

namespace {

using D = CGuidelineDlg;

const VsDialogTemplate& GuidelineTemplate()
{
    static const VsDialogTemplate t = [] {
        VsDialogTemplate d{D::IDD, VS_DIALOG_STYLE | DS_CENTER, 0, 0, 0, 200, 166, u"Guidelines & Grid", nullptr, 0, {}};
        // ES_WANTRETURN makes Enter start a new line in these edits instead of pressing the
        // default OK button, which one number a line depends on.
        const DWORD lines = ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_TABSTOP;
        d.items = {
            VsGroupBox(u"Vertical", IDC_STATIC, 7, 7, 90, 90),
            VsEditText(D::IDC_VERTICAL, 14, 19, 76, 71, lines),
            VsGroupBox(u"Horizontal", IDC_STATIC, 103, 7, 90, 90),
            VsEditText(D::IDC_HORIZONTAL, 110, 19, 76, 71, lines),
            VsGroupBox(u"Grid Settings", IDC_STATIC, 7, 102, 186, 30),
            VsLText(u"Distance:", IDC_STATIC, 14, 116, 38, 8),
            VsEditText(D::IDC_GRID, 54, 114, 34, 13, ES_AUTOHSCROLL | WS_TABSTOP),
            VsLText(u"pixels", IDC_STATIC, 92, 116, 40, 8),
            VsCheckBox(u"Lock Guidelines", D::IDC_LOCK, 7, 146, 76, 10, WS_TABSTOP),
            VsDefPushButton(u"OK", IDOK, 89, 145, 50, 14),
            VsPushButton(u"Cancel", IDCANCEL, 143, 145, 50, 14),
        };
        return d;
    }();
    return t;
}

const VsDialogTemplateRegistration registration(GuidelineTemplate());

} // namespace

CGuidelineDlg::CGuidelineDlg(CWnd* parent) : CDialog(&GuidelineTemplate(), parent)
{
    m_nIDTemplate = IDD;
}

void CGuidelineDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_VERTICAL, m_vertical);
    DDX_Text(dx, IDC_HORIZONTAL, m_horizontal);
    DDX_Text(dx, IDC_GRID, m_grid);
    DDX_Check(dx, IDC_LOCK, m_lock);
}

void CGuidelineDlg::OnOK()
{
    if (!UpdateData(TRUE)) return;
    // Zero and negative distances are refused here too, while 5 itself passes. The refused number
    // already sits in m_grid, so the members are settled only once the dialog ends with IDOK. The
    // message repeats the value of kMinGrid.
    if (m_grid < kMinGrid) {
        AfxMessageBox(u"The smallest grid is 5 pixels.\nTo switch the grid on or off, use Edit > Snap to Grid.", MB_OK);
        return;
    }
    EndDialog(IDOK);
}
