// CVistrelView: the copy and paste commands. Objects travel as the object
// transfer record under "KORVELLINE"; pictures as a 24-bit DIB flattened on
// the canvas colour, a 32-bit DIB with alpha, PNG bytes, a PNG file offered
// as a file drop, or an Illustrator file. Paste takes objects before "PNG"
// before a DIB. In capture mode the document copies and pastes its output
// image.

#include "view/VistrelView.h"

#include "view/ClipboardObjects.h"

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

// Goes from the last byte down, so p[0] ends up lowest: the bytes 20 00 (hex) give 32. Reading
// single bytes spares p any alignment; four bytes are the most the result can hold.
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
    // The size is checked before the lock: the two fields read below end at byte 20, well inside
    // the 40 bytes asked for. A null block simply counts as having no alpha.
    if (!block || GlobalSize(block) < kInfoHeaderBytes)
        return false;
    const BYTE* p = static_cast<const BYTE*>(GlobalLock(block));
    // The masks and the pixels are not looked at, so true means only that the layout leaves room
    // for alpha.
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
    // GlobalSize may round up to more than was asked for when the block was made, so the file can
    // carry a few bytes after the picture's own data.
    const size_t size = GlobalSize(block);
    bool written = false;
    try {
        CFile file;
        // Open stands last in the condition, so a failed lock, an empty block or one over 2 GB
        // never creates or truncates the file. The upper limit also keeps the cast to UINT below
        // exact.
        if (data && size > 0 && size <= 0x7FFFFFFF &&
            file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) {
            file.Write(data, UINT(size));
            file.Close();
            // Set only once Close has returned, so an exception from either Write or Close still
            // reports failure.
            written = true;
        }
    } catch (CException* e) {
        // Framework exceptions are caught by pointer and must be released with Delete. Ending the
        // exception here also lets the unlock below run on the failing path.
        e->Delete();
    }
    GlobalUnlock(block);
    return written;
}

// Lends out bare pointers in the same order. The vector passed in stays the owner, so the list is
// good only while that vector keeps its objects.
std::vector<CDrawObject*> Pointers(const std::vector<std::unique_ptr<CDrawObject>>& objects)
{
    std::vector<CDrawObject*> list;
    for (const auto& object : objects)
        list.push_back(object.get());
    return list;
}

}  // namespace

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
    // The current object wins over the multiple selection. Being alone, it needs no ordering,
    // whereas the selected objects are first put in order by the document.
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
    // All checks stand before the copy, so a Cut with nothing to cut, or with the liquify editor
    // open, leaves the clipboard's old contents alone.
    if (!doc || !doc->EditMode || liquifyDlg || (!currentObject && selectedObjects.empty()))
        return;
    // The copy has to come first, since the deletion takes away the very objects it reads.
    OnEditCopy();
    DeleteCurrentOrSelection();
    UpdatePanes();
}

// Renders and builds the whole DIB before the clipboard is opened, so a failure on the way leaves
// the old contents in place.
void CVistrelView::OnCopyAsBitmap()
{
    CVistrelDoc* doc = GetDocument();
    CDIBSection image;
    if (!doc || !ClipboardObjects(*this).RenderCopiedObjects(image)) return;
    std::vector<BYTE> rgb;
    ClipboardObjects::FlattenOnColour(image, doc->CanvasColor, rgb);
    const UINT width = UINT(image.GetWidth()), height = UINT(image.GetHeight());
    // The fourth argument is the row length in bytes. The rows are packed without padding: a
    // picture 101 pixels wide has rows of 303 bytes.
    HGLOBAL dib = _is6_RGBToDIB(rgb.data(), width, height, width * 3, 0);
    if (!dib)
        return;
    IDocumentClipboardServices& clipboard = *GetDocumentServices().clipboard;
    if (!clipboard.Open(GetSafeHwnd())) {
        // Until Set succeeds the block belongs to this method, so each failing exit from here on
        // has to free it.
        GlobalFree(dib);
        return;
    }
    // Older formats must go first: OnEditPaste prefers object records and PNG to a DIB, so a
    // leftover of either would be pasted instead of this picture.
    clipboard.Empty();
    // After a successful Set the clipboard owns the block, and freeing it here would pull it from
    // under the next reader.
    if (!clipboard.Set(CF_DIB, dib))
        GlobalFree(dib);
    clipboard.Close();
}

void CVistrelView::OnCopySelectionAsDib()
{
    CDIBSection image;
    if (ClipboardObjects(*this).RenderCopiedObjects(image)) GetDocument()->CopyBitmapAsDibV5(image);
}

