/*
 * Runs a two-slider dialog that recomputes a bitmap from its saved copy whenever a slider move
 * ends. The opener must set the pixel pointers, size and view before any slider moves.
 * OnInitDialog puts both sliders at their neutral middle, and OnHScroll hands finished moves to
 * ApplyPositions, which reads both positions afresh.
 */
#include "app/BrightContrDlg.h"

#include "effects/EffectDialogServices.h"

#include <cstring>

namespace {

using D = CBrightContrDlg;

const VsDialogTemplate& BrightContrTemplate()
{
    static const VsDialogTemplate t = [] {
        VsDialogTemplate d{D::IDD, VS_DIALOG_STYLE | DS_CENTER, 0, 0, 0, 220, 80, u"Brightness and Contrast", nullptr,
                           0, {}};
        const DWORD slider = TBS_BOTH | WS_TABSTOP;
        d.items = {
            VsLText(u"Brightness", IDC_STATIC, 7, 12, 44, 8),
            VsCText(u"-", IDC_STATIC, 52, 12, 8, 8),
            VsControl(u"", D::IDC_BRIGHTNESS, TRACKBAR_CLASS, slider, 60, 7, 140, 18),
            VsCText(u"+", IDC_STATIC, 202, 12, 8, 8),
            VsLText(u"Contrast", IDC_STATIC, 7, 38, 44, 8),
            VsCText(u"-", IDC_STATIC, 52, 38, 8, 8),
            VsControl(u"", D::IDC_CONTRAST, TRACKBAR_CLASS, slider, 60, 33, 140, 18),
            VsCText(u"+", IDC_STATIC, 202, 38, 8, 8),
            VsDefPushButton(u"OK", IDOK, 109, 59, 50, 14),
            VsPushButton(u"Cancel", IDCANCEL, 163, 59, 50, 14),
        };
        return d;
    }();
    return t;
}

const VsDialogTemplateRegistration registration(BrightContrTemplate());

} // namespace

BEGIN_MESSAGE_MAP(CBrightContrDlg, CDialog)
    ON_WM_HSCROLL()
END_MESSAGE_MAP()

CBrightContrDlg::CBrightContrDlg(CWnd* parent) : CDialog(&BrightContrTemplate(), parent)
{
    m_nIDTemplate = IDD;
}

void CBrightContrDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_BRIGHTNESS, m_brightness);
    DDX_Control(dx, IDC_CONTRAST, m_contrast);
}

BOOL CBrightContrDlg::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches the slider members; they can't be set up
    // before it.
    CDialog::OnInitDialog();
    for (CSliderCtrl* s : {&m_brightness, &m_contrast}) {
        s->SetRange(0, 2 * kMiddle);
        s->SetPos(kMiddle);
        s->ClearTics();
        for (int tic : {63, kMiddle, 191}) s->SetTic(tic);
    }
    return TRUE;
}

void CBrightContrDlg::OnHScroll(UINT code, UINT, CScrollBar*)
{
    // Steps during a drag are skipped, so the whole bitmap is mapped once per move.
    if (code == TB_ENDTRACK) ApplyPositions();
}

void CBrightContrDlg::ApplyPositions()
{
    // The size test also keeps a negative value from turning huge in the size_t casts below.
    if (!m_pPixels || !m_pSaved || m_nWidth <= 0 || m_nHeight <= 0) return;
    // Positions become offsets from -127 to 127: 190 gives 63.
    m_lut.SetBrightnessContrast(m_brightness.GetPos() - kMiddle, m_contrast.GetPos() - kMiddle);
    // Starting from the saved copy keeps successive moves from adding up. Rows are unpadded: 100 x
    // 50 pixels take 20000 bytes.
    std::memcpy(m_pPixels, m_pSaved, static_cast<size_t>(m_nWidth) * static_cast<size_t>(m_nHeight) * 4);
    m_lut.ApplyToBGRA(m_pPixels, m_nWidth, m_nHeight);
    if (!m_pView) return;
    m_pView->RerenderCurrentObject();
}
