/*
 * Builds the dialog's template in code on first use, hands it to a registration object during
 * static initialisation, and exchanges the text between m_strText and the edit line.
 */
#include "view/CapturedTextDlg.h"

namespace {

const VsDialogTemplate& CapturedTextTemplate()
{
    static const VsDialogTemplate t = [] {
        VsDialogTemplate d{CCapturedTextDlg::IDD, VS_DIALOG_STYLE, 0, 0, 0, 260, 62, u"Captured Text", nullptr, 0, {}};
        d.items = {
            VsLText(u"The window you captured contains text", IDC_STATIC, 7, 7, 246, 8),
            VsEditText(CCapturedTextDlg::IDC_TEXT, 7, 19, 246, 14, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
            VsDefPushButton(u"OK", IDOK, 203, 41, 50, 14),
        };
        return d;
    }();
    return t;
}

const VsDialogTemplateRegistration registration(CapturedTextTemplate());

}  // namespace

CCapturedTextDlg::CCapturedTextDlg(CWnd* parent) : CDialog(&CapturedTextTemplate(), parent) {}

void CCapturedTextDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    // Fills the line when the dialog opens and reads it back on OK.
    DDX_Text(dx, IDC_TEXT, m_strText);
}
