/*
 * Builds the size dialog's template in code and carries sizes between the preset list, the members
 * and the edits. One template is registered at program start and handed to every dialog
 * constructed here. A chosen preset goes into the members first and from there into the edits;
 * "Set Static" takes the base class's OK path, and the reset button joins that path after setting
 * m_reset.
 */
#include "controls/ForceCanvasSize.h"

namespace {

using D = CForceCanvasSize;

const char16_t* const kHelp =
    u"Normally canvas size is dynamic and it resizes during export to accommodate all the objects.\n"
    u"If you set the Static size the export will be only from the area specified by the canvas.\n"
    u"You can switch between Static and Dynamic any time you want.";

// In list order; the last one carries a trailing blank, trimmed when read.
const char16_t* const kPresets[] = {u"Presets...", u"320 x 240", u"480 x 480", u"640 x 480", u"800 x 600 "};

const VsDialogTemplate& ForceCanvasTemplate()
{
    // Being local to the function, the template is complete on first use, so the registration
    // below can take it during start-up.
    static const VsDialogTemplate t = [] {
        VsDialogTemplate d{D::IDD, VS_DIALOG_STYLE | DS_CENTER, 0, 0, 0, 270, 116, u"Set Static Canvas Size", nullptr,
                           0, {}};
        std::vector<CString> presets(std::begin(kPresets), std::end(kPresets));
        d.items = {
            VsLText(kHelp, D::IDC_HELP_TEXT, 7, 7, 256, 50),
            VsLText(u"Width:", IDC_STATIC, 7, 68, 26, 8),
            VsEditText(D::IDC_WIDTH, 35, 66, 40, 13, ES_AUTOHSCROLL | WS_TABSTOP),
            VsLText(u"Height:", IDC_STATIC, 85, 68, 28, 8),
            VsEditText(D::IDC_HEIGHT, 115, 66, 40, 13, ES_AUTOHSCROLL | WS_TABSTOP),
            VsComboBox(D::IDC_PRESETS, 173, 66, 90, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, presets),
            VsDefPushButton(u"Set Static", IDOK, 77, 95, 56, 14),
            VsPushButton(u"Reset to Dynamic", D::IDC_RESET_DYNAMIC, 137, 95, 72, 14),
            VsPushButton(u"Cancel", IDCANCEL, 213, 95, 50, 14),
        };
        return d;
    }();
    return t;
}

const VsDialogTemplateRegistration registration(ForceCanvasTemplate());

} // namespace

BEGIN_MESSAGE_MAP(CForceCanvasSize, CDialog)
    ON_CBN_SELCHANGE(IDC_PRESETS, &CForceCanvasSize::OnPresetChosen)
    ON_BN_CLICKED(IDC_RESET_DYNAMIC, &CForceCanvasSize::OnResetToDynamic)
END_MESSAGE_MAP()

CForceCanvasSize::CForceCanvasSize(CWnd* parent)
    : CDialog(&ForceCanvasTemplate(), parent), m_help(kHelp)
{
    m_nIDTemplate = IDD;
}

int CForceCanvasSize::PresetForWidth(int width)
{
    // _ttoi stops at the first character that is no digit, so "640 x 480" reads as 640 and gives
    // 3. Entry 0 holds no number and is skipped; of two presets with one width the first would
    // win.
    for (int i = 1; i < static_cast<int>(std::size(kPresets)); ++i)
        if (_ttoi(kPresets[i]) == width) return i;
    return 0;
}

void CForceCanvasSize::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_WIDTH, m_width);
    DDX_Text(dx, IDC_HEIGHT, m_height);
    // The help label takes part in the exchange too, so m_help must hold the text before the
    // dialog opens or the label would be blanked.
    DDX_Text(dx, IDC_HELP_TEXT, m_help);
}

BOOL CForceCanvasSize::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The width alone picks the entry: the height stays until a preset is chosen.
    static_cast<CComboBox*>(GetDlgItem(IDC_PRESETS))->SetCurSel(PresetForWidth(m_width));
    return TRUE;
}

void CForceCanvasSize::OnPresetChosen()
{
    auto* presets = static_cast<CComboBox*>(GetDlgItem(IDC_PRESETS));
    const int chosen = presets->GetCurSel();
    // Entry 0 is the heading and -1 means no selection: neither changes the size.
    if (chosen < 1) return;
    // Both values come from the preset, so what the edits hold now does not matter.
    CString text;
    presets->GetLBText(chosen, text);
    // "800 x 600 " splits at index 4 into "800 " and " 600 ", which the trims turn into plain
    // numbers.
    const int x = text.Find(u'x');
    if (x < 0) return;
    CString width = text.Left(x), height = text.Mid(x + 1);
    width.Trim();
    height.Trim();
    m_width = _ttoi(width);
    m_height = _ttoi(height);
    UpdateData(FALSE);
}

void CForceCanvasSize::OnResetToDynamic()
{
    // Both buttons end with IDOK, so m_reset is what tells the opener them apart.
    m_reset = 1;
    OnOK();
}
