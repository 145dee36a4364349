/*
 * Shifts hue, saturation and lightness of a bitmap through three centred sliders. OnInitDialog
 * sets the ranges with the neutral value in the middle, and OnHScroll restores the target from the
 * backup before handing the offsets to m_lut. Both buffers must hold width times height pixels of
 * four bytes. Nothing is stored between two openings.
 */
#include "effects/HueSatDlg.h"

#include "effects/EffectDialogServices.h"

#include <cstring>

namespace {

using D = CHueSatDlg;

const VsDialogTemplate& HueSatTemplate()
{
    static const VsDialogTemplate t = [] {
        VsDialogTemplate d{D::IDD, VS_DIALOG_STYLE | DS_CENTER, 0, 0, 0, 200, 112, u"Hue/Saturation", nullptr, 0, {}};
        const DWORD slider = TBS_BOTH | TBS_NOTICKS | WS_TABSTOP;
        d.items = {
            VsLText(u"Hue", IDC_STATIC, 7, 6, 100, 8),
            VsControl(u"", D::IDC_HUE, TRACKBAR_CLASS, slider, 7, 16, 186, 14),
            VsLText(u"Saturation", IDC_STATIC, 7, 34, 100, 8),
            VsControl(u"", D::IDC_SATURATION, TRACKBAR_CLASS, slider, 7, 44, 186, 14),
            VsLText(u"Lightness", IDC_STATIC, 7, 62, 100, 8),
            VsControl(u"", D::IDC_LIGHTNESS, TRACKBAR_CLASS, slider, 7, 72, 186, 14),
            VsDefPushButton(u"OK", IDOK, 89, 92, 50, 14),
            VsPushButton(u"Cancel", IDCANCEL, 143, 92, 50, 14),
        };
        return d;
    }();
    return t;
}

// Runs during start-up; the static inside HueSatTemplate guarantees that the template is complete
// by then.
const VsDialogTemplateRegistration registration(HueSatTemplate());

}  // namespace

BEGIN_MESSAGE_MAP(CHueSatDlg, CDialog)
    ON_WM_HSCROLL()
END_MESSAGE_MAP()

CHueSatDlg::CHueSatDlg(CWnd* parent) : CDialog(&HueSatTemplate(), parent)
{
    m_nIDTemplate = IDD;
}

void CHueSatDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_HUE, m_hue);
    DDX_Control(dx, IDC_SATURATION, m_saturation);
    DDX_Control(dx, IDC_LIGHTNESS, m_lightness);
}

BOOL CHueSatDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    struct Setup {
        CSliderEx* slider;
        int max, start;
    };
    // The start positions are the offsets that OnHScroll subtracts, so an untouched slider stands
    // for a change of 0; change both together.
    for (const Setup& s : {Setup{&m_hue, 360, 180}, Setup{&m_saturation, 200, 100}, Setup{&m_lightness, 200, 100}}) {
        s.slider->m_nMin = 0;
        s.slider->m_nMax = s.max;
        s.slider->m_bCentred = true;
        s.slider->m_bShowValue = true;
        s.slider->SetPos(s.start);
    }
    return TRUE;
}

void CHueSatDlg::OnHScroll(UINT code, UINT, CScrollBar*)
{
    if (code == 8 && m_pTarget && m_pBackup) {
        // Without this restore each release would act on the result of the last one, and moving a
        // slider back would not bring back the old colours.
        std::memcpy(m_pTarget, m_pBackup, size_t(m_width) * size_t(m_height) * 4);
        // Lightness goes in before saturation, unlike the order on screen. Hue position 200
        // becomes +20, and saturation position 70 becomes -30.
        m_lut.ApplyHueSaturation(m_pTarget, m_width, m_height, m_hue.m_nPos - 180, m_lightness.m_nPos - 100,
                                 m_saturation.m_nPos - 100, 0);
        if (m_pView)
            m_pView->RerenderCurrentObject();
    }
    Default();
}
