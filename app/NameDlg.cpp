/*
 * Builds a small dialog in memory, one edit field with OK and Cancel, and exchanges the field's
 * text with a string member.
 */
#include "app/NameDlg.h"

namespace {

const VsDialogTemplate& NameTemplate()
{
    static const VsDialogTemplate t = [] {
        VsDialogTemplate d{
            CNameDlg::IDD, VS_DIALOG_STYLE | DS_CENTER, 0, 0, 0, 186, 62, u"Enter Name of New Preset", nullptr, 0, {}};
        d.items = {
            VsLText(u"Name:", IDC_STATIC, 7, 9, 30, 8),
            VsEditText(CNameDlg::IDC_NAME, 38, 7, 141, 14, ES_AUTOHSCROLL | WS_TABSTOP),
            VsDefPushButton(u"OK", IDOK, 75, 39, 50, 14),
            VsPushButton(u"Cancel", IDCANCEL, 129, 39, 50, 14),
        };
        return d;
    }();
    return t;
}

// Runs during static initialization; the function-local static makes sure the template is built
// before its first use.
const VsDialogTemplateRegistration registration(NameTemplate());

} // namespace

CNameDlg::CNameDlg(CWnd* parent) : CDialog(&NameTemplate(), parent)
{
    m_nIDTemplate = IDD;
}

void CNameDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_NAME, m_sName);
}
