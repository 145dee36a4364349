// CVistrelView: placing new objects. Every one is asked of the document,
// shaped by a maker of the drawing object, given the view's defaults, and
// then kept (undo snapshot, current object, repaint) or taken out again, so
// no empty object is ever left in the drawing. Also the view's side of the
// document's capture link: the active view, refits and edit-mode captures.

#include "view/VistrelView.h"

#include "document/CaptureSwitchServices.h"
#include "document/DocumentClipboardServices.h"
#include "document/DocumentServices.h"
#include "document/VistrelDoc.h"
#include "exchange/VectorImport.h"
#include "library/StyleRecord.h"
#include "platform/gdi/DC.h"
#include "platform/imaging/KitOperations.h"
#include "platform/windowing/FrameWnd.h"
#include "platform/windowing/PaintDC.h"
#include "platform/windowing/WinApp.h"
#include "platform/windowing/WindowApi.h"
#include "view/CaptureWithdrawal.h"
#include "view/PlacementServices.h"
#include "view/ViewCaptureSwitch.h"
#include "view/ViewServices.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The freehand tool that smooths its stroke into a node path.
constexpr int kSmoothFreehandMode = 41;

// The document's canvas view that the main window shows, else its first one.
CVistrelView* ActiveCanvasView(CVistrelDoc& document)
{
    // The active view counts only if it turns up in this document's own list, so another
    // document's view is never returned. Views of other classes are skipped, and the result is
    // null when the document has no canvas view.
    CVistrelView* first = nullptr;
    CView* active = nullptr;
    if (auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd()))
        if (CFrameWnd* child = frame->GetActiveFrame()) active = child->GetActiveView();
    POSITION position = document.GetFirstViewPosition();
    while (position) {
        auto* view = dynamic_cast<CVistrelView*>(document.GetNextView(position));
        if (!view) continue;
        if (view == active) return view;
        if (!first) first = view;
    }
    return first;
}

// The document's link to its canvas views.
class CViewCaptureSwitch : public ICaptureSwitchServices {
public:
    void RefitActiveView(CVistrelDoc& document) override
    {
        if (CVistrelView* view = ActiveCanvasView(document)) view->FollowDocumentSize();
    }
    CView* ActiveView(CVistrelDoc& document) override { return ActiveCanvasView(document); }
    void PasteObjects(CVistrelDoc& document, HGLOBAL records) override
    {
        // Without a canvas view the records are still pasted, just without trimming the canvas.
        if (CVistrelView* view = ActiveCanvasView(document))
            view->PasteAndTrimCanvas(records);
        else
            PasteObjectsWithoutView(document, records);
    }
    bool InsertCaptureObject(CVistrelDoc& document, const BYTE* rgb, int width, int height) override
    {
        CVistrelView* view = ActiveCanvasView(document);
        // False also when there is no view to place the capture, in which case the pixels are not
        // touched.
        return view && view->InsertCaptureObject(rgb, width, height);
    }
};

// The last four characters, lower-case: what decides how a file is placed.
CString Extension(const CString& path)
{
    // "photo.GIF" gives ".gif", while "photo.jpeg" gives "jpeg" without the dot. A path shorter
    // than four characters is used whole.
    CString tail = path.GetLength() >= 4 ? path.Right(4) : path;
    tail.MakeLower();
    return tail;
}

} // namespace

ICaptureSwitchServices& ViewCaptureSwitch()
{
    // Built on the first call and shared by all callers; it has no fields, so nothing carries over
    // between documents.
    static CViewCaptureSwitch link;
    return link;
}

// ---- commit and roll-back ----------------------------------------------------------

void CVistrelView::ApplyShapeDefaults(CDrawObject* object) const
{
    // Bitmaps take no shape defaults at all. For the rest, the style record is copied first and
    // the width and colour are set after it, so the view's current choices win over the record.
    if (object->IsBitmap()) return;
    if (objectStyleDefaults) CopyStyleDefaults(*object, *objectStyleDefaults);
    object->OpenLineSize = newShapeWidth;
    object->FillColor = newShapeColor;
}

// The object has to be finished before this call, because the snapshot taken first already
// contains it. In animation mode the timeline is saved along with the drawing. Selection, repaint
// and the notice to the other views follow.
void CVistrelView::CommitNewObject(CDrawObject* object)
{
    CVistrelDoc* doc = GetDocument();
    doc->SaveUndoState(doc->AnimationMode ? CVistrelDoc::UNDO_DRAWING_AND_TIMELINE : CVistrelDoc::UNDO_DRAWING);
    SetCurrentObject(object);
    InvalidateObject(object);
    doc->UpdateOtherViews(this, object, {});
}

