/*
 * Edits the application's own list of PDF pages in place, so a move or deletion takes effect at
 * once and Close has nothing left to apply. The list box mirrors that list index for index, and
 * FillList rebuilds it after each change. The handlers first call UpdateData to fetch the
 * selection into m_nSelected, then check it against the page list before using it.
 */
#include "exchange/PDFeditDlg.h"

#include "controls/MiddleServices.h"
#include "exchange/PdfPageServices.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/Paths.h"

#include <algorithm>
#include <cstdio>

namespace {

using D = CPDFeditDlg;

const VsDialogTemplate& PdfEditTemplate()
{
    static const VsDialogTemplate t = [] {
        VsDialogTemplate d{D::IDD, VS_DIALOG_STYLE | DS_CENTER, 0, 0, 0, 292, 170, u"PDF Pages", nullptr, 0, {}};
        d.items = {
            VsListBox(D::IDC_PAGES, 7, 7, 110, 136, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP),
            VsControl(u"", D::IDC_PREVIEW, WC_STATIC, SS_GRAYRECT, 123, 7, 162, 136),
            VsPushButton(u"Delete Page", D::IDC_DELETE_PAGE, 7, 149, 56, 14, WS_TABSTOP),
            VsPushButton(u"Move Up", D::IDC_MOVE_UP, 67, 149, 50, 14, WS_TABSTOP),
            VsPushButton(u"Move Down", D::IDC_MOVE_DOWN, 121, 149, 50, 14, WS_TABSTOP),
            VsDefPushButton(u"Close", IDOK, 235, 149, 50, 14),
        };
        return d;
    }();
    return t;
}

const VsDialogTemplateRegistration registration(PdfEditTemplate());

CStringArray* Pages() { return &GetMiddleServices().pdfPages->PdfPages(); }

} // namespace

BEGIN_MESSAGE_MAP(CPDFeditDlg, CDialog)
    ON_LBN_SELCHANGE(IDC_PAGES, &CPDFeditDlg::OnSelectionChanged)
    ON_BN_CLICKED(IDC_DELETE_PAGE, &CPDFeditDlg::OnDeletePage)
    ON_BN_CLICKED(IDC_MOVE_UP, &CPDFeditDlg::OnMoveUp)
    ON_BN_CLICKED(IDC_MOVE_DOWN, &CPDFeditDlg::OnMoveDown)
END_MESSAGE_MAP()

CPDFeditDlg::CPDFeditDlg(CWnd* parent) : CDialog(&PdfEditTemplate(), parent)
{
    m_nIDTemplate = IDD;
}

CString CPDFeditDlg::DisplayName(const CString& path)
{
    // Pages of this system carry local separators, older lists backslashes.
    const int slash = VsLastSeparator(path);
    // In "C:\a.pdf" the last separator is at index 2, so "a.pdf" is shown; "/a.pdf" has it at
    // index 0 and is shown whole.
    return slash >= 2 ? path.Mid(slash + 1) : path;
}

void CPDFeditDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_PAGES, m_list);
    DDX_LBIndex(dx, IDC_PAGES, m_nSelected);
}

BOOL CPDFeditDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The picture control paints itself: it takes the place of the template's.
    if (CWnd* place = GetDlgItem(IDC_PREVIEW)) {
        // The window rectangle comes in screen coordinates and Create needs it relative to the
        // dialog, hence the conversion. The placeholder is destroyed before the new control takes
        // over its identifier.
        CRect rect;
        place->GetWindowRect(&rect);
        ScreenToClient(&rect);
        place->DestroyWindow();
        m_preview.Create(u"", WS_CHILD | WS_VISIBLE, rect, this, IDC_PREVIEW);
    }
    FillList();
    // The first page is shown at once, not an empty preview beside the list.
    if (m_list.GetCount() > 0) {
        // SetCurSel sends no LBN_SELCHANGE, so the handler is called directly to load the preview.
        m_list.SetCurSel(0);
        OnSelectionChanged();
    }
    return TRUE;
}

void CPDFeditDlg::FillList()
{
    m_list.ResetContent();
    if (CStringArray* pages = Pages())
        for (INT_PTR i = 0; i < pages->GetSize(); ++i) m_list.AddString(DisplayName(pages->GetAt(i)));
}

void CPDFeditDlg::OnSelectionChanged()
{
    UpdateData(TRUE);
    CStringArray* pages = Pages();
    if (!pages || m_nSelected < 0 || m_nSelected >= pages->GetSize()) return;
    m_strSelectedPath = pages->GetAt(m_nSelected);
    m_preview.LoadPreview(m_strSelectedPath);
}

void CPDFeditDlg::OnDeletePage()
{
    UpdateData(TRUE);
    CStringArray* pages = Pages();
    if (!pages || m_nSelected < 0 || m_nSelected >= pages->GetSize()) return;
    // A copy, because the path is still needed for removing the file after its list entry is gone.
    const CString path = pages->GetAt(m_nSelected);
    if (AfxMessageBox(u"Delete page: " + DisplayName(path) + u" from PDF file?", MB_YESNO) != IDYES) return;
    pages->RemoveAt(m_nSelected);
    std::remove(path.ToUtf8().c_str());
    m_strSelectedPath.Empty();
    // Refilling drops the selection, so another click on Delete reads -1 and does nothing until a
    // page is chosen.
    FillList();
    // Swapping with an empty section takes the picture out of the preview; size and message are
    // reset with it so that nothing of the deleted page is painted.
    CDIBSection none;
    m_preview.m_dib.Swap(none);
    m_preview.m_imageSize = CSize(0, 0);
    m_preview.m_message.Empty();
    m_preview.Invalidate();
}

void CPDFeditDlg::MovePage(int step)
{
    UpdateData(TRUE);
    CStringArray* pages = Pages();
    const int other = m_nSelected + step;
    // Both places must exist, so moving the first page up or the last one down does nothing.
    if (!pages || m_nSelected < 0 || m_nSelected >= pages->GetSize() || other < 0 || other >= pages->GetSize()) return;
    const CString moved = pages->GetAt(m_nSelected);
    pages->SetAt(m_nSelected, pages->GetAt(other));
    pages->SetAt(other, moved);
    FillList();
    // The selection follows the page: moving index 2 up swaps entries 1 and 2 and selects 1, so
    // repeated clicks carry the same page on. The preview already shows it and needs no reload.
    m_nSelected = other;
    m_list.SetCurSel(other);
}

void CPDFeditDlg::OnMoveUp()
{
    MovePage(-1);
}

void CPDFeditDlg::OnMoveDown()
{
    MovePage(1);
}
