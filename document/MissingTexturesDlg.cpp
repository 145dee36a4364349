/*
 * Builds the warning dialog's template in code, registers it during static initialisation and
 * fills the read-only list from m_strList through the data exchange. The caller sets m_strList
 * before the dialog is shown.
 */
#include "document/MissingTexturesDlg.h"

namespace {

const VsDialogTemplate& MissingTemplate()
{
    // Built on first use, so the registration below and every dialog constructed share one
    // template whichever asks first.
    static const VsDialogTemplate t = [] {
        VsDialogTemplate d{CMissingTexturesDlg::IDD, VS_DIALOG_STYLE | DS_CENTER, 0, 0, 0, 186, 162, u"Warning",
                           nullptr, 0, {}};
        d.items = {
            VsLText(u"Some objects requested textures which are not present on your system", IDC_STATIC, 7, 7,
                    172, 18),
            VsEditText(CMissingTexturesDlg::IDC_LIST, 7, 28, 172, 107,
                       ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY | WS_VSCROLL | WS_TABSTOP),
            VsDefPushButton(u"OK", IDOK, 67, 141, 50, 14),
            // Kept for Escape; never shown.
            VsPushButton(u"Cancel", IDCANCEL, 129, 7, 50, 14, WS_TABSTOP),
        };
        // This reaches Cancel through back(), so Cancel has to stay the last item; one added after
        // it would be hidden in its place.
        d.items.back().style &= ~DWORD(WS_VISIBLE);
        return d;
    }();
    return t;
}

const VsDialogTemplateRegistration registration(MissingTemplate());

} // namespace

CMissingTexturesDlg::CMissingTexturesDlg(CWnd* parent) : CDialog(&MissingTemplate(), parent)
{
    m_nIDTemplate = IDD;
}

void CMissingTexturesDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_LIST, m_strList);
}