// For objects not committed yet: no snapshot has been taken, so none has to be undone. The caller
// must not use the object afterwards.
void CVistrelView::DiscardNewObject(CDrawObject* object)
{
    if (CVistrelDoc* doc = GetDocument()) doc->RemoveObject(object);
}

// Finds the middle of the window in device units, (400,300) for a client area of 800 by 600, and
// maps it to canvas units. Without a window it returns (0,0).
CPoint CVistrelView::ClientCentreOnCanvas()
{
    CRect client(0, 0, 0, 0);
    if (m_hWnd) GetClientRect(&client);
    CPoint centre = client.CenterPoint();
    if (!m_hWnd) return centre;
    CClientDC dc(this);
    // Sets up the view's scrolling and scale in the DC; without it DPtoLP would not give canvas
    // units.
    OnPrepareDC(&dc);
    dc.DPtoLP(&centre);
    return centre;
}

// ---- shapes ------------------------------------------------------------------------

void CVistrelView::InsertRectangle(CRect rect)
{
    CDrawObject* object = GetDocument()->AddNewObject();
    ApplyShapeDefaults(object);
    object->MakeRectangle(rect);
    CommitNewObject(object);
}

void CVistrelView::InsertRoundRect(CRect rect)
{
    CDrawObject* object = GetDocument()->AddNewObject();
    ApplyShapeDefaults(object);
    object->MakeRoundRect(rect, roundRectRadius);
    CommitNewObject(object);
}

void CVistrelView::InsertStar(CRect rect)
{
    // Both values go back to 4 for every star, and the view's fields keep them afterwards.
    starParam1 = starParam2 = 4;
    CDrawObject* object = GetDocument()->AddNewObject();
    ApplyShapeDefaults(object);
    object->MakeStar(rect, starParam1, starParam2);
    CommitNewObject(object);
}

void CVistrelView::InsertEllipse(CRect rect)
{
    CDrawObject* object = GetDocument()->AddNewObject();
    if (!object) return;
    ApplyShapeDefaults(object);
    object->MakeCircle(rect);
    CommitNewObject(object);
}

namespace {
// A ring thinner than a unit on each side could not be drawn: one unit stays.
CRect UsableInner(const CRect& outer, const CRect& inner)
{
    // An outer width of 100 with an inner width of 98 is kept. With 99 the difference is 1, so the
    // outer rectangle shrunk by one unit on each side, 98 wide, is used instead.
    if (std::abs(outer.Width() - inner.Width()) >= 2) return inner;
    CRect shrunk = outer;
    shrunk.DeflateRect(1, 1);
    return shrunk;
}
} // namespace

void CVistrelView::InsertFrame(CRect outer, CRect inner)
{
    CDrawObject* object = GetDocument()->AddNewObject();
    ApplyShapeDefaults(object);
    object->MakeFrame(outer, UsableInner(outer, inner));
    CommitNewObject(object);
}

void CVistrelView::InsertTorus(CRect outer, CRect inner)
{
    CDrawObject* object = GetDocument()->AddNewObject();
    ApplyShapeDefaults(object);
    object->MakeTorus(outer, UsableInner(outer, inner));
    CommitNewObject(object);
}

void CVistrelView::InsertFreePath(BOOL closed)
{
    // Checked before an object is requested, so an empty stroke leaves nothing to discard.
    if (drag.strokePoints.IsEmpty()) return;
    std::vector<POINT> points;
    points.reserve(size_t(drag.strokePoints.GetCount()));
    POSITION position = drag.strokePoints.GetHeadPosition();
    while (position) {
        // The list holds untyped pointers, so every entry must be a CBezierItem. The list is only
        // read here, not emptied.
        const auto* item = static_cast<const CBezierItem*>(drag.strokePoints.GetNext(position));
        // Rounds to the nearest unit, halves away from zero: 10.5 becomes 11 and -10.5 becomes
        // -11.
        points.push_back(POINT{LONG(std::lround(item->X)), LONG(std::lround(item->Y))});
    }
    CDrawObject* object = GetDocument()->AddNewObject();
    ApplyShapeDefaults(object);
    // The last argument is true only for the smoothing freehand tool, so one function serves both
    // kinds of stroke.
    if (!object->MakeFreePath(points.data(), int(points.size()), drag.toolMode == kSmoothFreehandMode)) {
        DiscardNewObject(object);
        return;
    }
    // Closed before the commit, so the undo snapshot holds the closed path.
    if (closed) object->ClosePath();
    CommitNewObject(object);
}

