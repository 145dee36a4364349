/*
 * Asks for a project's password and compares it with the one held in the project's (c) line. The
 * dialog only collects the text in m_strPassword; the caller passes that and the line to Matches,
 * which extracts the stored password and compares.
 */
#include "document/PasswordDlg.h"

namespace {

const VsDialogTemplate& PasswordTemplate()
{
    static const VsDialogTemplate t = [] {
        VsDialogTemplate d{CPasswordDlg::IDD, VS_DIALOG_STYLE | DS_CENTER, 0, 0, 0, 186, 66, u"Production Locked",
                           nullptr, 0, {}};
        d.items = {
            VsLText(u"Usage of this file was locked by password:", IDC_STATIC, 7, 7, 172, 8),
            VsEditText(CPasswordDlg::IDC_PASSWORD, 7, 22, 172, 14, ES_PASSWORD | ES_AUTOHSCROLL | WS_TABSTOP),
            VsDefPushButton(u"OK", IDOK, 63, 45, 50, 14),
        };
        return d;
    }();
    return t;
}

const VsDialogTemplateRegistration registration(PasswordTemplate());

} // namespace

CPasswordDlg::CPasswordDlg(CWnd* parent) : CDialog(&PasswordTemplate(), parent)
{
    m_nIDTemplate = IDD;
}

void CPasswordDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_PASSWORD, m_strPassword);
}

CString CPasswordDlg::StoredPassword(const CString& copyrightLine)
{
    const int marker = copyrightLine.Find(u"PWD:");
    if (marker < 0) return CString();
    // Skips the 4 characters of the marker: "PWD:abcLOCK:1" gives "abc". Blanks are not trimmed,
    // so one before "LOCK:" belongs to the password.
    CString stored = copyrightLine.Mid(marker + 4);
    const int lock = stored.Find(u"LOCK:");
    if (lock >= 0) stored = stored.Left(lock);
    return stored;
}

bool CPasswordDlg::Matches(const CString& copyrightLine, const CString& entered)
{
    // Works on copies, since both are lowered for the comparison. A line without "PWD:" yields an
    // empty text, which only an empty entry equals.
    CString stored = StoredPassword(copyrightLine);
    CString typed = entered;
    stored.MakeLower();
    typed.MakeLower();
    return stored == typed;
}
