/*
 * Builds the colour separation dialog from a template made in code and moves its settings between
 * the controls and the public members. One template object serves both the registration at program
 * start and the base class of each dialog. DoDataExchange works in both directions, filling the
 * controls when the dialog opens and reading them back on OK.
 */
#include "effects/NumColorsDlg.h"

namespace {

using D = CNumColorsDlg;

const VsDialogTemplate& NumColorsTemplate()
{
    // Being local to the function, the template is built on first use, so the registration below
    // can ask for it during start-up. It is built once and the returned reference stays valid for
    // later dialogs.
    static const VsDialogTemplate t = [] {
        VsDialogTemplate d{D::IDD, VS_DIALOG_STYLE | DS_CENTER, 0, 0, 0, 210, 197, u"Color Separation", nullptr, 0, {}};
        const DWORD number = ES_AUTOHSCROLL | WS_TABSTOP;
        // The order of the items matters: WS_GROUP on the Cutout button opens the radio group and
        // on Noise Filter ends it, so just the two layer buttons exclude each other.
        d.items = {
            VsGroupBox(u"", IDC_STATIC, 7, 4, 196, 30),
            VsLText(u"Number of colors:", IDC_STATIC, 16, 16, 80, 8),
            VsEditText(D::IDC_COLORS, 100, 14, 40, 13, number),
            VsLText(u"Paths / Layers", IDC_STATIC, 7, 42, 120, 8),
            VsRadioButton(u"Cutout (Standard)", D::IDC_CUTOUT, 16, 54, 180, 10, WS_GROUP | WS_TABSTOP),
            VsRadioButton(u"Overlapping (Stacked)", D::IDC_STACKED, 16, 66, 180, 10),
            VsCheckBox(u"Noise Filter", D::IDC_NOISE, 7, 84, 80, 10, WS_GROUP | WS_TABSTOP),
            VsEditText(D::IDC_NOISE_STRENGTH, 100, 82, 40, 13, number),
            VsLText(u"0-200", IDC_STATIC, 146, 84, 30, 8, SS_NOPREFIX),
            VsLText(u"def: 100", IDC_STATIC, 146, 94, 50, 8, SS_NOPREFIX),
            VsCheckBox(u"Despeckle", D::IDC_DESPECKLE, 7, 108, 80, 10, WS_TABSTOP),
            VsLText(u"Vectorization Fidelity", IDC_STATIC, 7, 126, 90, 8),
            VsEditText(D::IDC_FIDELITY, 100, 124, 40, 13, number),
            VsLText(u"20-300", IDC_STATIC, 146, 126, 30, 8, SS_NOPREFIX),
            VsLText(u"def: 200", IDC_STATIC, 146, 136, 50, 8, SS_NOPREFIX),
            VsCheckBox(u"Keep Black on Top Layer (Cartoon Outline)", D::IDC_BLACK_ON_TOP, 7, 154, 196, 10, WS_TABSTOP),
            VsDefPushButton(u"OK", IDOK, 99, 176, 50, 14, WS_GROUP),
            VsPushButton(u"Cancel", IDCANCEL, 153, 176, 50, 14),
        };
        return d;
    }();
    return t;
}

const VsDialogTemplateRegistration registration(NumColorsTemplate());

}  // namespace

CNumColorsDlg::CNumColorsDlg(CWnd* parent) : CDialog(&NumColorsTemplate(), parent)
{
    m_nIDTemplate = IDD;
}

void CNumColorsDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_COLORS, m_numColors);
    // Given the first button of the group, the exchange uses the position within it: 0 is Cutout,
    // 1 is Stacked.
    DDX_Radio(dx, IDC_CUTOUT, m_layerKind);
    DDX_Check(dx, IDC_NOISE, m_noiseFilter);
    DDX_Text(dx, IDC_NOISE_STRENGTH, m_noiseStrength);
    DDX_Check(dx, IDC_DESPECKLE, m_despeckle);
    DDX_Text(dx, IDC_FIDELITY, m_fidelity);
    DDX_Check(dx, IDC_BLACK_ON_TOP, m_blackOnTop);
}

BOOL CNumColorsDlg::OnInitDialog()
{
    // The base call comes first because it puts the members into the controls.
    CDialog::OnInitDialog();
    // The flag is looked at only here, so it must be set before the dialog runs. A disabled edit
    // keeps its text and is still read on OK, so m_fidelity comes back with the value it had.
    if (m_fidelityDisabled)
        if (CWnd* edit = GetDlgItem(IDC_FIDELITY))
            edit->EnableWindow(FALSE);
    return TRUE;
}
