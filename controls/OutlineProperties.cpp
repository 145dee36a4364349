/*
 * Runs a modal dialog that edits an outline's kind, colour and width through public members. Kind
 * and colour pass through DoDataExchange in both directions, while the width is set on the slider
 * at the start and read back only on OK.
 */
#include "controls/OutlineProperties.h"

#include "platform/uikit/KitColorPopup.h"

namespace {

using D = COutlineProperties;

const VsDialogTemplate& OutlineTemplate()
{
    static const VsDialogTemplate t = [] {
        VsDialogTemplate d{D::IDD, VS_DIALOG_STYLE | DS_CENTER, 0, 0, 0, 186, 100, u"Outline", nullptr, 0, {}};
        d.items = {
            VsLText(u"Outline", D::IDC_HEAD, 7, 7, 172, 12),
            VsComboBox(D::IDC_KIND, 7, 26, 172, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP,
                       {u"No Outline", u"Solid Outline", u"Thick Outline", u"Soft Outline", u"Blured"}),
            VsControl(u"Color", D::IDC_COLOR, KIT_COLORPICKER_CLASS, WS_TABSTOP, 7, 47, 44, 16),
            VsControl(u"", D::IDC_WIDTH, TRACKBAR_CLASS, TBS_BOTH | TBS_NOTICKS | WS_TABSTOP, 57, 45, 122, 20),
            VsDefPushButton(u"OK", IDOK, 75, 79, 50, 14),
            VsPushButton(u"Cancel", IDCANCEL, 129, 79, 50, 14),
        };
        return d;
    }();
    return t;
}

// Registers the template during static initialisation; the function's local static is built by
// this first call.
const VsDialogTemplateRegistration registration(OutlineTemplate());

} // namespace

BEGIN_MESSAGE_MAP(COutlineProperties, CDialog)
    ON_CONTROL(KITCPN_SELENDOK, IDC_COLOR, &COutlineProperties::OnColorChosen)
END_MESSAGE_MAP()

COutlineProperties::COutlineProperties(CWnd* parent) : CDialog(&OutlineTemplate(), parent)
{
    m_nIDTemplate = IDD;
}

CKitColorPicker* COutlineProperties::Picker()
{
    // Gives null when the control is absent or of another class, so callers test the result.
    return dynamic_cast<CKitColorPicker*>(GetDlgItem(IDC_COLOR));
}

void COutlineProperties::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_HEAD, m_head);
    DDX_Control(dx, IDC_WIDTH, m_slider);
    DDX_CBIndex(dx, IDC_KIND, m_kind);
    if (CKitColorPicker* picker = Picker()) {
        if (dx->m_bSaveAndValidate)
            m_color = picker->GetColor();
        else
            picker->SetColor(m_color);
    }
}

BOOL COutlineProperties::OnInitDialog()
{
    // The range is set before the base call, which runs the first data exchange and attaches
    // m_slider to its control; the position follows once that is done.
    m_slider.m_nMin = 0;
    m_slider.m_nMax = kMaxWidth;
    m_slider.m_bShowValue = true;
    CDialog::OnInitDialog();
    if (CKitColorPicker* picker = Picker()) picker->SetDefaultColor(RGB(0, 0, 0));
    m_slider.SetPos(m_width);
    return TRUE;
}

void COutlineProperties::OnColorChosen()
{
    // Stores kind and colour while the dialog is still open, so after Cancel these members may
    // already differ from what the opener set.
    UpdateData(TRUE);
}

void COutlineProperties::OnOK()
{
    // A failed exchange keeps the dialog open and m_width unchanged.
    if (!UpdateData(TRUE)) return;
    m_width = m_slider.m_nPos;
    EndDialog(IDOK);
}
