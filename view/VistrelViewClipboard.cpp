// CVistrelView: the copy and paste commands. Objects travel as the object
// transfer record under "KORVELLINE"; pictures as a 24-bit DIB flattened on
// the canvas colour, a 32-bit DIB with alpha, PNG bytes, a PNG file offered
// as a file drop, or an Illustrator file. Paste takes objects before "PNG"
// before a DIB. In capture mode the document copies and pastes its output
// image.

#include "view/VistrelView.h"

#include "animation/UserDiffData.h"
#include "document/DocumentClipboardServices.h"
#include "document/DocumentServices.h"
#include "document/DocumentShellServices.h"
#include "document/ObjectTransfer.h"
#include "document/VistrelDoc.h"
#include "platform/framework/File.h"
#include "platform/framework/MessageBox.h"
#include "platform/imaging/KitOperations.h"
#include "platform/windowing/WaitCursor.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr char16_t kWriteFailed[] = u"Can't save temporary file to disk. Not enough disk space?";
// BI_RGB and BI_BITFIELDS: the 32-bit DIBs whose fourth byte may be alpha.
constexpr uint32_t kPlainRgb = 0;
constexpr uint32_t kBitFields = 3;
// A BITMAPINFOHEADER is 40 bytes: bit count at 14, compression at 16.
constexpr size_t kInfoHeaderBytes = 40;

uint32_t ReadLE(const BYTE* p, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

// Whether a clipboard DIB may carry alpha: 32 bits per pixel, plain or with masks.
bool DibMayHaveAlpha(HGLOBAL block)
{
    if (!block || GlobalSize(block) < kInfoHeaderBytes)
        return false;
    const BYTE* p = static_cast<const BYTE*>(GlobalLock(block));
    const bool alpha = p && ReadLE(p + 14, 2) == 32 &&
                       (ReadLE(p + 16, 4) == kPlainRgb || ReadLE(p + 16, 4) == kBitFields);
    GlobalUnlock(block);
    return alpha;
}

// The block's bytes written to the file in full; false on any failure.
bool WriteBlockToFile(HGLOBAL block, const CString& path)
{
    if (!block || path.IsEmpty())
        return false;
    const BYTE* data = static_cast<const BYTE*>(GlobalLock(block));
    const size_t size = GlobalSize(block);
    bool written = false;
    try {
        CFile file;
        if (data && size > 0 && size <= 0x7FFFFFFF &&
            file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) {
            file.Write(data, UINT(size));
            file.Close();
            written = true;
        }
    } catch (CException* e) {
        e->Delete();
    }
    GlobalUnlock(block);
    return written;
}

std::vector<CDrawObject*> Pointers(const std::vector<std::unique_ptr<CDrawObject>>& objects)
{
    std::vector<CDrawObject*> list;
    for (const auto& object : objects)
        list.push_back(object.get());
    return list;
}

}  // namespace

std::vector<CDrawObject*> CVistrelView::CopiedObjectList() const
{
    std::vector<CDrawObject*> list;
    const CVistrelDoc* doc = GetDocument();
    if (!doc)
        return list;
    if (currentObject)
        list.push_back(currentObject);
    for (CDrawObject* object : InDrawingOrder(*doc, selectedObjects))
        if (object != currentObject)
            list.push_back(object);
    return list;
}

void CVistrelView::FlattenOnColour(const CDIBSection& image, COLORREF colour, std::vector<BYTE>& rgb)
{
    const size_t width = size_t(image.GetWidth()), height = size_t(image.GetHeight());
    rgb.resize(width * height * 3);
    const double canvas[3] = {double(GetRValue(colour)), double(GetGValue(colour)), double(GetBValue(colour))};
    for (size_t y = 0; y < height; ++y) {
        // Bottom-up B, G, R, A in, top-down R, G, B out.
        const BYTE* s = image.GetBits() + (height - 1 - y) * width * 4;
        BYTE* d = rgb.data() + y * width * 3;
        for (size_t x = 0; x < width; ++x, s += 4, d += 3) {
            const double a = s[3] / 255.0;
            const BYTE channel[3] = {s[2], s[1], s[0]};
            for (int c = 0; c < 3; ++c)
                d[c] = BYTE(int(channel[c] * a + canvas[c] * (1.0 - a)));
        }
    }
}

// ---- copies ---------------------------------------------------------------------------

void CVistrelView::OnEditCopy()
{
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    if (!doc->EditMode) {
        doc->CopyOutputToClipboard(this);
        return;
    }
    std::vector<CDrawObject*> objects;
    if (currentObject) {
        objects.push_back(currentObject);
    } else {
        CWaitCursor wait;
        objects = InDrawingOrder(*doc, selectedObjects);
    }
    CopyObjectsToClipboard(GetSafeHwnd(), objects);
}

// Cut is Copy, in Copy's formats, then Delete: the drawing loses the objects
// in one undo step, the clipboard holds them.
void CVistrelView::OnEditCut()
{
    CVistrelDoc* doc = GetDocument();
    if (!doc || !doc->EditMode || liquifyDlg || (!currentObject && selectedObjects.empty()))
        return;
    OnEditCopy();
    DeleteCurrentOrSelection();
    UpdatePanes();
}

