/*
 * Moves the values of a print size dialog between its controls and its members, corrects typed
 * numbers and hands copies to the page preview. A radio click or a typed character reaches a
 * handler, which reads the controls into the members and then lets the derived dialog's
 * ComputeSizes refresh what is shown. Writing text into an edit raises the same change
 * notification as typing, so m_bWriting marks the dialog's own writes and the handlers return at
 * once while it is set.
 */
#include "exchange/PrintSizeDlgBase.h"

#include "exchange/PrinterPage.h"
#include "platform/framework/MessageBox.h"
#include "raster/DIBSection.h"

#include <cstdlib>

namespace {

// A yellow warning triangle with its mark, drawn once for the picture control.
void RegisterWarningPicture()
{
    // A bitmap already registered under this id is kept, so later dialogs do not draw it again.
    if (VsFindBitmap(CPrintSizeDlgBase::IDB_PRINT_WARNING)) return;
    constexpr int kSide = 24;
    VsBitmapResource bitmap;
    bitmap.width = bitmap.height = kSide;
    bitmap.hasAlpha = true;
    bitmap.pixels.assign(size_t(kSide) * kSide, 0);
    for (int y = 2; y < kSide - 1; ++y) {
        // The half width grows by one pixel every second row: y = 2 gives 1, the pixels 11 and 12,
        // and the last row y = 22 gives 11, the pixels 1 to 22.
        const int half = (y - 2) / 2 + 1;
        for (int x = kSide / 2 - half; x < kSide / 2 + half; ++x) {
            const bool edge = y == kSide - 2 || x == kSide / 2 - half || x == kSide / 2 + half - 1;
            const bool mark = (x == kSide / 2 - 1 || x == kSide / 2) && ((y >= 8 && y <= 15) || (y >= 18 && y <= 19));
            bitmap.pixels[size_t(y) * kSide + size_t(x)] = edge || mark ? 0xFF000000 : 0xFFF0C020;
        }
    }
    VsRegisterBitmap(CPrintSizeDlgBase::IDB_PRINT_WARNING, bitmap);
}

double ReadNumber(CWnd& dialog, int id)
{
    CString text;
    dialog.GetDlgItemText(id, text);
    // strtod stops at the first character it cannot use, so "4in" reads as 4 and a text without a
    // leading number as 0.
    return std::strtod(text.ToUtf8().c_str(), nullptr);
}

CString NumberText(double value)
{
    CString text;
    // Fifteen digits bring back a typed decimal such as 0.1 unchanged, and %g drops trailing
    // zeros, so 4.0 is shown as "4".
    text.Format(u"%.15g", value);
    return text;
}

} // namespace

std::vector<VsDialogItem> PrintModeItems(LPCTSTR fitText, LPCTSTR sizeText)
{
    using D = CPrintSizeDlgBase;
    // The edits after the radios start a group of their own.
    return {
        VsGroupBox(u"Print", IDC_STATIC, 7, 4, 170, 84),
        VsRadioButton(fitText, D::IDC_MODE_FIT, 14, 20, 80, 10, WS_GROUP | WS_TABSTOP),
        VsRadioButton(u"Set DPI of Image", D::IDC_MODE_DPI, 14, 34, 80, 10),
        VsRadioButton(sizeText, D::IDC_MODE_SIZE, 14, 48, 80, 10),
        VsEditText(D::IDC_WIDTH, 26, 66, 40, 12, ES_AUTOHSCROLL | WS_GROUP | WS_TABSTOP),
        VsCText(u"x", IDC_STATIC, 68, 68, 10, 8),
        VsEditText(D::IDC_HEIGHT, 80, 66, 40, 12, ES_AUTOHSCROLL | WS_TABSTOP),
        VsLText(u"inch", IDC_STATIC, 124, 68, 24, 8),
    };
}

std::vector<VsDialogItem> PrintSizeTexts(int x, int y, int width)
{
    using D = CPrintSizeDlgBase;
    return {
        VsLText(u"Curr:", D::IDC_CURRENT_DPI, x, y, width, 8),
        VsLText(u"Image:", D::IDC_IMAGE_SIZE, x, y + 11, width, 8),
        VsLText(u"", D::IDC_PRINTER_LINE, x, y + 22, width, 8),
        VsLText(u"Metric:", D::IDC_METRIC_SIZE, x, y + 44, width - 20, 8),
        VsLText(u"Actual Size:", D::IDC_ACTUAL_SIZE, x, y + 33, width - 20, 8),
        VsLText(u"", D::IDC_PRINTER_NAME, x, y + 58, width, 8),
    };
}

BEGIN_MESSAGE_MAP(CPrintSizeDlgBase, CDialog)
    ON_BN_CLICKED(IDC_MODE_FIT, &CPrintSizeDlgBase::OnModeChanged)
    ON_BN_CLICKED(IDC_MODE_DPI, &CPrintSizeDlgBase::OnModeChanged)
    ON_BN_CLICKED(IDC_MODE_SIZE, &CPrintSizeDlgBase::OnModeChanged)
    ON_EN_CHANGE(IDC_DPI, &CPrintSizeDlgBase::OnDpiChanged)
    ON_EN_CHANGE(IDC_WIDTH, &CPrintSizeDlgBase::OnWidthChanged)
    ON_EN_CHANGE(IDC_HEIGHT, &CPrintSizeDlgBase::OnHeightChanged)
END_MESSAGE_MAP()

