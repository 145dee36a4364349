// What the copy and paste commands share (ClipboardObjects.h).

#include "view/ClipboardObjects.h"

#include "document/DocumentClipboardServices.h"
#include "document/DocumentServices.h"
#include "document/ObjectTransfer.h"
#include "document/VistrelDoc.h"
#include "view/VistrelView.h"

std::vector<CDrawObject*> ClipboardObjects::CopiedObjectList() const
{
    std::vector<CDrawObject*> list;
    const CVistrelDoc* doc = view.GetDocument();
    if (!doc) return list;
    // The current object is taken whether or not it is in the selection, and the test below keeps
    // it from entering twice. With A, B and C selected in that drawing order and B current, the
    // list is B, A, C.
    if (view.currentObject) list.push_back(view.currentObject);
    for (CDrawObject* object : InDrawingOrder(*doc, view.selectedObjects))
        if (object != view.currentObject) list.push_back(object);
    return list;
}

void ClipboardObjects::FlattenOnColour(const CDIBSection& image, COLORREF colour, std::vector<BYTE>& rgb)
{
    const size_t width = size_t(image.GetWidth()), height = size_t(image.GetHeight());
    // Three bytes per pixel with no padding at the row ends.
    rgb.resize(width * height * 3);
    const double canvas[3] = {double(GetRValue(colour)), double(GetGValue(colour)), double(GetBValue(colour))};
    for (size_t y = 0; y < height; ++y) {
        // Bottom-up B, G, R, A in, top-down R, G, B out.
        const BYTE* s = image.GetBits() + (height - 1 - y) * width * 4;
        BYTE* d = rgb.data() + y * width * 3;
        for (size_t x = 0; x < width; ++x, s += 4, d += 3) {
            // Blends by the pixel's alpha and cuts the result to a whole number: a channel of 200
            // at alpha 128 over 255 gives 227. Alpha 0 leaves the plain canvas colour, 255 the
            // image's own.
            const double a = s[3] / 255.0;
            const BYTE channel[3] = {s[2], s[1], s[0]};
            for (int c = 0; c < 3; ++c) d[c] = BYTE(int(channel[c] * a + canvas[c] * (1.0 - a)));
        }
    }
}

bool ClipboardObjects::RenderCopiedObjects(CDIBSection& image)
{
    CVistrelDoc* doc = view.GetDocument();
    const std::vector<CDrawObject*> list = CopiedObjectList();
    if (!doc || list.empty()) return false;
    CRect covered;
    doc->RenderObjectsToDib(covered, image, list, 0, -1, FALSE, FALSE);
    return !image.IsEmpty();
}

void ClipboardObjects::PasteObjectRecords(HGLOBAL records)
{
    CVistrelDoc* doc = view.GetDocument();
    if (!doc) return;
    view.ClearSelection();
    // The common finish takes the snapshot for one object and for several alike.
    view.FinishTransfer(ReadTransferBlock(*doc, records, TransferReader::Paste),
                        static_cast<int>(TransferReader::Paste), CPoint(0, 0));
}

void ClipboardObjects::PasteDibObject(HGLOBAL dib)
{
    CVistrelDoc* doc = view.GetDocument();
    // The object joins the drawing before its picture is read, so a block that cannot be used has
    // to take it out again below.
    CDrawObject* object = doc->InsertNewObject();
    if (!object) return;
    const CSize canvas = doc->GetCanvasSize();
    const BYTE* data = static_cast<const BYTE*>(GlobalLock(dib));
    // A block that cannot be locked counts as a failed read. Half the canvas size is passed as the
    // position, the middle of the canvas.
    const int set = data ? object->SetFromClipboardDIB(data, GlobalSize(dib), canvas.cx / 2, canvas.cy / 2) : 0;
    GlobalUnlock(dib);
    if (!set) {
        doc->RemoveObject(object);
        return;
    }
    if (doc->AnimationMode && object->Box.Width > 0 && object->Box.Height > 0) {
        // The picture fits the canvas, keeping its aspect.
        const double aspect = double(object->Box.Width) / double(object->Box.Height);
        // Shrinks in two steps and never enlarges. On a 400 x 300 canvas, 600 x 1200 first becomes
        // 400 x 800, then 150 x 300; the second step only narrows the picture, so the width still
        // fits.
        int width = object->Box.Width, height = object->Box.Height;
        if (width > canvas.cx) {
            width = canvas.cx;
            height = int(canvas.cx / aspect);
        }
        if (height > canvas.cy) {
            height = canvas.cy;
            width = int(canvas.cy * aspect);
        }
        // In animation mode the box moves to the origin even if the picture already fitted. The
        // outer size passed on next is read from the object after its box has been set.
        object->Box.Set(0, 0, width, height, object->GetOutlineMargin());
        object->SetSize(object->GetOuterWidth(), object->GetOuterHeight());
    }
    // Taken once the object has its picture and final size; a failed paste has returned earlier
    // and adds no undo step.
    view.SaveUndo();
    view.SetCurrentObject(object);
    view.InvalidateObject(object);
}

std::vector<std::unique_ptr<CDrawObject>> ClipboardObjects::ClipboardTemporaries(int limit)
{
    std::vector<std::unique_ptr<CDrawObject>> objects;
    CVistrelDoc* doc = view.GetDocument();
    const UINT format = ObjectClipboardFormat();
    IDocumentClipboardServices& clipboard = *GetDocumentServices().clipboard;
    // Opening comes last in the chain, so each failure returns with the clipboard not opened by
    // this method, and only a successful open reaches the Close below.
    if (!doc || !format || !clipboard.IsFormatAvailable(format) || !clipboard.Open(view.GetSafeHwnd())) return objects;
    // The block is read while the clipboard is still open, since it belongs to the clipboard.
    objects = ReadTemporaryObjects(*doc, clipboard.Get(format), limit);
    clipboard.Close();
    return objects;
}

void ClipboardObjects::MoveIntoCanvas(CDrawObject* object)
{
    const CSize canvas = view.GetDocument()->GetCanvasSize();
    const CRect redraw = object->GetRedrawRect();
    // Tests only for a start past the right or bottom edge; an object lying off to the left or
    // above stays where it is.
    if (redraw.left > canvas.cx || redraw.top > canvas.cy) object->MoveTo(0, 0);
}