bool CVistrelView::RenderCopiedObjects(CDIBSection& image)
{
    CVistrelDoc* doc = GetDocument();
    const std::vector<CDrawObject*> list = CopiedObjectList();
    if (!doc || list.empty())
        return false;
    CRect covered;
    doc->RenderObjectsToDib(covered, image, list, 0, -1, FALSE, FALSE);
    return !image.IsEmpty();
}

void CVistrelView::OnCopyAsBitmap()
{
    CVistrelDoc* doc = GetDocument();
    CDIBSection image;
    if (!doc || !RenderCopiedObjects(image))
        return;
    std::vector<BYTE> rgb;
    FlattenOnColour(image, doc->CanvasColor, rgb);
    const UINT width = UINT(image.GetWidth()), height = UINT(image.GetHeight());
    HGLOBAL dib = _is6_RGBToDIB(rgb.data(), width, height, width * 3, 0);
    if (!dib)
        return;
    IDocumentClipboardServices& clipboard = *GetDocumentServices().clipboard;
    if (!clipboard.Open(GetSafeHwnd())) {
        GlobalFree(dib);
        return;
    }
    clipboard.Empty();
    if (!clipboard.Set(CF_DIB, dib))
        GlobalFree(dib);
    clipboard.Close();
}

void CVistrelView::OnCopySelectionAsDib()
{
    CDIBSection image;
    if (RenderCopiedObjects(image))
        GetDocument()->CopyBitmapAsDibV5(image);
}

void CVistrelView::OnCopySelectionAsPng()
{
    const CString path = SelectionToPngFile();
    if (!path.IsEmpty())
        GetDocument()->CopyFileToClipboard(path);
}

void CVistrelView::OnCopySelectionAsFileHandle()
{
    const CString path = SelectionToPngFile();
    if (!path.IsEmpty())
        GetDocument()->CopyFileHandleToClipboard(path);
}

void CVistrelView::OnCopySelectionAsVector()
{
    CVistrelDoc* doc = GetDocument();
    const std::vector<CDrawObject*> list = CopiedObjectList();
    if (!doc || list.empty())
        return;
    const CString path = doc->WriteSelectionAsAiFile(list);
    const UINT format = RegisterClipboardFormat(u"ADOBE AI3");
    if (!path.IsEmpty() && format)
        doc->CopyFileToClipboard(path, format);
}

// ---- pastes ---------------------------------------------------------------------------

void CVistrelView::OnEditPaste()
{
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    IDocumentClipboardServices& clipboard = *GetDocumentServices().clipboard;
    if (!doc->EditMode) {
        if (clipboard.IsFormatAvailable(CF_DIB) && clipboard.IsFormatAvailable(CF_DIBV5) &&
            clipboard.Open(GetSafeHwnd())) {
            if (DibMayHaveAlpha(clipboard.Get(CF_DIB)))
                GetDocumentServices().shell->ShowStatusBalloon(
                    u"Possible Alpha channel detected. (Transparent images are supported in Edit mode)");
            clipboard.Close();
        }
        doc->PasteIntoCaptureMode(this);
        return;
    }
    if (!clipboard.Open(GetSafeHwnd()))
        return;
    const UINT objectFormat = ObjectClipboardFormat();
    const UINT pngFormat = PngClipboardFormat();
    if (HGLOBAL records = objectFormat ? clipboard.Get(objectFormat) : nullptr) {
        PasteObjectRecords(records);
    } else if (HGLOBAL png = pngFormat ? clipboard.Get(pngFormat) : nullptr) {
        CUserDiffData folder(u"Vistrel5", u"Clipboard");
        folder.CreateUserFolder();
        const CString path = folder.GetUserFilePath(u"clipboard.png");
        const bool written = WriteBlockToFile(png, path);
        clipboard.Close();
        if (!written)
            AfxMessageBox(kWriteFailed, MB_OK);
        else
            InsertClipboardImageFile(path);
        return;
    } else if (HGLOBAL dib = clipboard.Get(CF_DIB)) {
        PasteDibObject(dib);
    }
    clipboard.Close();
}

void CVistrelView::PasteObjectRecords(HGLOBAL records)
{
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    ClearSelection();
    // The common finish takes the snapshot for one object and for several alike.
    FinishTransfer(ReadTransferBlock(*doc, records, TransferReader::Paste), static_cast<int>(TransferReader::Paste),
                   CPoint(0, 0));
}