CPrintSizeDlgBase::CPrintSizeDlgBase(const VsDialogTemplate* dialogTemplate, UINT id, CWnd* parent)
    : CDialog(dialogTemplate, parent)
{
    // The base is built from a template pointer and not from an id, so the id is set here by hand.
    m_nIDTemplate = id;
}

void CPrintSizeDlgBase::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Radio(dx, IDC_MODE_FIT, m_nMode);
    // Read leniently: an edit emptied while typing is a 0 that the
    // correction below turns into 1, never a complaint.
    if (dx->m_bSaveAndValidate) {
        // The fraction is cut off: 72.9 becomes 72, and 0.5 becomes the 0 that OnDpiChanged
        // corrects.
        m_nDPI = int(ReadNumber(*this, IDC_DPI));
        m_dWidth = ReadNumber(*this, IDC_WIDTH);
        m_dHeight = ReadNumber(*this, IDC_HEIGHT);
    } else {
        SetDlgItemInt(IDC_DPI, UINT(m_nDPI), TRUE);
        AfxSetWindowText(GetDlgItem(IDC_WIDTH)->GetSafeHwnd(), NumberText(m_dWidth));
        AfxSetWindowText(GetDlgItem(IDC_HEIGHT)->GetSafeHwnd(), NumberText(m_dHeight));
    }
}

void CPrintSizeDlgBase::TakeValues()
{
    UpdateData(TRUE);
}

void CPrintSizeDlgBase::ShowValues()
{
    // The earlier value is put back instead of false, so a call made during an outer write does
    // not end that write's protection early.
    const bool writing = m_bWriting;
    m_bWriting = true;
    UpdateData(FALSE);
    m_bWriting = writing;
}

BOOL CPrintSizeDlgBase::OnInitDialog()
{
    // The base class fills the edits here. Without the flag their notifications would run
    // ComputeSizes before the page is read and the preview window made.
    m_bWriting = true;
    CDialog::OnInitDialog();
    m_bWriting = false;
    RegisterWarningPicture();
    if (auto* warning = static_cast<CStatic*>(GetDlgItem(IDC_WARNING))) {
        // Attach needs an empty object, so the bitmap of an earlier opening is freed first.
        m_warningPicture.DeleteObject();
        m_warningPicture.Attach(LoadBitmap(nullptr, MAKEINTRESOURCE(IDB_PRINT_WARNING)));
        warning->SetBitmap(m_warningPicture);
    }
    ShowWarning(false);
    // The placeholder only lends its rectangle and is then hidden behind the preview.
    if (CWnd* place = GetDlgItem(IDC_PREVIEW_PLACE)) {
        m_preview.CreateOverControl(this, place);
        place->ShowWindow(SW_HIDE);
    }
    // Without a printer the page stays at 0 and the dialog still opens. Neither ComputeSizes nor
    // EnableEdits is called here, so a derived override must call this method before them.
    if (!ReadPrinterPage(m_page)) AfxMessageBox(u"There is no printer installed.");
    SetDlgItemText(IDC_PRINTER_NAME, m_page.name);
    return TRUE;
}

void CPrintSizeDlgBase::OnOK()
{
    TakeValues();
    CDialog::OnOK();
}

void CPrintSizeDlgBase::UpdatePreview()
{
    // Every value is written before the Invalidate, because the window paints from these members.
    // The picture is passed as a pointer, not copied, so it must outlive any painting.
    m_preview.m_choice = Choice();
    m_preview.m_nImageWidth = m_nImageWidth;
    m_preview.m_nImageHeight = m_nImageHeight;
    m_preview.m_page = m_page;
    m_preview.m_pImage = m_pImage;
    if (m_preview.GetSafeHwnd()) m_preview.Invalidate(FALSE);
}

void CPrintSizeDlgBase::ShowWarning(bool show)
{
    if (CWnd* warning = GetDlgItem(IDC_WARNING)) warning->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CPrintSizeDlgBase::OnModeChanged()
{
    if (m_bWriting) return;
    TakeValues();
    ComputeSizes();
    EnableEdits();
}

// The common end of the three edit handlers. A corrected number is written back and selected
// whole, so that after emptying the width the next digit typed, say 6, replaces the 1 instead of
// making 16. ComputeSizes comes last and runs in both cases, so it works with the corrected
// number.
void CPrintSizeDlgBase::CorrectEdit(UINT id, bool corrected)
{
    if (corrected) {
        ShowValues();
        if (auto* edit = static_cast<CEdit*>(GetDlgItem(int(id)))) edit->SetSel(0, -1);
    }
    ComputeSizes();
}

void CPrintSizeDlgBase::OnDpiChanged()
{
    if (m_bWriting) return;
    TakeValues();
    const bool corrected = m_nDPI == 0;
    if (corrected) m_nDPI = 1;
    CorrectEdit(IDC_DPI, corrected);
}

void CPrintSizeDlgBase::OnWidthChanged()
{
    if (m_bWriting) return;
    TakeValues();
    const bool corrected = m_dWidth <= 0;
    if (corrected) m_dWidth = 1.0;
    CorrectEdit(IDC_WIDTH, corrected);
}

void CPrintSizeDlgBase::OnHeightChanged()
{
    if (m_bWriting) return;
    TakeValues();
    const bool corrected = m_dHeight <= 0;
    if (corrected) m_dHeight = 1.0;
    CorrectEdit(IDC_HEIGHT, corrected);
}
