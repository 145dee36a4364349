// CVistrelView: printing. Print, direct print and the preview first bring
// the document into edit mode with a canvas fitted to the objects; "Enhanced
// Print..." renders the drawing at the Fine Print dialog's resolution into
// "print.png" and prints that file instead. The print routine puts one page
// on the printer: one bitmap of the drawing (or of the render) at the size
// the print settings choose, one logical unit to an image pixel.

#include "view/VistrelView.h"

#include "animation/LibraryFolders.h"
#include "document/VistrelDoc.h"
#include "exchange/PrintSizeMath.h"
#include "platform/framework/MessageBox.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObject.h"
#include "platform/imaging/KitDraw.h"
#include "platform/imaging/KitFiles.h"
#include "platform/uikit/KitCommandBars.h"
#include "platform/uikit/KitMDIFrameWnd.h"
#include "platform/windowing/WinApp.h"
#include "raster/DIBSection.h"
#include "view/OptionsPaneServices.h"
#include "view/ViewApplicationServices.h"
#include "view/ViewCommandServices.h"
#include "view/ViewFrameServices.h"
#include "view/ViewServices.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The user's Temp library folder.
constexpr int kTempLibrary = 11;

// OnEnhancedPrint writes to this path and PrintDrawing reads from it, so both must get it here. An
// empty path makes OnEnhancedPrint stop before it renders.
CString EnhancedPrintFile()
{
    return LibraryFilePath(kTempLibrary, u"print.png", false);
}

}  // namespace

void CVistrelView::PreparePrinting()
{
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    if (doc->EditMode) {
        // The fit comes first: in edit mode UpdateScrollSizes takes the canvas size, which the fit
        // may just have changed.
        doc->FitCanvasToObjects();
        UpdateScrollSizes();
        ZoomReset();
    } else {
        doc->ToggleEditMode();
        if (IOptionsPaneServices* options = GetViewServices().frame->GetOptionsPane()) options->SyncEditMode();
    }
}

void CVistrelView::OnPrintCommand()
{
    const MSG* message = GetCurrentMessage();
    // Print and direct print share this handler; the command id in the low word of wParam tells
    // them apart. Without a current message the print counts as an ordinary one.
    const bool direct = message && LOWORD(message->wParam) == ID_FILE_PRINT_DIRECT;
    PreparePrinting();
    RunPrint(direct);
}

