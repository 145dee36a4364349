// The view's print loop: the framework's print and preview commands, which
// run the view's print operations over a printer context page by page.

#include "platform/desktop/PrintDialog.h"
#include "platform/desktop/Printing.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiApi.h"
#include "platform/windowing/Document.h"
#include "platform/windowing/FrameWnd.h"
#include "platform/windowing/View.h"

namespace {

// A run whose last page the view does not know prints until the view stops
// it; with no word from the view, one page.
constexpr UINT kUnknownLastPage = 0xFFFF;

// Prints the pages of info through dc; false when the printer refused.
bool PrintPages(CView& view, HDC printerDc, CPrintInfo& info)
{
    CDC dc;
    dc.Attach(printerDc);
    dc.m_bPrinting = TRUE;
    const CString title = view.GetDocument() ? view.GetDocument()->GetTitle() : CString(u"Untitled");
    DOCINFO doc{};
    doc.cbSize = sizeof doc;
    doc.lpszDocName = title;

    view.OnBeginPrinting(&dc, &info);
    bool ok = StartDoc(printerDc, &doc) > 0;
    const UINT last = info.GetToPage();
    for (info.m_nCurPage = info.GetFromPage(); ok && info.m_nCurPage <= last; ++info.m_nCurPage) {
        info.m_bContinuePrinting = last != kUnknownLastPage || info.m_nCurPage == info.GetFromPage();
        view.OnPrepareDC(&dc, &info);
        if (!info.m_bContinuePrinting) break;
        ok = StartPage(printerDc) > 0;
        if (!ok) break;
        info.m_rectDraw.SetRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
        dc.DPtoLP(&info.m_rectDraw);
        view.OnPrint(&dc, &info);
        ok = EndPage(printerDc) > 0;
        if (info.m_nCurPage == kUnknownLastPage) break;
    }
    ok = ok ? EndDoc(printerDc) > 0 : (AbortDoc(printerDc), false);
    view.OnEndPrinting(&dc, &info);
    dc.Detach();
    return ok;
}

}  // namespace

BOOL CView::OnPreparePrinting(CPrintInfo* info)
{
    return DoPreparePrinting(info);
}

void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}

void CView::OnPrint(CDC* dc, CPrintInfo*)
{
    OnDraw(dc);
}

void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

void CView::OnEndPrintPreview(CDC*, CPrintInfo*, POINT, CPreviewView*) {}

BOOL CView::DoPreparePrinting(CPrintInfo* info)
{
    if (!info) return FALSE;
    if (info->m_bPreview) return TRUE; // the preview makes its own contexts
    CPrintDialog* dialog = info->m_pPD;
    if (info->m_bDirect) {
        dialog->GetDefaults();
    } else if (dialog->DoModal() != IDOK) {
        return FALSE;
    }
    // The dialog may have made the context already (it returns one on OK).
    return dialog->GetPrinterDC() || dialog->CreatePrinterDC() ? TRUE : FALSE;
}

void CView::RunPrint(bool direct)
{
    CPrintInfo info;
    info.m_bDirect = direct ? TRUE : FALSE;
    if (!OnPreparePrinting(&info) || !info.m_pPD->GetPrinterDC()) return;
    PrintPages(*this, info.m_pPD->GetPrinterDC(), info);
}

void CView::OnFilePrint()
{
    const MSG* msg = GetCurrentMessage();
    RunPrint(msg && LOWORD(msg->wParam) == ID_FILE_PRINT_DIRECT);
}

void CView::OnFilePrintPreview()
{
    CPrintInfo info;
    info.m_bPreview = TRUE;
    if (!OnPreparePrinting(&info)) return;
    const bool printed = CPrinting::RunPreview(GetSafeHwnd(), [&](HDC dc) {
        if (!dc) return;
        PrintPages(*this, dc, info);
        DeleteDC(dc);
    });
    OnEndPrintPreview(nullptr, &info, POINT{0, 0}, nullptr);
    (void)printed;
}
