/*
 * Runs the enlarged print dialog, in which size, DPI and magnification depend on one another.
 * ComputeSizes works from the entered values to the result lines and the magnification list, while
 * OnMagnificationChosen goes the other way and derives the DPI from the chosen factor. Print and
 * Repeat Last both close the dialog through OK, and m_nRepeatLast tells the caller which it was.
 */
#include "exchange/PrintOptionMegaDlg.h"

#include "animation/LibraryFolders.h"

namespace {

using D = CPrintOptionMegaDlg;

// The user's Temp library folder, where the last render waits as "print.png".
constexpr int kTempLibrary = 11;

const VsDialogTemplate& PrintOptionMegaTemplate()
{
    static const VsDialogTemplate t = [] {
        VsDialogTemplate d{D::IDD, VS_DIALOG_STYLE | DS_CENTER, 0, 0, 0, 318, 242, u"Fine Print (MegaRender)", nullptr, 0,
                           {}};
        d.items = PrintModeItems(u"Stretch to fit paper", u"Fit into Size");
        // WS_GROUP on the first texture radio button and on the text after the second one bounds
        // the group, which DDX_Radio needs to number the two 0 and 1.
        const std::vector<VsDialogItem> own = {
            VsLText(u"Desired DPI", IDC_STATIC, 96, 21, 60, 8),
            VsEditText(D::IDC_DPI, 96, 33, 40, 12, ES_AUTOHSCROLL | WS_TABSTOP),
            VsLText(u"MegaRender:", IDC_STATIC, 7, 96, 50, 8),
            VsComboBox(D::IDC_COMBO, 60, 94, 50, 120, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP,
                       {u"2 x", u"3 x", u"4 x", u"5 x", u"6 x", u"7 x", u"8 x", u"9 x", u"10 x"}),
            VsGroupBox(u"Textures", IDC_STATIC, 7, 110, 170, 41),
            VsRadioButton(u"Use original DPI", D::IDC_ORIGINAL_DPI, 14, 125, 80, 10, WS_GROUP | WS_TABSTOP),
            VsRadioButton(u"Resample to desired DPI", D::IDC_RESAMPLE, 14, 137, 110, 10),
            VsLText(u"(Default)", IDC_STATIC, 100, 126, 40, 8, WS_GROUP),
            VsControl(u"", D::IDC_PREVIEW_PLACE, WC_STATIC, SS_BLACKFRAME, 186, 7, 125, 140),
            VsControl(u"", D::IDC_WARNING, WC_STATIC, SS_BITMAP, 157, 185, 16, 16),
            VsPushButton(u"Repeat Last", D::IDC_REPEAT_LAST, 143, 221, 60, 14, WS_GROUP | WS_TABSTOP),
            VsDefPushButton(u"Print", IDOK, 207, 221, 50, 14),
            VsPushButton(u"Cancel", IDCANCEL, 261, 221, 50, 14),
        };
        d.items.insert(d.items.end(), own.begin(), own.end());
        for (VsDialogItem& item : PrintSizeTexts(7, 154, 170)) d.items.push_back(item);
        return d;
    }();
    return t;
}

const VsDialogTemplateRegistration registration(PrintOptionMegaTemplate());

} // namespace

BEGIN_MESSAGE_MAP(CPrintOptionMegaDlg, CPrintSizeDlgBase)
    ON_CBN_SELCHANGE(IDC_COMBO, &CPrintOptionMegaDlg::OnMagnificationChosen)
    ON_BN_CLICKED(IDC_REPEAT_LAST, &CPrintOptionMegaDlg::OnRepeatLast)
END_MESSAGE_MAP()

CPrintOptionMegaDlg::CPrintOptionMegaDlg(CWnd* parent) : CPrintSizeDlgBase(&PrintOptionMegaTemplate(), IDD, parent) {}

void CPrintOptionMegaDlg::DoDataExchange(CDataExchange* dx)
{
    CPrintSizeDlgBase::DoDataExchange(dx);
    // Index 0 to 8 stands for 2 x to 10 x, so the strings in the template must keep their order.
    DDX_CBIndex(dx, IDC_COMBO, m_nMagnification);
    DDX_Radio(dx, IDC_ORIGINAL_DPI, m_nTexture);
}

BOOL CPrintOptionMegaDlg::OnInitDialog()
{
    CPrintSizeDlgBase::OnInitDialog();
    const bool repeatable = !LibraryFilePath(kTempLibrary, u"print.png", true).IsEmpty();
    // Repeat Last is offered only if a path to the last render comes back.
    GetDlgItem(IDC_REPEAT_LAST)->ShowWindow(repeatable ? SW_SHOW : SW_HIDE);
    TakeValues();
    ComputeSizes();
    EnableEdits();
    return TRUE;
}

void CPrintOptionMegaDlg::EnableEdits()
{
    // Only the size edits follow the mode; the DPI edit is left as it is.
    for (int id : {IDC_WIDTH, IDC_HEIGHT}) GetDlgItem(id)->EnableWindow(m_nMode == 2);
}

void CPrintOptionMegaDlg::ComputeSizes()
{
    TakeValues();
    PrintSize size;
    const bool valid = ComputeMegaPrintSize(m_page, Choice(), m_nImageWidth, m_nImageHeight, m_nMagnification, size);
    UpdatePreview();
    // An invalid choice leaves the old result lines standing, although the preview has been
    // updated.
    if (!valid) return;
    ShowWarning(size.tooLarge);
    // Read after the calculation, so that the image line and the list agree. Index 2 means 4 x: an
    // 800 x 600 image is reported as 3200 x 2400.
    const int factor = m_nMagnification + 2;
    CString text;
    text.Format(u"Actual Size: %.2lf x %.2lf inch", size.width, size.height);
    SetDlgItemText(IDC_ACTUAL_SIZE, text);
    text.Format(u"Metric: %.2lf x %.2lf cm", size.width * 2.54, size.height * 2.54);
    SetDlgItemText(IDC_METRIC_SIZE, text);
    text.Format(u"%d", int(size.dpi));
    SetDlgItemText(IDC_CURRENT_DPI, text);
    SetDlgItemText(IDC_PRINTER_LINE, u"For this doc. type recommended DPI: 300");
    text.Format(u"Image: %d x %d", factor * m_nImageWidth, factor * m_nImageHeight);
    SetDlgItemText(IDC_IMAGE_SIZE, text);
    // Only the magnification moves here; rewriting the edits would undo the user's typing.
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_COMBO))) combo->SetCurSel(m_nMagnification);
}

void CPrintOptionMegaDlg::OnMagnificationChosen()
{
    TakeValues();
    m_nDPI = MegaDpiForIndex(m_page, Choice(), m_nImageWidth, m_nMagnification);
    // The new DPI must reach its edit before ComputeSizes, which begins by taking the values
    // again.
    ShowValues();
    ComputeSizes();
}

void CPrintOptionMegaDlg::OnRepeatLast()
{
    // OnOK ends the dialog just as Print does, so the flag has to be set first.
    m_nRepeatLast = 1;
    OnOK();
}