namespace {

// Gives null when the main window is not a CKitMDIFrameWnd, so both callers test the result before
// they switch the preview mode.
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

// A render on white feeds the Fine Print dialog, the answer decides whether the file is rendered
// anew, and RunPrint then leads to PrintDrawing. The dialog works on a copy of the settings, so a
// cancelled dialog leaves printSettings as they were.
void CVistrelView::OnEnhancedPrint()
{
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    CDIBSection image;
    doc->RenderToBitmap(image, FALSE, RGB(255, 255, 255));
    // The render resolution is chosen afresh each time.
    FinePrintSettings settings = printSettings;
    settings.resolution = 0;
    const int answer = GetViewServices().commands->RunFinePrintDialog(this, image, settings);
    if (answer != IDOK && answer != IViewCommandServices::kRepeatLast)
        return;
    printSettings = settings;
    // Repeating the last print takes the file already in the Temp library folder; only an OK
    // answer renders it again at the chosen resolution.
    if (answer != IViewCommandServices::kRepeatLast) {
        const CString path = EnhancedPrintFile();
        if (path.IsEmpty() || !doc->RenderToImageFile(path, CString(), settings.resolution, settings.option, 0,
                                                      CString(), CString(), FALSE, nullptr, nullptr, nullptr))
            return;
    }
    // Set only after the file has been dealt with, so that a failed render cannot turn the next
    // ordinary print into an enhanced one. PrintDrawing reads the flag and clears it.
    enhancedPrint = 1;
    RunPrint(false);
}

namespace {

// Top-down R, G, B bytes of a drawing rendered bottom-up as B, G, R, A.
std::vector<BYTE> TopDownRgb(const CDIBSection& image)
{
    const int w = image.GetWidth(), h = image.GetHeight();
    std::vector<BYTE> rgb(size_t(w) * size_t(h) * 3);
    for (int y = 0; y < h; ++y) {
        // Rows are taken from the end: with h = 100, output row 0 comes from source row 99. Source
        // rows hold 4 bytes a pixel and output rows 3, neither with padding, which is why the
        // drawing calls below pass width * 3 as the row length.
        const BYTE* from = image.GetBits() + size_t(h - 1 - y) * size_t(w) * 4;
        BYTE* to = rgb.data() + size_t(y) * size_t(w) * 3;
        for (int x = 0; x < w; ++x, from += 4, to += 3) {
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
        }
    }
    return rgb;
}

// Both stretched routines ask this first and return without drawing when the device lacks the
// capability.
bool CanStretchDib(CDC* dc)
{
    return (dc->GetDeviceCaps(RASTERCAPS) & RC_STRETCHDIB) != 0;
}

} // namespace

// Expects top-down RGB rows of exactly width * 3 bytes. Null bits or an empty size give false
// before any bitmap is made; on success the handle is held by the caller's bitmap.
bool CVistrelView::MakeDeviceBitmap(const BYTE* rgb, int width, int height, CBitmap& bitmap)
{
    if (!rgb || width < 1 || height < 1) return false;
    HBITMAP handle = _is6_RGBToHBITMAP(rgb, UINT(width), UINT(height), UINT(width) * 3, 0, nullptr);
    return handle && bitmap.Attach(handle);
}

bool CVistrelView::RenderToDeviceBitmap(CBitmap& bitmap)
{
    CVistrelDoc* doc = GetDocument();
    if (!doc) return false;
    CDIBSection image;
    doc->RenderToBitmap(image, FALSE, RGB(255, 255, 255));
    if (image.IsEmpty()) return false;
    const std::vector<BYTE> rgb = TopDownRgb(image);
    return MakeDeviceBitmap(rgb.data(), image.GetWidth(), image.GetHeight(), bitmap);
}

// Renders the drawing again, because RenderToDeviceBitmap hands back a device bitmap only and its
// RGB bytes are gone by now. PrintBitsStretched does the same job for pixels that PrintDrawing
// still holds.
void CVistrelView::PrintDrawingStretched(CDC* dc, const CRect& rect)
{
    CVistrelDoc* doc = GetDocument();
    if (!doc || !CanStretchDib(dc)) return;
    CDIBSection image;
    doc->RenderToBitmap(image, FALSE, RGB(255, 255, 255));
    if (image.IsEmpty()) return;
    const std::vector<BYTE> rgb = TopDownRgb(image);
    _is6_StretchDrawRGB(dc->GetSafeHdc(), rgb.data(), UINT(image.GetWidth()), UINT(image.GetHeight()),
                        UINT(image.GetWidth()) * 3, rect.left, rect.top, rect.Width(), rect.Height(), 0);
}

void CVistrelView::PrintBitsStretched(const BYTE* rgb, int width, int height, CDC* dc, const CRect& rect)
{
    if (!rgb || !CanStretchDib(dc)) return;
    _is6_StretchDrawRGB(dc->GetSafeHdc(), rgb, UINT(width), UINT(height), UINT(width) * 3, rect.left, rect.top,
                        rect.Width(), rect.Height(), 0);
}

void CVistrelView::PrintDrawing(CDC* dc)
{
    // Taken and cleared before the first early return, so the flag counts for one call only, even
    // when that call prints nothing.
    const int finePrint = enhancedPrint;
    enhancedPrint = 0;
    CVistrelDoc* doc = GetDocument();
    if (!doc || !dc || !dc->IsPrinting()) return;

    CBitmap bitmap;
    std::vector<BYTE> pixels;
    int w = 0, h = 0;
    PrintSizeChoice choice;
    if (finePrint) {
        HISSRC source = _is6_OpenFileSourceW(EnhancedPrintFile());
        UINT width = 0, height = 0;
        HGLOBAL block = source ? _is6_ReadPNG(source, &width, &height, 24, nullptr, 0) : nullptr;
        // Closed before the result is tested, so the file is released whether or not the PNG could
        // be read.
        if (source) _is6_CloseSource(source);
        if (!block) {
            AfxMessageBox(u"Can't open temporary file...not enough disk space?");
            return;
        }
        const size_t bytes = size_t(width) * height * 3;
        // The block must hold all the bytes about to be copied: 2 x 2 pixels at 24 bits need 12.
        // It may be larger, as GlobalAlloc can round up. If the test fails, pixels stays empty and
        // the second message appears.
        if (width && height && GlobalSize(block) >= bytes) {
            const BYTE* data = static_cast<const BYTE*>(GlobalLock(block));
            // A copy lets the block be freed here while the pixels stay at hand for
            // PrintBitsStretched at the end.
            pixels.assign(data, data + bytes);
            GlobalUnlock(block);
        }
        GlobalFree(block);
        if (pixels.empty()) {
            AfxMessageBox(u"Can't open temporary file...not enough disk space?(2)");
            return;
        }
        w = int(width), h = int(height);
        if (!MakeDeviceBitmap(pixels.data(), w, h, bitmap)) {
            AfxMessageBox(u"Can't allocate enough memory for printing.");
            return;
        }
        // An enhanced print takes its size from the Fine Print settings, an ordinary one from the
        // application's print size below.
        choice = {printSettings.position, printSettings.dpi, printSettings.width, printSettings.height};
    } else {
        const CSize canvas = doc->GetCanvasSize();
        w = canvas.cx, h = canvas.cy;
        if (!RenderToDeviceBitmap(bitmap)) {
            AfxMessageBox(u"Can't allocate enough memory for printing.");
            return;
        }
        GetViewServices().application->ReadPrintSize(choice);
    }
    const int ppiX = dc->GetDeviceCaps(LOGPIXELSX), ppiY = dc->GetDeviceCaps(LOGPIXELSY);
    if (ppiX < 1 || ppiY < 1) return;
    // The printable page in inches: 4800 device pixels at 600 per inch make 8.0. The test above
    // keeps a zero resolution out of the division.
    const double px = double(dc->GetDeviceCaps(HORZRES)) / ppiX;
    const double py = double(dc->GetDeviceCaps(VERTRES)) / ppiY;
    const CSize extent = PrintWindowExtent(choice, w, h, px, py);
    if (extent.cx < 1 || extent.cy < 1) return;

    dc->SetMapMode(MM_ISOTROPIC);
    // In MM_ISOTROPIC the window extent has to be set before the viewport extent, because Windows
    // adjusts the viewport to the window when it is set.
    dc->SetWindowExt(extent);
    // The extent's logical units span one inch of paper. With an extent of 300 at 600 device
    // pixels per inch, an image 1200 pixels wide covers 2400 device pixels, or 4 inches.
    dc->SetViewportExt(ppiX, ppiY);
    CRect target(0, 0, w, h);
    target.NormalizeRect();

    const int caps = dc->GetDeviceCaps(RASTERCAPS);
    // The plain blit needs both capabilities. If either is missing, or the memory DC or the
    // selection fails, control falls through to the stretched routines.
    if ((caps & RC_BITBLT) && (caps & RC_BITMAP64)) {
        CDC memory;
        if (memory.CreateCompatibleDC(dc)) {
            if (CBitmap* old = memory.SelectObject(&bitmap)) {
                dc->BitBlt(target.left, target.top, target.Width(), target.Height(), &memory, 0, 0, SRCCOPY);
                // The old bitmap goes back first, since a bitmap still selected into a DC cannot
                // be deleted.
                memory.SelectObject(old);
                return;
            }
        }
    }
    if (finePrint) PrintBitsStretched(pixels.data(), w, h, dc, target);
    else PrintDrawingStretched(dc, target);
}