void CVistrelView::InsertPolyline(BOOL closed)
{
    // Three entries or fewer are ignored before any object is made.
    if (drag.strokePoints.GetCount() < 4) return;
    CDrawObject* object = GetDocument()->AddNewObject();
    ApplyShapeDefaults(object);
    if (!object->MakePath(&drag.strokePoints, closed)) {
        DiscardNewObject(object);
        return;
    }
    CommitNewObject(object);
}

void CVistrelView::InsertArrow()
{
    CDrawObject* object = GetDocument()->AddNewObject();
    // An arrow does not take the view's shape defaults: it sets a white back colour and a black
    // fill itself. All three line points must be set before the call.
    object->BackColor = 0xFFFFFF;
    object->ColorFill = object->Grain = object->FB = 0;
    object->FillColor = 0;
    if (!object->MakeArrow(drag.linePoints[0], drag.linePoints[1], drag.linePoints[2])) {
        DiscardNewObject(object);
        return;
    }
    CommitNewObject(object);
    // Named once it is current, so the panes show the name on their next refresh.
    object->ObjectName = u"Arrow";
}

// ---- texts and files ---------------------------------------------------------------

void CVistrelView::InsertText(CPoint point)
{
    CDrawObject* object = GetDocument()->InsertNewObject();
    object->Font = textFont;
    object->TextBold = textSettings.value1;
    object->TextItalic = textSettings.value2;
    object->TextSize = textSettings.size;
    object->TextAlign = textSettings.value3;
    if (!object->IsBitmap()) {
        // Same order as for shapes, style record first, but the colour comes from the text colour
        // rather than the shape colour.
        if (textStyleDefaults) CopyStyleDefaults(*object, *textStyleDefaults);
        object->OpenLineSize = newShapeWidth;
        object->FillColor = newTextColor;
    }
    // If this fails, the view's text settings stay as they were, because they are read back only
    // after success.
    if (!object->MakeText(point, CString(), 1)) {
        DiscardNewObject(object);
        return;
    }
    // The next text starts from this one's choices.
    textFont = object->Font;
    textSettings.value1 = object->TextBold;
    textSettings.value2 = object->TextItalic;
    textSettings.size = object->TextSize;
    textSettings.value3 = object->TextAlign;
    CommitNewObject(object);
}

void CVistrelView::InsertImageFile(CPoint point, const CString& path, BOOL centre)
{
    CVistrelDoc* doc = GetDocument();
    IPlacementServices& services = *GetViewServices().placement;
    // Added before loading, because the loader fills the object. Every exit below therefore has to
    // either commit or discard it.
    CDrawObject* object = doc->InsertNewObject();
    const CString loaded = services.LoadImageFile(*object, path);
    if (loaded.IsEmpty()) {
        DiscardNewObject(object);
        return;
    }
    // Taken from the path the loader returned, not the one passed in, so the returned file decides
    // the branch.
    const CString extension = Extension(loaded);
    if (extension == u".gif" || extension == u".fbf" || extension == u".svg" || extension == u".ttf") {
        // These formats are placed by their own routines, so the object made for a plain bitmap is
        // removed before they run.
        DiscardNewObject(object);
        if (extension == u".gif")
            InsertAnimatedImageFile(loaded);
        else if (extension == u".fbf")
            InsertFbfObject(loaded, 1);
        else if (extension == u".svg")
            ImportSvgPaths(loaded);
        else {
            // Reached only for ".ttf", the one extension left from the outer test. It opens the
            // character map instead of placing a picture.
            services.OpenCharacterMap(*this, loaded);
            doc->SaveUndoState(CVistrelDoc::UNDO_DRAWING);
            SetCurrentObject(nullptr);
        }
        return;
    }
    if (extension == u".wmf") {
        CMetafileImportOptions options;
        const bool confirmed = services.AskMetafileImport(loaded, options);
        // Cancelling discards the object and stops. A choice other than 0 discards it too, then
        // imports the metafile with the chosen options. Choice 0 keeps it as a bitmap at the given
        // point.
        if (!confirmed || options.choice != 0) {
            DiscardNewObject(object);
            if (confirmed) ImportMetafile(loaded, options.choice, options.width, options.packageEvery);
            return;
        }
        object->ConvertToBitmapObject(point);
        CommitNewObject(object);
        return;
    }

    object->OriginalFile = loaded;
    CRect client(0, 0, 0, 0);
    if (m_hWnd) GetClientRect(&client);
    // The limits are three quarters of the client area: 600 by 450 for a window of 800 by 600. A
    // 500 by 400 picture keeps its size, while one of 1000 by 400 is fitted to the limits.
    const int w75 = int(std::trunc(0.75 * client.Width()));
    const int h75 = int(std::trunc(0.75 * client.Height()));
    const bool keepsSize =
        object->BitmapWidth <= w75 && (object->BitmapHeight <= h75 || object->BitmapWidth < 1);
    if (keepsSize)
        object->ConvertToBitmapObject(point);
    else
        object->FitBoxToBitmap(point, w75, h75);
    if (centre) {
        const CRect outer = object->GetOuterRect();
        const CPoint middle = ClientCentreOnCanvas();
        // MoveTo takes the top-left corner, so half the size is subtracted. A 200 by 100 object
        // around (400,300) goes to (300,250).
        object->MoveTo(middle.x - outer.Width() / 2, middle.y - outer.Height() / 2);
    }
    CommitNewObject(object);
}

