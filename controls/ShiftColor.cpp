/*
 * Builds the Shift Color dialog around two colour strips and offers the arithmetic that applies
 * the chosen shift to a colour. The opener sets m_crFrom and m_crTo beforehand; OnInitDialog hands
 * them to the strips, and OnOK takes the strips' colours back. Cancel leaves both members
 * unchanged.
 */
#include "controls/ShiftColor.h"

#include <algorithm>

namespace {

const VsDialogTemplate& ShiftTemplate()
{
    static const VsDialogTemplate t = [] {
        VsDialogTemplate d{CShiftColor::IDD, VS_DIALOG_STYLE | DS_CENTER, 0, 0, 0, 232, 116, u"Shift Color", nullptr,
                           0, {}};
        d.items = {
            VsLText(u"Shift the fill color of all objects in the selection", IDC_STATIC, 7, 7, 218, 8),
            VsGroupBox(u"From:", IDC_STATIC, 7, 18, 218, 34),
            VsControl(u"", CShiftColor::IDC_FROM, TRACKBAR_CLASS, TBS_BOTH | TBS_NOTICKS | WS_TABSTOP, 14, 31, 204, 16),
            VsGroupBox(u"Towards:", IDC_STATIC, 7, 54, 218, 34),
            VsControl(u"", CShiftColor::IDC_TO, TRACKBAR_CLASS, TBS_BOTH | TBS_NOTICKS | WS_TABSTOP, 14, 67, 204, 16),
            VsDefPushButton(u"OK", IDOK, 121, 95, 50, 14),
            VsPushButton(u"Cancel", IDCANCEL, 175, 95, 50, 14),
        };
        return d;
    }();
    return t;
}

const VsDialogTemplateRegistration registration(ShiftTemplate());

} // namespace

CShiftColor::CShiftColor(CWnd* parent) : CDialog(&ShiftTemplate(), parent)
{
    m_nIDTemplate = IDD;
}

COLORREF CShiftColor::Shifted(COLORREF color, COLORREF from, COLORREF to)
{
    // Each channel moves by the same difference whatever its value: 200 with from 100 and to 180
    // would be 280 and is held at 255.
    auto channel = [](int value, int a, int b) { return std::clamp(value + (b - a), 0, 255); };
    return RGB(channel(GetRValue(color), GetRValue(from), GetRValue(to)),
               channel(GetGValue(color), GetGValue(from), GetGValue(to)),
               channel(GetBValue(color), GetBValue(from), GetBValue(to)));
}

void CShiftColor::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_FROM, m_selFrom);
    DDX_Control(dx, IDC_TO, m_selTo);
}

BOOL CShiftColor::OnInitDialog()
{
    // Must come first: it runs the data exchange that ties the two strips to their windows, which
    // the loop then uses.
    CDialog::OnInitDialog();
    for (auto [strip, color] : {std::pair<CColorSelect*, COLORREF>{&m_selFrom, m_crFrom}, {&m_selTo, m_crTo}}) {
        strip->m_crPrimary = color;
        strip->SetActive(TRUE);
        strip->LayoutSwatch();
        strip->Invalidate();
    }
    return TRUE;
}

void CShiftColor::OnOK()
{
    // DoDataExchange only connects the strips and carries no colours, so they are copied by hand.
    m_crFrom = m_selFrom.m_crPrimary;
    m_crTo = m_selTo.m_crPrimary;
    EndDialog(IDOK);
}
