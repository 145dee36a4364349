/*
 * Runs the print size dialog on top of CPrintSizeDlgBase. OnInitDialog fills the preset list and
 * does a first calculation; choosing a preset writes its size into the fields and switches to mode
 * 2. ComputeSizes turns the current choice into the text lines and the warning, and EnableEdits
 * opens the inputs that belong to the mode.
 */
#include "exchange/PrintOptionDlg.h"

namespace {

using D = CPrintOptionDlg;

const VsDialogTemplate& PrintOptionTemplate()
{
    // Built once, on the first call, which the registration below makes during static
    // initialisation.
    static const VsDialogTemplate t = [] {
        VsDialogTemplate d{D::IDD, VS_DIALOG_STYLE | DS_CENTER, 0, 0, 0, 318, 176, u"Print Size Set", nullptr, 0, {}};
        d.items = PrintModeItems(u"Stretch to fit", u"Fit Into Format");
        const std::vector<VsDialogItem> own = {
            VsComboBox(D::IDC_COMBO, 96, 47, 76, 120, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
            VsEditText(D::IDC_DPI, 96, 33, 40, 12, ES_AUTOHSCROLL | WS_TABSTOP),
            VsControl(u"", D::IDC_PREVIEW_PLACE, WC_STATIC, SS_BLACKFRAME, 186, 7, 125, 140),
            VsControl(u"", D::IDC_WARNING, WC_STATIC, SS_BITMAP, 157, 125, 16, 16),
            VsDefPushButton(u"Set", IDOK, 207, 155, 50, 14),
            VsPushButton(u"Cancel", IDCANCEL, 261, 155, 50, 14),
        };
        d.items.insert(d.items.end(), own.begin(), own.end());
        for (VsDialogItem& item : PrintSizeTexts(7, 94, 170)) d.items.push_back(item);
        return d;
    }();
    return t;
}

const VsDialogTemplateRegistration registration(PrintOptionTemplate());

} // namespace

BEGIN_MESSAGE_MAP(CPrintOptionDlg, CPrintSizeDlgBase)
    ON_CBN_SELCHANGE(IDC_COMBO, &CPrintOptionDlg::OnPresetChosen)
END_MESSAGE_MAP()

CPrintOptionDlg::CPrintOptionDlg(CWnd* parent) : CPrintSizeDlgBase(&PrintOptionTemplate(), IDD, parent) {}

const std::vector<CString>& CPrintOptionDlg::PaperPresets()
{
    // Entry 0 is the heading. A new entry must be text that ParsePaperPreset can read, or choosing
    // it does nothing.
    static const std::vector<CString> presets = {
        u"Presets..",    u"4.0 x 3.0  DC", u"5.0 x 3.5",    u"6.0 x 4.0",          u"6.0 x 4.5  DC",
        u"7.0 x 5.0",    u"8.0 x 6.0  DC", u"10. x 8.0",    u"10. x 5.0 Panorama", u"8.5 x 3.5 Panorama",
        u"3.0 x 4.0  DC", u"3.5 x 5.0",    u"4.0 x 6.0",    u"4.5 x 6.0  DC",      u"5.0 x 7.0",
        u"6.0 x 8.0  DC", u"8.0 x 10.0",   u"4.72 x 4.72 CD",
    };
    return presets;
}

BOOL CPrintOptionDlg::OnInitDialog()
{
    CPrintSizeDlgBase::OnInitDialog();
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_COMBO))) {
        for (const CString& preset : PaperPresets()) combo->AddString(preset);
        combo->SetCurSel(0);
    }
    ComputeSizes();
    EnableEdits();
    return TRUE;
}

// Mode 1 takes a DPI, mode 2 a width and height, typed or from a preset; in any other mode all
// four controls are disabled.
void CPrintOptionDlg::EnableEdits()
{
    GetDlgItem(IDC_DPI)->EnableWindow(m_nMode == 1);
    for (int id : {IDC_WIDTH, IDC_HEIGHT, IDC_COMBO}) GetDlgItem(id)->EnableWindow(m_nMode == 2);
}

void CPrintOptionDlg::ComputeSizes()
{
    UpdatePreview();
    PrintSize size;
    // On failure the text lines and the warning keep their last state.
    if (!ComputePrintSize(m_page, Choice(), m_nImageWidth, m_nImageHeight, size)) return;
    ShowWarning(size.tooLarge);
    CString text;
    text.Format(u"Actual Size: %.2lf x %.2lf inch", size.width, size.height);
    SetDlgItemText(IDC_ACTUAL_SIZE, text);
    // A print of 6 x 4 inches shows as 15.24 x 10.16 cm.
    text.Format(u"Metric: %.2lf x %.2lf cm", size.width * 2.54, size.height * 2.54);
    SetDlgItemText(IDC_METRIC_SIZE, text);
    text.Format(u"Curr: %d", int(size.dpi));
    SetDlgItemText(IDC_CURRENT_DPI, text);
    text.Format(u"DPI: %d x %d  Resolution: %d x %d", m_page.dpiX, m_page.dpiY, m_page.width, m_page.height);
    SetDlgItemText(IDC_PRINTER_LINE, text);
    text.Format(u"Image: %d x %d", m_nImageWidth, m_nImageHeight);
    SetDlgItemText(IDC_IMAGE_SIZE, text);
}

void CPrintOptionDlg::OnPresetChosen()
{
    auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_COMBO));
    const int index = combo ? combo->GetCurSel() : -1;
    // Skips the heading as well as -1, which stands for no selection.
    if (index < 1) return;
    CString text;
    combo->GetLBText(index, text);
    double width = 0, height = 0;
    if (!ParsePaperPreset(text, width, height)) return;
    // TakeValues goes first so that it cannot overwrite the preset's numbers; ShowValues then puts
    // them in the controls before the sizes are worked out.
    TakeValues();
    m_dWidth = width;
    m_dHeight = height;
    m_nMode = 2;
    ShowValues();
    ComputeSizes();
    EnableEdits();
}
