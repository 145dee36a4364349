// Whole pictures between the document and other programs: the drawing as a
// 32-bit DIB with alpha, as PNG bytes or as a file the file manager takes;
// a pasted bitmap as a new capture; the output image of capture mode.

#include "document/VistrelDoc.h"

#include "animation/UserDiffData.h"
#include "document/CaptureSwitchServices.h"
#include "document/DocumentClipboardServices.h"
#include "document/DocumentServices.h"
#include "platform/desktop/ClipboardFormats.h"
#include "platform/framework/MessageBox.h"
#include "platform/gdi/GdiApi.h"
#include "platform/imaging/KitDraw.h"
#include "platform/imaging/KitFiles.h"
#include "platform/imaging/KitOperations.h"
#include "platform/windowing/View.h"
#include "raster/ISImageEx.h"

#include <cstring>
#include <new>
#include <vector>

namespace {

// 72 dots per inch.
constexpr double kPngPixelsPerMetre = 2834.64;
constexpr char16_t kWriteFailed[] = u"Can't save temporary file to disk. Not enough disk space?";
// A clipboard file larger than this is not read into memory.
constexpr ULONGLONG kMaxClipboardFileBytes = 0x7FFFFFFF;

CString ClipboardFilePath(const CString& name)
{
    return CUserDiffData(u"Vistrel5", u"Clipboard").GetUserFilePath(name);
}

HWND OwnerOf(CView* view) { return view ? view->GetSafeHwnd() : nullptr; }

// Hands the block to the clipboard in place of what it held; frees it when
// the clipboard refuses it or cannot be opened. TRUE when it was taken.
BOOL PutOnClipboard(HWND owner, UINT format, HGLOBAL block)
{
    IDocumentClipboardServices& clipboard = *GetDocumentServices().clipboard;
    if (!format || !clipboard.Open(owner)) {
        GlobalFree(block);
        return FALSE;
    }
    clipboard.Empty();
    const BOOL taken = clipboard.Set(format, block) != nullptr;
    if (!taken) GlobalFree(block);
    clipboard.Close();
    return taken;
}

HGLOBAL BlockOf(const void* data, size_t size)
{
    HGLOBAL block = GlobalAlloc(GHND, size);
    if (!block) return nullptr;
    std::memcpy(GlobalLock(block), data, size);
    GlobalUnlock(block);
    return block;
}

// The whole file in a moveable block; null when it cannot be read in full.
HGLOBAL ReadFileBlock(const CString& path)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeBinary)) return nullptr;
    HGLOBAL block = nullptr;
    try {
        const ULONGLONG length = file.GetLength();
        if (length == 0 || length > kMaxClipboardFileBytes) return nullptr;
        block = GlobalAlloc(GMEM_MOVEABLE, size_t(length));
        if (!block) return nullptr;
        const UINT read = file.Read(GlobalLock(block), UINT(length));
        GlobalUnlock(block);
        if (read != length) {
            GlobalFree(block);
            return nullptr;
        }
        return block;
    } catch (CException* e) {
        e->Delete();
        if (block) GlobalFree(block);
        return nullptr;
    }
}

// Top-down R, G, B, A rows from the image's bottom-up B, G, R, A rows.
std::vector<BYTE> TopDownRgba(const CDIBSection& image)
{
    const size_t width = size_t(image.GetWidth()), height = size_t(image.GetHeight());
    std::vector<BYTE> rgba(width * height * 4);
    for (size_t y = 0; y < height; ++y) {
        const BYTE* s = image.GetBits() + (height - 1 - y) * width * 4;
        BYTE* d = rgba.data() + y * width * 4;
        for (size_t x = 0; x < width; ++x, s += 4, d += 4) {
            d[0] = s[2];
            d[1] = s[1];
            d[2] = s[0];
            d[3] = s[3];
        }
    }
    return rgba;
}

} // namespace

void CVistrelDoc::PrepareDrawingForCopy()
{
    if (EditMode) {
        FitCanvasToObjects();
        GetDocumentServices().captureSwitch->RefitActiveView(*this);
        UpdateAllViews(nullptr);
    } else {
        // The switch tells the Options pane the new mode: a capture is copied as the drawing it becomes.
        ToggleEditMode();
    }
}

void CVistrelDoc::PasteIntoCaptureMode(CView* view)
{
    IDocumentClipboardServices& clipboard = *GetDocumentServices().clipboard;
    if (!clipboard.Open(OwnerOf(view))) return;
    if (clipboard.IsFormatAvailable(CF_BITMAP)) {
        // The bitmap is the clipboard's: its pixels are copied before it closes.
        CISImageEx image;
        if (HGLOBAL bitmap = clipboard.Get(CF_BITMAP)) image.FromHBITMAP(static_cast<HBITMAP>(bitmap));
        clipboard.Close();
        if (!image.IsEmpty()) TakePastedCapture(image);
        return;
    }
    const UINT objects = ObjectClipboardFormat();
    if (HGLOBAL records = objects ? clipboard.Get(objects) : nullptr) {
        ToggleEditMode();
        GetDocumentServices().captureSwitch->PasteObjects(*this, records);
    }
    clipboard.Close();
}

