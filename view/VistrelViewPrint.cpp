// CVistrelView: printing. Print, direct print and the preview first bring
// the document into edit mode with a canvas fitted to the objects; "Enhanced
// Print..." renders the drawing at the Fine Print dialog's resolution into
// "print.png" and prints that file instead. The print routine puts one page
// on the printer: the drawing fitted to the page, or the enhanced render
// placed from the print settings.

#include "view/VistrelView.h"

#include "app/PropertColor.h"
#include "app/VistrelApp.h"
#include "document/VistrelDoc.h"
#include "platform/gdi/DC.h"
#include "platform/uikit/KitCommandBars.h"
#include "platform/uikit/KitMDIFrameWnd.h"
#include "platform/windowing/WinApp.h"
#include "raster/DIBSection.h"
#include "view/ViewCommandServices.h"

#include <algorithm>
#include <cmath>

namespace {

// The user's Temp library folder.
constexpr int kTempLibrary = 11;

CString EnhancedPrintFile()
{
    CVistrelApp* app = GetVistrelApp();
    return app ? app->GetLibraryFilePath(kTempLibrary, u"print.png", false) : CString();
}

// Fits size into page keeping its proportions, centred.
CRect FitCentred(CSize size, CSize page)
{
    if (size.cx < 1 || size.cy < 1 || page.cx < 1 || page.cy < 1)
        return CRect(0, 0, 0, 0);
    const double scale = std::min(double(page.cx) / size.cx, double(page.cy) / size.cy);
    const int w = std::max(1, int(std::lround(size.cx * scale)));
    const int h = std::max(1, int(std::lround(size.cy * scale)));
    const int x = (page.cx - w) / 2;
    const int y = (page.cy - h) / 2;
    return CRect(x, y, x + w, y + h);
}

}  // namespace

void CVistrelView::PreparePrinting()
{
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    if (doc->EditMode) {
        doc->FitCanvasToObjects();
        UpdateScrollSizes();
        ZoomReset();
    } else {
        doc->ToggleEditMode();
        if (CPropertColor* options = GetOptionsPane())
            options->SyncEditMode();
    }
}

void CVistrelView::OnPrintCommand()
{
    const MSG* message = GetCurrentMessage();
    const bool direct = message && LOWORD(message->wParam) == ID_FILE_PRINT_DIRECT;
    PreparePrinting();
    RunPrint(direct);
}

namespace {

CKitCommandBars* MainCommandBars()
{
    auto* frame = dynamic_cast<CKitMDIFrameWnd*>(AfxGetMainWnd());
    return frame ? frame->GetCommandBars() : nullptr;
}

}  // namespace

void CVistrelView::OnPrintPreviewCommand()
{
    PreparePrinting();
    // The bars step aside for the preview's own and come back when it ends.
    if (CKitCommandBars* bars = MainCommandBars())
        bars->OnSetPreviewMode(TRUE);
    OnFilePrintPreview();
}

void CVistrelView::OnEndPrintPreview(CDC* dc, CPrintInfo* info, POINT point, CPreviewView* view)
{
    if (CKitCommandBars* bars = MainCommandBars())
        bars->OnSetPreviewMode(FALSE);
    ZoomView::OnEndPrintPreview(dc, info, point, view);
}

void CVistrelView::OnEnhancedPrint()
{
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    CDIBSection image;
    doc->RenderToBitmap(image, FALSE, RGB(255, 255, 255));
    FinePrintSettings settings{printPosition, printDpi, printWidth, printHeight, printOption};
    const int answer = GetViewCommandServices().RunFinePrintDialog(this, image, settings);
    if (answer != IDOK && answer != IViewCommandServices::kRepeatLast)
        return;
    printPosition = settings.position;
    printDpi = settings.dpi;
    printWidth = settings.width;
    printHeight = settings.height;
    printOption = settings.option;
    if (answer != IViewCommandServices::kRepeatLast) {
        const CString path = EnhancedPrintFile();
        if (path.IsEmpty() || !doc->RenderToImageFile(path, CString(), settings.resolution, printOption, 0, CString(),
                                                        CString(), FALSE, nullptr, nullptr, nullptr))
            return;
    }
    enhancedPrint = 1;
    RunPrint(false);
}

void CVistrelView::PrintDrawing(CDC* dc)
{
    CVistrelDoc* doc = GetDocument();
    if (!doc || !dc)
        return;
    const CSize page(dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES));
    const int enhanced = enhancedPrint;
    enhancedPrint = 0;
    if (enhanced) {
        CDIBSection picture;
        CVistrelApp* app = GetVistrelApp();
        if (!app || !app->LoadImageIntoDib(EnhancedPrintFile(), &picture, 0) || picture.IsEmpty())
            return;
        // The requested size in inches at the printer's resolution; the
        // position picks the corner (0 top-left, 1 centred).
        const int dpiX = std::max(1, dc->GetDeviceCaps(LOGPIXELSX));
        const int dpiY = std::max(1, dc->GetDeviceCaps(LOGPIXELSY));
        CRect target(0, 0, int(std::lround(printWidth * dpiX)), int(std::lround(printHeight * dpiY)));
        target = FitCentred(CSize(picture.GetWidth(), picture.GetHeight()), target.Size());
        if (printPosition == 1)
            target.OffsetRect((page.cx - target.Width()) / 2 - target.left, (page.cy - target.Height()) / 2 - target.top);
        else
            target.OffsetRect(-target.left, -target.top);
        picture.StretchDraw(dc, target.left, target.top, target.Width(), target.Height(), 0, 0, picture.GetWidth(),
                            picture.GetHeight());
        return;
    }
    CDIBSection image;
    doc->RenderToBitmap(image, FALSE, RGB(255, 255, 255));
    if (image.IsEmpty())
        return;
    const CRect target = FitCentred(CSize(image.GetWidth(), image.GetHeight()), page);
    image.StretchDraw(dc, target.left, target.top, target.Width(), target.Height(), 0, 0, image.GetWidth(),
                      image.GetHeight());
}
