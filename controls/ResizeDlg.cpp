/*
 * Lets the user choose how a picture is resized: by percent, to a width, a height or both, and
 * with which filter. The dialog is built from a template in code, and DoDataExchange carries
 * values between the controls and the public members. Each click on a mode runs UpdateEnabling,
 * which leaves usable only the number boxes that mode needs.
 */
#include "controls/ResizeDlg.h"

namespace {

using D = CResizeDlg;

// Built on the first call and kept for the whole run, so both the registration below and the
// constructor can hold on to the same object.
const VsDialogTemplate& ResizeTemplate()
{
    static const VsDialogTemplate t = [] {
        // The order of the items matters: a radio group runs from one WS_GROUP item to the next,
        // and DDX_Radio numbers the buttons by their place in it.
        VsDialogTemplate d{D::IDD, VS_DIALOG_STYLE | DS_CENTER, 0, 0, 0, 232, 176, u"Resize Settings", nullptr, 0, {}};
        d.items = {
            VsRadioButton(u"Resize to", D::IDC_MODE_PERCENT, 10, 10, 62, 10, WS_GROUP | WS_TABSTOP),
            VsRadioButton(u"Maximum Width", D::IDC_MODE_WIDTH, 10, 26, 90, 10),
            VsRadioButton(u"Maximum Height", D::IDC_MODE_HEIGHT, 10, 42, 90, 10),
            VsRadioButton(u"Must fit into box ", D::IDC_MODE_BOX, 10, 58, 90, 10),
            VsRadioButton(u"Force resize to", D::IDC_MODE_FORCE, 10, 74, 90, 10),
            VsEditText(D::IDC_PERCENT, 106, 8, 30, 13, ES_NUMBER | ES_AUTOHSCROLL | WS_GROUP | WS_TABSTOP),
            VsControl(u"", D::IDC_PERCENT_SLIDER, WC_BUTTON, BS_OWNERDRAW, 136, 8, 8, 13),
            VsLText(u"% of original", IDC_STATIC, 148, 10, 70, 8),
            VsLText(u"Width", IDC_STATIC, 106, 30, 40, 8),
            VsEditText(D::IDC_WIDTH, 106, 40, 40, 13, ES_NUMBER | ES_AUTOHSCROLL | WS_TABSTOP),
            VsCText(u"x", IDC_STATIC, 148, 42, 10, 8),
            VsLText(u"Height", IDC_STATIC, 160, 30, 40, 8),
            VsEditText(D::IDC_HEIGHT, 160, 40, 40, 13, ES_NUMBER | ES_AUTOHSCROLL | WS_TABSTOP),
            VsLText(u"Keep aspect ratio", IDC_STATIC, 106, 60, 110, 8),
            VsGroupBox(u"Filter", IDC_STATIC, 7, 92, 218, 30),
            VsRadioButton(u"2 pass Bilinear", D::IDC_FILTER_BILINEAR, 16, 107, 90, 10, WS_GROUP | WS_TABSTOP),
            VsRadioButton(u"Bicubic", D::IDC_FILTER_BICUBIC, 120, 107, 90, 10),
            VsLText(u"Tip: when resizing down, also use Sharpen from Auto Effects for the best image quality.",
                    IDC_STATIC, 7, 128, 218, 18),
            VsDefPushButton(u"OK", IDOK, 121, 155, 50, 14, WS_GROUP),
            VsPushButton(u"Cancel", IDCANCEL, 175, 155, 50, 14),
        };
        return d;
    }();
    return t;
}

const VsDialogTemplateRegistration registration(ResizeTemplate());

} // namespace

BEGIN_MESSAGE_MAP(CResizeDlg, CDialog)
    ON_BN_CLICKED(IDC_MODE_PERCENT, &CResizeDlg::OnMode)
    ON_BN_CLICKED(IDC_MODE_WIDTH, &CResizeDlg::OnMode)
    ON_BN_CLICKED(IDC_MODE_HEIGHT, &CResizeDlg::OnMode)
    ON_BN_CLICKED(IDC_MODE_BOX, &CResizeDlg::OnMode)
    ON_BN_CLICKED(IDC_MODE_FORCE, &CResizeDlg::OnMode)
END_MESSAGE_MAP()

CResizeDlg::CResizeDlg(CWnd* parent) : CDialog(&ResizeTemplate(), parent)
{
    m_nIDTemplate = IDD;
}

void CResizeDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    // Gives 0 for percent, 1 for width, 2 for height, 3 for the box and 4 for a forced size.
    DDX_Radio(dx, IDC_MODE_PERCENT, m_nMode);
    DDX_Text(dx, IDC_PERCENT, m_nPercent);
    DDX_Control(dx, IDC_PERCENT_SLIDER, m_sliderPercent);
    DDX_Text(dx, IDC_WIDTH, m_nWidth);
    DDX_Text(dx, IDC_HEIGHT, m_nHeight);
    // 0 is bilinear and 1 bicubic; -1, the starting value, leaves both buttons clear.
    DDX_Radio(dx, IDC_FILTER_BILINEAR, m_nFilter);
}

BOOL CResizeDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Has to follow the base call, whose data exchange attaches m_sliderPercent to its control.
    m_sliderPercent.SetBuddy(GetDlgItem(IDC_PERCENT), 10.0, 100.0, TRUE);
    UpdateEnabling();
    return TRUE;
}

void CResizeDlg::OnMode()
{
    UpdateEnabling();
}

// Reads the controls first, so m_nMode is the button just clicked. If a field cannot be read, the
// boxes stay as they were. Mode 1 opens only the width, mode 3 both width and height, and mode 0
// only the percentage.
void CResizeDlg::UpdateEnabling()
{
    if (!UpdateData(TRUE)) return;
    const int m = m_nMode;
    if (CWnd* w = GetDlgItem(IDC_PERCENT)) w->EnableWindow(m == 0);
    if (CWnd* w = GetDlgItem(IDC_WIDTH)) w->EnableWindow(m == 1 || m == 3 || m == 4);
    if (CWnd* w = GetDlgItem(IDC_HEIGHT)) w->EnableWindow(m == 2 || m == 3 || m == 4);
    UpdateData(FALSE);
}