void CVistrelDoc::TakePastedCapture(const CISImageEx& image)
{
    const CSize size = image.GetSize();
    const size_t rowBytes = size_t(size.cx) * 3;
    if (size_t(image.RowBytes()) == rowBytes) {
        SetCaptureImage(image.GetBits(), size.cx, size.cy);
        return;
    }
    // Rows with padding are packed first.
    std::vector<BYTE> capture;
    try {
        capture.resize(rowBytes * size_t(size.cy));
    } catch (const std::bad_alloc&) {
        CaptureImage.clear();
        CaptureWidth = CaptureHeight = 0;
        CMemoryException().ReportError();
        return;
    }
    for (int y = 0; y < size.cy; ++y)
        std::memcpy(capture.data() + rowBytes * size_t(y), image.GetBits() + size_t(image.RowBytes()) * size_t(y),
                    rowBytes);
    SetCaptureImage(capture.data(), size.cx, size.cy);
}

void CVistrelDoc::CopyAllAsDib()
{
    PrepareDrawingForCopy();
    CDIBSection image;
    RenderToBitmap(image, TRUE, CanvasColor);
    CopyBitmapAsDibV5(image);
}

void CVistrelDoc::CopyBitmapAsDibV5(const CDIBSection& image)
{
    if (image.IsEmpty()) return;
    // Made before the clipboard is emptied, so that a failure leaves it as it was.
    HGLOBAL block = GlobalAlloc(GHND, vsclip::kDibV5HeaderBytes + image.ByteCount());
    if (!block) return;
    BYTE* p = static_cast<BYTE*>(GlobalLock(block));
    vsclip::WriteDibV5Header(p, image.GetWidth(), image.GetHeight());
    std::memcpy(p + vsclip::kDibV5HeaderBytes, image.GetBits(), image.ByteCount());
    GlobalUnlock(block);
    PutOnClipboard(nullptr, CF_DIBV5, block);
}

CString CVistrelDoc::CopyAllAsPngFile()
{
    PrepareDrawingForCopy();
    const CString path = ClipboardFilePath(u"clipboard.png");
    CDIBSection image;
    RenderToBitmap(image, TRUE, CanvasColor);
    if (path.IsEmpty() || image.IsEmpty()) {
        AfxMessageBox(kWriteFailed, MB_OK);
        return CString();
    }
    std::vector<BYTE> rgba;
    try {
        rgba = TopDownRgba(image);
    } catch (const std::bad_alloc&) {
        CMemoryException().ReportError();
        return CString();
    }
    return WritePngFile(path, rgba.data(), image.GetWidth(), image.GetHeight()) ? path : CString();
}

BOOL CVistrelDoc::WritePngFile(const CString& path, const CDIBSection& image)
{
    if (image.IsEmpty()) return FALSE;
    std::vector<BYTE> rgba;
    try {
        rgba = TopDownRgba(image);
    } catch (const std::bad_alloc&) {
        CMemoryException().ReportError();
        return FALSE;
    }
    return WritePngFile(path, rgba.data(), image.GetWidth(), image.GetHeight());
}

BOOL CVistrelDoc::WritePngFile(const CString& path, const BYTE* rgba, int width, int height)
{
    BOOL written = FALSE;
    if (rgba && width > 0 && height > 0) {
        const KitResolution resolution{kPngPixelsPerMetre, kPngPixelsPerMetre, IS6_RES_PNG_PER_METRE};
        if (HISDEST dest = _is6_OpenFileDestW(path, 0)) {
            _is6_ClearPNGOutputText();
            const UINT bytes = _is6_WritePNG(dest, rgba, UINT(width), UINT(height), UINT(width) * 4, 8, 0, nullptr,
                                             IS6_PNG_RGBA, 0.0, &resolution, 0);
            // The new file replaces the old one only when it was written in full.
            written = _is6_CloseDest(dest) && bytes > 0 && _is6_GetLastError() == IS_ERR_OK;
        }
    }
    if (!written) AfxMessageBox(kWriteFailed, MB_OK);
    return written;
}

int CVistrelDoc::CopyFileToClipboard(const CString& path) { return CopyFileToClipboard(path, PngClipboardFormat()); }

int CVistrelDoc::CopyFileToClipboard(const CString& path, UINT format)
{
    if (path.IsEmpty() || !format) return 0;
    HGLOBAL block = ReadFileBlock(path);
    if (!block) return 0;
    return PutOnClipboard(nullptr, format, block) ? 1 : 0;
}

void CVistrelDoc::CopyFileHandleToClipboard(const CString& path)
{
    if (path.IsEmpty()) return;
    const std::vector<uint8_t> list = vsclip::WriteDropFiles({path});
    if (HGLOBAL block = BlockOf(list.data(), list.size())) PutOnClipboard(nullptr, CF_HDROP, block);
}

void CVistrelDoc::CopyOutputToClipboard(CView* view)
{
    if (OutputImage.empty() || OutputWidth < 1 || OutputHeight < 1 ||
        OutputImage.size() < size_t(OutputWidth) * size_t(OutputHeight) * 3)
        return;
    const UINT width = UINT(OutputWidth), height = UINT(OutputHeight);
    if (ClipboardAsDib) {
        // A failed conversion leaves the clipboard's content.
        if (HGLOBAL dib = _is6_RGBToDIB(OutputImage.data(), width, height, width * 3, 0))
            PutOnClipboard(OwnerOf(view), CF_DIB, dib);
        return;
    }
    IDocumentClipboardServices& clipboard = *GetDocumentServices().clipboard;
    if (!clipboard.Open(OwnerOf(view))) return;
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = _is6_RGBToHBITMAP(OutputImage.data(), width, height, width * 3, 0, screen);
    ReleaseDC(nullptr, screen);
    if (bitmap) {
        clipboard.Empty();
        if (!clipboard.Set(CF_BITMAP, bitmap)) DeleteObject(bitmap);
    }
    clipboard.Close();
}