void CVistrelView::InsertAnimatedImageFile(const CString& path)
{
    IPlacementServices& services = *GetViewServices().placement;
    // An empty result means no frame file was made; the code below then places the file as a
    // single picture in the middle of the window.
    const CString frames = services.ImportGifAsFrames(path);
    if (!frames.IsEmpty()) {
        InsertFbfObject(frames, 1);
        return;
    }
    CDrawObject* object = GetDocument()->InsertNewObject();
    const CString loaded = services.LoadImageFile(*object, path);
    if (loaded.IsEmpty()) {
        DiscardNewObject(object);
        return;
    }
    object->OriginalFile = loaded;
    object->ConvertToBitmapObject(CPoint(0, 0));
    const CRect outer = object->GetOuterRect();
    const CPoint middle = ClientCentreOnCanvas();
    object->MoveTo(middle.x - outer.Width() / 2, middle.y - outer.Height() / 2);
    CommitNewObject(object);
}

// Places captured pixels in the middle of the canvas and also offers them on the clipboard. A
// clipboard failure does not affect the placing; only the pixel copy decides the result.
bool CVistrelView::InsertCaptureObject(const BYTE* rgb, int width, int height)
{
    CVistrelDoc* doc = GetDocument();
    CDrawObject* object = doc->InsertNewObject();
    bool made = false;
    if (object->SetFromRGBPixels(rgb, width, height)) {
        const CSize canvas = doc->GetCanvasSize();
        object->MoveTo(canvas.cx / 2 - width / 2, canvas.cy / 2 - height / 2);
        // Rows are packed at 3 bytes a pixel without padding, so a width of 100 means 300 bytes a
        // row.
        if (HGLOBAL dib = _is6_RGBToDIB(rgb, UINT(width), UINT(height), UINT(width) * 3, 0)) {
            IDocumentClipboardServices& clipboard = *GetDocumentServices().clipboard;
            if (clipboard.Open(m_hWnd)) {
                clipboard.Empty();
                // Once set, the memory belongs to the clipboard and must not be freed here. If
                // setting or opening fails, it is still ours and has to be released.
                if (!clipboard.Set(CF_DIB, dib)) GlobalFree(dib);
                clipboard.Close();
            } else {
                GlobalFree(dib);
            }
        }
        CommitNewObject(object);
        made = true;
    } else {
        DiscardNewObject(object);
    }
    // The new object is shown at once, whatever the after-capture settings.
    if (minimizeForCapture) captureWithdrawal->Return(true);
    return made;
}

void CVistrelView::FollowDocumentSize()
{
    // Updated even without a window; the steps after the check need one.
    UpdateScrollSizes();
    if (!m_hWnd) return;
    RecalcScrollBars();
    rebuildBackBuffer = 1;
    // The old buffer was made for the previous document size, so it is dropped and flagged for
    // rebuilding before the repaint.
    backBuffer.reset();
    ApplyZoomAround(nullptr);
    Invalidate(TRUE);
}