void CVistrelView::PasteDibObject(HGLOBAL dib)
{
    CVistrelDoc* doc = GetDocument();
    CDrawObject* object = doc->InsertNewObject();
    if (!object)
        return;
    const CSize canvas = doc->GetCanvasSize();
    const BYTE* data = static_cast<const BYTE*>(GlobalLock(dib));
    const int set = data ? object->SetFromClipboardDIB(data, GlobalSize(dib), canvas.cx / 2, canvas.cy / 2) : 0;
    GlobalUnlock(dib);
    if (!set) {
        doc->RemoveObject(object);
        return;
    }
    if (doc->AnimationMode && object->Box.Width > 0 && object->Box.Height > 0) {
        // The picture fits the canvas, keeping its aspect.
        const double aspect = double(object->Box.Width) / double(object->Box.Height);
        int width = object->Box.Width, height = object->Box.Height;
        if (width > canvas.cx) {
            width = canvas.cx;
            height = int(canvas.cx / aspect);
        }
        if (height > canvas.cy) {
            height = canvas.cy;
            width = int(canvas.cy * aspect);
        }
        object->Box.Set(0, 0, width, height, object->GetOutlineMargin());
        object->SetSize(object->GetOuterWidth(), object->GetOuterHeight());
    }
    SaveUndo();
    SetCurrentObject(object);
    InvalidateObject(object);
}

std::vector<std::unique_ptr<CDrawObject>> CVistrelView::ClipboardTemporaries(int limit)
{
    std::vector<std::unique_ptr<CDrawObject>> objects;
    CVistrelDoc* doc = GetDocument();
    const UINT format = ObjectClipboardFormat();
    IDocumentClipboardServices& clipboard = *GetDocumentServices().clipboard;
    if (!doc || !format || !clipboard.IsFormatAvailable(format) || !clipboard.Open(GetSafeHwnd()))
        return objects;
    objects = ReadTemporaryObjects(*doc, clipboard.Get(format), limit);
    clipboard.Close();
    return objects;
}

void CVistrelView::MoveIntoCanvas(CDrawObject* object)
{
    const CSize canvas = GetDocument()->GetCanvasSize();
    const CRect redraw = object->GetRedrawRect();
    if (redraw.left > canvas.cx || redraw.top > canvas.cy)
        object->MoveTo(0, 0);
}

void CVistrelView::OnPasteAsBitmap()
{
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    std::vector<std::unique_ptr<CDrawObject>> temporaries = ClipboardTemporaries(0);
    if (temporaries.empty())
        return;
    CDrawObject* object = doc->InsertNewObject();
    if (!object)
        return;
    CRect covered;
    doc->RenderObjectsToDib(covered, object->Bitmap, Pointers(temporaries), 0, -1, FALSE, FALSE);
    temporaries.clear();
    object->BitmapWidth = object->Bitmap.GetWidth();
    object->BitmapHeight = object->Bitmap.GetHeight();
    if (object->Bitmap.IsEmpty() || !object->ConvertToBitmapObject(covered.TopLeft())) {
        // Nothing visible was pasted: the drawing stays as it was.
        doc->RemoveObject(object);
        return;
    }
    object->ObjectName = u"Bitmap";
    SaveUndo();
    SetCurrentObject(object);
    MoveIntoCanvas(object);
    InvalidateObject(object);
    backBuffer.reset();
    rebuildBackBuffer = 1;
    if (m_hWnd)
        Invalidate(FALSE);
}

void CVistrelView::OnPasteAttributes()
{
    if (!currentObject)
        return;
    std::vector<std::unique_ptr<CDrawObject>> first = ClipboardTemporaries(1);
    if (first.empty())
        return;
    currentObject->CopyAttributesFrom(first.front().get(), 1);
    currentObject->Render();
    first.clear();
    SaveUndo();
    if (m_hWnd)
        Invalidate(FALSE);
    UpdatePanes();
}

void CVistrelView::OnPasteInside()
{
    CVistrelDoc* doc = GetDocument();
    if (!doc || !currentObject)
        return;
    IDocumentClipboardServices& clipboard = *GetDocumentServices().clipboard;
    const UINT format = ObjectClipboardFormat();
    bool changed = false;
    if (format && clipboard.IsFormatAvailable(format)) {
        std::vector<std::unique_ptr<CDrawObject>> temporaries = ClipboardTemporaries(0);
        if (temporaries.size() == 1 && temporaries.front()->IsBitmap()) {
            currentObject->SetBitmapFromObject(temporaries.front().get());
            changed = true;
        } else if (!temporaries.empty()) {
            CRect covered;
            CDIBSection image;
            doc->RenderObjectsToDib(covered, image, Pointers(temporaries), 0, -1, FALSE, FALSE);
            if (!image.IsEmpty()) {
                currentObject->Bitmap.Swap(image);
                currentObject->BitmapWidth = currentObject->Bitmap.GetWidth();
                currentObject->BitmapHeight = currentObject->Bitmap.GetHeight();
                currentObject->Render();
                changed = true;
            }
        }
    } else if (clipboard.Open(GetSafeHwnd())) {
        if (HGLOBAL dib = clipboard.Get(CF_DIB)) {
            const BYTE* data = static_cast<const BYTE*>(GlobalLock(dib));
            changed = SetBitmapFromDib(*currentObject, data, GlobalSize(dib));
            GlobalUnlock(dib);
            if (changed)
                currentObject->Render();
        }
        clipboard.Close();
    }
    // A damaged record or picture leaves the object and the history as they were.
    if (!changed)
        return;
    SaveUndo();
    if (m_hWnd)
        Invalidate(FALSE);
    UpdatePanes();
}

void CVistrelView::PasteAndTrimCanvas(HGLOBAL records)
{
    PasteObjectRecords(records);
    RefitCanvas();
}