void CVistrelView::OnCopySelectionAsPng()
{
    // An empty path means there is no file to offer, and the clipboard then stays as it was.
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
    const std::vector<CDrawObject*> list = ClipboardObjects(*this).CopiedObjectList();
    if (!doc || list.empty())
        return;
    const CString path = doc->WriteSelectionAsAiFile(list);
    // Every program that registers this name gets the same format number, which is how a receiver
    // finds the data. Zero means the registration failed, hence the test below.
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
            // The clipboard is opened just for this look at the DIB and closed again before
            // PasteIntoCaptureMode, which therefore does not start with it held open here. The
            // balloon is only a notice; the paste goes on either way.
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
    // A format number of 0 skips its branch. The blocks that Get returns stay the clipboard's
    // property: they are not freed here, and they are used up before Close.
    if (HGLOBAL records = objectFormat ? clipboard.Get(objectFormat) : nullptr) {
        ClipboardObjects(*this).PasteObjectRecords(records);
    } else if (HGLOBAL png = pngFormat ? clipboard.Get(pngFormat) : nullptr) {
        CUserDiffData folder(u"Vistrel5", u"Clipboard");
        folder.CreateUserFolder();
        const CString path = folder.GetUserFilePath(u"clipboard.png");
        const bool written = WriteBlockToFile(png, path);
        // The bytes are on disk by now, so the clipboard is released before a message box or the
        // import can keep other programs waiting for it. This branch returns by itself because the
        // Close at the end would be a second one.
        clipboard.Close();
        if (!written)
            AfxMessageBox(kWriteFailed, MB_OK);
        else
            InsertClipboardImageFile(path);
        return;
    } else if (HGLOBAL dib = clipboard.Get(CF_DIB)) {
        ClipboardObjects(*this).PasteDibObject(dib);
    }
    clipboard.Close();
}

void CVistrelView::OnPasteAsBitmap()
{
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    std::vector<std::unique_ptr<CDrawObject>> temporaries = ClipboardObjects(*this).ClipboardTemporaries(0);
    if (temporaries.empty())
        return;
    // From here on the drawing holds the new object, so an exit that does not keep it must call
    // RemoveObject.
    CDrawObject* object = doc->InsertNewObject();
    if (!object)
        return;
    CRect covered;
    // The temporaries are only lent to the renderer and must live until it returns. It draws them
    // together into the new object's bitmap and reports in covered where they lay.
    doc->RenderObjectsToDib(covered, object->Bitmap, Pointers(temporaries), 0, -1, FALSE, FALSE);
    temporaries.clear();
    // The renderer wrote straight into Bitmap, so the object's own size fields are brought into
    // line before the conversion.
    object->BitmapWidth = object->Bitmap.GetWidth();
    object->BitmapHeight = object->Bitmap.GetHeight();
    if (object->Bitmap.IsEmpty() || !object->ConvertToBitmapObject(covered.TopLeft())) {
        // Nothing visible was pasted: the drawing stays as it was.
        doc->RemoveObject(object);
        return;
    }
    object->ObjectName = u"Bitmap";
    // Saved only after the conversion has succeeded, so an abandoned paste adds no undo step.
    SaveUndo();
    SetCurrentObject(object);
    ClipboardObjects(*this).MoveIntoCanvas(object);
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
    std::vector<std::unique_ptr<CDrawObject>> first = ClipboardObjects(*this).ClipboardTemporaries(1);
    if (first.empty())
        return;
    // Only the first object on the clipboard gives its attributes, however many were copied. The
    // target is rendered afresh afterwards because its look has changed.
    currentObject->CopyAttributesFrom(first.front().get(), 1);
    currentObject->Render();
    first.clear();
    SaveUndo();
    if (m_hWnd)
        Invalidate(FALSE);
    UpdatePanes();
}

// Gives the current object a picture from one of three sources: a single bitmap object, other
// objects rendered together, or a plain DIB. Each sets changed only on success, and the shared
// ending relies on that flag.
void CVistrelView::OnPasteInside()
{
    CVistrelDoc* doc = GetDocument();
    if (!doc || !currentObject)
        return;
    IDocumentClipboardServices& clipboard = *GetDocumentServices().clipboard;
    const UINT format = ObjectClipboardFormat();
    bool changed = false;
    // Object records decide the branch by being present: if they yield nothing, the DIB is not
    // tried.
    if (format && clipboard.IsFormatAvailable(format)) {
        std::vector<std::unique_ptr<CDrawObject>> temporaries = ClipboardObjects(*this).ClipboardTemporaries(0);
        if (temporaries.size() == 1 && temporaries.front()->IsBitmap()) {
            currentObject->SetBitmapFromObject(temporaries.front().get());
            changed = true;
        } else if (!temporaries.empty()) {
            CRect covered;
            CDIBSection image;
            doc->RenderObjectsToDib(covered, image, Pointers(temporaries), 0, -1, FALSE, FALSE);
            if (!image.IsEmpty()) {
                // The new picture is swapped in and the old one leaves with image at the end of
                // the block. The size fields must follow before Render draws the object again.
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
            // The data pointer leads into the locked block, so the unlock waits until
            // SetBitmapFromDib is done with it.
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

// Takes a block of records from the caller instead of opening the clipboard, and does not free it.
// The refit comes second so that it finds the pasted objects in place.
void CVistrelView::PasteAndTrimCanvas(HGLOBAL records)
{
    ClipboardObjects(*this).PasteObjectRecords(records);
    RefitCanvas();
}
