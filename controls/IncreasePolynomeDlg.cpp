/*
 * Asks for a number of divisions and shows the resulting factor while it is typed. One static
 * template serves both the registration and the constructor. OnTimesChanged feeds FactorFor on
 * each edit, and OnOK reads the fields again through DoDataExchange before it checks the limit, so
 * the limit is enforced at OK and not during typing.
 */
#include "controls/IncreasePolynomeDlg.h"

namespace {

using D = CIncreasePolynomeDlg;

const VsDialogTemplate& IncreaseTemplate()
{
    // Built on the first call and kept for the whole run, so the constructor can pass its address
    // on.
    static const VsDialogTemplate t = [] {
        VsDialogTemplate d{D::IDD, VS_DIALOG_STYLE | DS_CENTER, 0, 0, 0, 262, 72, u"Increase Curves", nullptr, 0, {}};
        d.items = {
            VsLText(u"Divide each Bezier Curve", IDC_STATIC, 7, 9, 90, 8),
            VsEditText(D::IDC_TIMES, 99, 7, 30, 13, ES_AUTOHSCROLL | WS_TABSTOP),
            VsLText(u"^2 times.", IDC_STATIC, 133, 9, 40, 8),
            VsLText(u"This will increase the number of curves in the node path", IDC_STATIC, 7, 29, 184, 8),
            VsEditText(D::IDC_FACTOR, 193, 27, 34, 13, ES_AUTOHSCROLL | ES_READONLY),
            VsLText(u"times", IDC_STATIC, 231, 29, 24, 8),
            VsDefPushButton(u"OK", IDOK, 151, 51, 50, 14),
            VsPushButton(u"Cancel", IDCANCEL, 205, 51, 50, 14),
        };
        return d;
    }();
    return t;
}

const VsDialogTemplateRegistration registration(IncreaseTemplate());

} // namespace

BEGIN_MESSAGE_MAP(CIncreasePolynomeDlg, CDialog)
    ON_EN_CHANGE(IDC_TIMES, &CIncreasePolynomeDlg::OnTimesChanged)
END_MESSAGE_MAP()

CIncreasePolynomeDlg::CIncreasePolynomeDlg(CWnd* parent) : CDialog(&IncreaseTemplate(), parent)
{
    m_nIDTemplate = IDD;
}

double CIncreasePolynomeDlg::FactorFor(int times)
{
    // In floating point: a large typed number must not overflow the square.
    const double factor = static_cast<double>(times) * times;
    // 3 gives 9 and 8 gives 64; 1 would give 1 and is replaced by 1.5.
    return factor == 1.0 ? 1.5 : factor;
}

void CIncreasePolynomeDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_TIMES, m_times);
    DDX_Text(dx, IDC_FACTOR, m_factor);
}

void CIncreasePolynomeDlg::OnTimesChanged()
{
    CString text;
    GetDlgItemText(IDC_TIMES, text);
    const int times = _ttoi(text);
    m_times = static_cast<UINT>(times);
    m_factor = FactorFor(times);
    // Only the factor is written back: rewriting the field being typed in
    // would turn an emptied field into "0" under the user's cursor.
    CString shown;
    // Fifteen digits keep large squares plain: 100000 shows 10000000000, not 1e+10, and 1.5 stays
    // 1.5.
    shown.Format(u"%.15g", m_factor);
    AfxSetWindowText(GetDlgItem(IDC_FACTOR)->m_hWnd, shown);
}

void CIncreasePolynomeDlg::OnOK()
{
    // Text that does not convert stops here and leaves the dialog open; after that 8 passes and 9
    // is refused.
    if (!UpdateData(TRUE)) return;
    if (m_times > kMaxTimes) {
        AfxMessageBox(u"The maximum is 8^2 times", MB_OK);
        return;
    }
    EndDialog(IDOK);
}
