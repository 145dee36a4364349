/*
 * Builds the Rotate Object dialog in code and lets one handler serve its eight angle buttons. The
 * button table feeds both the template and the handler, so an angle and its id have one place to
 * change. DoDataExchange moves the number between the edit and m_nAngle; a button press writes
 * both at once.
 */
#include "controls/RotateDlg.h"

namespace {

struct AngleButton {
    UINT id;
    int angle;
    const char16_t* text;
};
constexpr AngleButton kAngles[] = {
    {1080, 90, u"90"},   {1081, -90, u"-90"},   {1082, 45, u"45"},   {1083, -45, u"-45"},
    {1088, 135, u"135"}, {1089, -135, u"-135"}, {1092, 180, u"180"}, {1093, -180, u"-180"},
};

const VsDialogTemplate& RotateTemplate()
{
    static const VsDialogTemplate t = [] {
        VsDialogTemplate d{CRotateDlg::IDD, VS_DIALOG_STYLE | DS_CENTER, 0, 0, 0, 186, 100, u"Rotate Object", nullptr,
                           0, {}};
        // The check box is hidden further down by its index, 2, so new items belong after it.
        d.items = {
            VsLText(u"Angle", IDC_STATIC, 10, 11, 24, 8),
            VsEditText(CRotateDlg::IDC_ANGLE, 36, 9, 40, 13, ES_AUTOHSCROLL | WS_TABSTOP),
            VsCheckBox(u"Rotate Bitmap Layer", CRotateDlg::IDC_ROTATE_BITMAP, 84, 11, 95, 10, WS_TABSTOP),
        };
        // Two rows of four: positive angles above their negatives.
        for (size_t i = 0; i < std::size(kAngles); ++i) {
            // A pair shares a column: i = 5 (-135) gives column 2 and row 1, so x = 94 and y = 50.
            const int column = static_cast<int>(i / 2);
            const int row = static_cast<int>(i % 2);
            d.items.push_back(VsPushButton(kAngles[i].text, static_cast<int>(kAngles[i].id), 10 + column * 42,
                                           32 + row * 18, 38, 14, WS_TABSTOP));
        }
        d.items.push_back(VsDefPushButton(u"OK", IDOK, 75, 79, 50, 14));
        d.items.push_back(VsPushButton(u"Cancel", IDCANCEL, 129, 79, 50, 14));
        // The check box is in the template but not shown.
        d.items[2].style &= ~WS_VISIBLE;
        return d;
    }();
    return t;
}

const VsDialogTemplateRegistration registration(RotateTemplate());

} // namespace

BEGIN_MESSAGE_MAP(CRotateDlg, CDialog)
    ON_COMMAND_RANGE(IDC_ANGLE_FIRST, IDC_ANGLE_LAST, &CRotateDlg::OnAngleButton)
END_MESSAGE_MAP()

CRotateDlg::CRotateDlg(CWnd* parent) : CDialog(&RotateTemplate(), parent)
{
    m_nIDTemplate = IDD;
}

void CRotateDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_ANGLE, m_nAngle);
    DDX_Check(dx, IDC_ROTATE_BITMAP, m_bRotateBitmapLayer);
}

BOOL CRotateDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (CWnd* check = GetDlgItem(IDC_ROTATE_BITMAP)) check->EnableWindow(m_bEnableBitmapLayer);
    return TRUE;
}

void CRotateDlg::OnAngleButton(UINT id)
{
    // The message range has gaps: an id such as 1084 matches no entry and changes nothing.
    for (const AngleButton& a : kAngles)
        if (a.id == id) {
            m_nAngle = a.angle;
            // TRUE has the number read as signed, so the UINT made from -90 shows as -90.
            SetDlgItemInt(IDC_ANGLE, static_cast<UINT>(a.angle), TRUE);
        }
}
