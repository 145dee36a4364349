/*
 * Adjusts the tonal range of a bitmap with five sliders: two input limits, two output limits and a
 * gamma. A release with scroll code 8 and the Reset button both lead to Adjust, which restores the
 * target from the backup, loads the slider positions into m_lut and applies it. The result
 * therefore depends on the current positions alone, not on the path taken to them. The target and
 * backup must both cover width times height pixels of four bytes.
 */
#include "effects/LevelsDlg.h"

#include "effects/EffectDialogServices.h"

#include <algorithm>
#include <cstring>

namespace {

using D = CLevelsDlg;

const VsDialogTemplate& LevelsTemplate()
{
    static const VsDialogTemplate t = [] {
        VsDialogTemplate d{D::IDD, VS_DIALOG_STYLE | DS_CENTER, 0, 0, 0, 220, 152, u"Levels", nullptr, 0, {}};
        const DWORD slider = TBS_BOTH | TBS_NOTICKS | WS_TABSTOP;
        d.items = {
            VsLText(u"Input Levels", D::IDC_INPUT_HEAD, 0, 0, 220, 12),
            VsLText(u"Shadows", IDC_STATIC, 7, 16, 74, 8),
            VsControl(u"", D::IDC_IN_LOW, TRACKBAR_CLASS, slider, 84, 14, 129, 14),
            VsLText(u"Midtones (Gamma)", IDC_STATIC, 7, 34, 74, 8),
            VsControl(u"", D::IDC_GAMMA, TRACKBAR_CLASS, slider, 84, 32, 129, 14),
            VsLText(u"Highlights", IDC_STATIC, 7, 52, 74, 8),
            VsControl(u"", D::IDC_IN_HIGH, TRACKBAR_CLASS, slider, 84, 50, 129, 14),
            VsLText(u"Output Levels", D::IDC_OUTPUT_HEAD, 0, 74, 220, 12),
            VsLText(u"Shadows", IDC_STATIC, 7, 90, 74, 8),
            VsControl(u"", D::IDC_OUT_LOW, TRACKBAR_CLASS, slider, 84, 88, 129, 14),
            VsLText(u"Highlights", IDC_STATIC, 7, 108, 74, 8),
            VsControl(u"", D::IDC_OUT_HIGH, TRACKBAR_CLASS, slider, 84, 106, 129, 14),
            VsPushButton(u"Reset", D::IDC_RESET, 7, 131, 50, 14),
            VsDefPushButton(u"OK", IDOK, 109, 131, 50, 14),
            VsPushButton(u"Cancel", IDCANCEL, 163, 131, 50, 14),
        };
        return d;
    }();
    return t;
}

const VsDialogTemplateRegistration registration(LevelsTemplate());

}  // namespace

BEGIN_MESSAGE_MAP(CLevelsDlg, CDialog)
    ON_WM_HSCROLL()
    ON_BN_CLICKED(IDC_RESET, &CLevelsDlg::OnReset)
END_MESSAGE_MAP()

CLevelsDlg::CLevelsDlg(CWnd* parent) : CDialog(&LevelsTemplate(), parent)
{
    m_nIDTemplate = IDD;
}

// Maps the slider to gamma in two straight pieces that meet at 1.0: below 100 a step is 0.01,
// above it 0.02. Position 50 gives 0.5, 150 gives 2.0 and 200 gives 3.0. Position 0 counts as 1,
// so the gamma never reaches 0.
double CLevelsDlg::GammaOf(int position)
{
    const int g = std::max(position, 1);
    if (g < 100)
        return g / 100.0;
    if (g == 100)
        return 1.0;
    return (g - 100) / 50.0 + 1;
}

void CLevelsDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_IN_LOW, m_inLow);
    DDX_Control(dx, IDC_GAMMA, m_gamma);
    DDX_Control(dx, IDC_IN_HIGH, m_inHigh);
    DDX_Control(dx, IDC_OUT_LOW, m_outLow);
    DDX_Control(dx, IDC_OUT_HIGH, m_outHigh);
    DDX_Control(dx, IDC_INPUT_HEAD, m_inputHead);
    DDX_Control(dx, IDC_OUTPUT_HEAD, m_outputHead);
}

BOOL CLevelsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The shared setup runs first, and the gamma slider then replaces its upper end, so that its
    // neutral 100 sits exactly in the middle of 0..200.
    for (CSliderEx* s : {&m_inLow, &m_gamma, &m_inHigh, &m_outLow, &m_outHigh}) {
        s->m_nMin = 0;
        s->m_nMax = 255;
        s->m_bShowValue = true;
    }
    m_gamma.m_nMax = 200;
    m_gamma.m_bCentred = true;
    m_inLow.SetPos(0);
    m_gamma.SetPos(100);
    m_inHigh.SetPos(255);
    m_outLow.SetPos(0);
    m_outHigh.SetPos(255);
    return TRUE;
}

void CLevelsDlg::Adjust()
{
    // Lets the dialog run without buffers: the sliders still move, but no pixels are touched and
    // nothing is redrawn.
    if (!m_pTarget || !m_pBackup)
        return;
    const double gamma = GammaOf(m_gamma.m_nPos);
    std::memcpy(m_pTarget, m_pBackup, size_t(m_width) * size_t(m_height) * 4);
    // Both input limits come before both output limits. The levels must be set before ApplyToBGRA,
    // as it receives just the pixels and their size.
    m_lut.SetLevels(m_inLow.m_nPos, m_inHigh.m_nPos, m_outLow.m_nPos, m_outHigh.m_nPos, gamma);
    m_lut.ApplyToBGRA(m_pTarget, m_width, m_height);
    if (m_pView)
        m_pView->RerenderCurrentObject();
}

void CLevelsDlg::OnHScroll(UINT code, UINT, CScrollBar*)
{
    if (code == 8)
        Adjust();
    Default();
}

void CLevelsDlg::OnReset()
{
    // These positions must equal the starting ones in OnInitDialog: full input and output ranges
    // and a gamma of 1.0.
    m_inLow.SetPos(0);
    m_gamma.SetPos(100);
    m_inHigh.SetPos(255);
    m_outLow.SetPos(0);
    m_outHigh.SetPos(255);
    // Moving the sliders changes no pixels by itself, so the picture is rebuilt here without
    // waiting for a scroll message.
    Adjust();
}
