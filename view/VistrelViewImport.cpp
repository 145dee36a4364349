// CVistrelView: objects that come from files and other windows: a glyph of
// the character map, a frame-file animation, the picture pasted from another
// program, the mouse-cursor arrows of the library, and the vector imports of
// metafiles and SVG paths.

#include "view/VistrelView.h"

#include "animation/FBFCache.h"
#include "animation/LibraryFolders.h"
#include "document/DocumentServices.h"
#include "document/DocumentShellServices.h"
#include "document/VistrelDoc.h"
#include "exchange/SvgShapeImport.h"
#include "exchange/VectorImport.h"
#include "objects/KeyFR.h"
#include "platform/windowing/Input.h"
#include "raster/ImageStoreLoad.h"
#include "view/PlacementServices.h"
#include "view/ViewApplicationServices.h"
#include "view/ViewServices.h"

#include <algorithm>

namespace {

constexpr int kEveryLane = 100;
// The shortest animation an FBF object is put on the timeline for.
constexpr int kShortestFbfTrack = 30;
constexpr UINT kFbfPropertiesCommand = 33356;
constexpr int kObjectsLibrary = 3;
constexpr double kGlyphSize = 160.0;

// The file's name without folder and extension.
CString FileStem(const CString& path)
{
    int start = 0;
    for (int i = 0; i < path.GetLength(); ++i)
        if (path[i] == u'/' || path[i] == u'\\') start = i + 1;
    CString name = path.Mid(start);
    const int dot = name.ReverseFind(u'.');
    return dot > 0 ? name.Left(dot) : name;
}

// The frames of an animation of the frame cache; 0 for none or a file it
// could not read.
int FrameCount(int id)
{
    int width = 0, height = 0, frames = 0, rate = 0;
    if (!id || !GetViewServices().application->FrameCache().GetInfo(id, width, height, frames, rate)) return 0;
    return frames;
}

}  // namespace

// ---- the character map -------------------------------------------------------------

void CVistrelView::InsertGlyph(const LOGFONT& font, const CString& text)
{
    CVistrelDoc* doc = GetDocument();
    CDrawObject* object = doc->InsertNewObject();
    object->Font = font;
    object->TextBold = 0;
    object->TextItalic = 0;
    object->TextSize = kGlyphSize;
    object->TextAlign = 0;
    object->FillColor = 0;
    const CSize canvas = doc->GetCanvasSize();
    if (!object->MakeText(CPoint(canvas.cx / 2, canvas.cy / 2), text, 0)) {
        DiscardNewObject(object);
        return;
    }
    const CRect outer = object->GetOuterRect();
    object->MoveTo(canvas.cx / 2 - outer.Width() / 2, canvas.cy / 2 - outer.Height() / 2);
    object->ObjectName = u"Glyph";
    object->TextToPolynome(0);
    // The character map stays open for more glyphs: no snapshot and no
    // current object until it closes.
    InvalidateObject(object);
}

// ---- frame files -------------------------------------------------------------------

void CVistrelView::InsertFbfObject(const CString& path, int record)
{
    CVistrelDoc* doc = GetDocument();
    CDrawObject* object = doc->InsertNewObject();
    const CSize canvas = doc->GetCanvasSize();
    object->MakeFBFObject(CRect(0, 0, canvas.cx, canvas.cy), path, FileStem(path), 0);
    // A file the frame cache cannot read would leave an empty rectangle.
    if (FrameCount(object->FBFID) < 1) {
        DiscardNewObject(object);
        return;
    }
    SetCurrentObject(object);
    AddFbfObjectToTimeline(object, record);
    InvalidateObject(object);
    doc->UpdateOtherViews(this, object, {});
}

void CVistrelView::AddFbfObjectToTimeline(CDrawObject* object, int flag)
{
    CVistrelDoc* doc = GetDocument();
    if (!doc || !object) return;
    if (doc->AnimationMode) {
        if (!doc->Timeline.GetTrack(object->TimelineTrackId) && !doc->PackageEditing) {
            if (object->TimelineTrackId <= 0) object->TimelineTrackId = ++doc->MaxTrackId;
            StoreKeyframe(object, 0, kEveryLane);
            int last = std::max(doc->Timeline.GetLastFrame(), kShortestFbfTrack);
            const int frames = FrameCount(object->FBFID);
            if (frames > 1) last = frames - 1;
            StoreKeyframe(object, last, kEveryLane);
            GetDocumentServices().shell->ShowTimelinePane();
        }
        if (object == currentObject && flag) SendMessage(WM_COMMAND, kFbfPropertiesCommand);
    }
    doc->SaveUndoState(CVistrelDoc::UNDO_DRAWING_AND_TIMELINE);
}

// ---- pictures from other programs --------------------------------------------------

void CVistrelView::InsertClipboardImageFile(const CString& path)
{
    CDIBSection picture;
    // The picture is decoded straight into the store the object keeps, its
    // own alpha or opaque.
    if (LoadImageFileIntoStore(path, picture) != IS_ERR_OK || picture.IsEmpty()) return;
    CDrawObject* object = GetDocument()->InsertNewObject();
    object->Bitmap.Swap(picture);
    object->BitmapWidth = object->Bitmap.GetWidth();
    object->BitmapHeight = object->Bitmap.GetHeight();
    if (!object->ConvertToBitmapObject(CPoint(0, 0))) {
        DiscardNewObject(object);
        return;
    }
    CommitNewObject(object);
}

void CVistrelView::InsertLibraryArrow(CPoint point)
{
    const bool shadow = GetKeyState(VK_CONTROL) < 0;
    const CString path = LibraryFilePath(kObjectsLibrary, shadow ? u"arrow2.sww" : u"arrow.sww", true);
    if (path.IsEmpty()) return;
    GetViewServices().placement->InsertObjectFile(*this, path, CPoint(point.x + 7, point.y + 10));
}

// ---- vector imports ----------------------------------------------------------------

void CVistrelView::ImportMetafile(const CString& path, int mode, int width, int packageSize)
{
    CVistrelDoc* doc = GetDocument();
    ClearSelection();
    SetCurrentObject(nullptr);
    CMetafileImportOptions options;
    options.choice = mode;
    options.width = width;
    options.packageEvery = packageSize;
    CVectorImportReport report;
    ImportVectorFile(path, doc, options, this, &report);
    if (report.group) {
        SelectGroupMembers(report.group);
        selectedGroup = report.group;
        CString text;
        text.Format(u"You Created Group of %d objects", int(report.group->Members.GetSize()));
        GetDocumentServices().shell->SetStatusPaneText(0, text);
    }
    CString text;
    text.Format(u"Total number of objects read: %d", report.objectsRead);
    GetDocumentServices().shell->SetStatusPaneText(0, text);
    doc->SaveUndoState(doc->AnimationMode ? CVistrelDoc::UNDO_DRAWING_AND_TIMELINE : CVistrelDoc::UNDO_DRAWING);
    rebuildBackBuffer = 1;
    if (m_hWnd) Invalidate(TRUE);
}

void CVistrelView::ImportSvgPaths(const CString& path)
{
    CVistrelDoc* doc = GetDocument();
    ClearSelection();
    SetCurrentObject(nullptr);
    CSvgShapeImport importer;
    importer.m_document = doc;
    importer.Import(path);
    if (importer.m_made.size() == 1) {
        SetCurrentObject(importer.m_made.front());
    } else if (!importer.m_made.empty()) {
        SelectObjects(importer.m_made);
        GroupSelection();
    }
    if (!importer.m_made.empty())
        doc->SaveUndoState(doc->AnimationMode ? CVistrelDoc::UNDO_DRAWING_AND_TIMELINE : CVistrelDoc::UNDO_DRAWING);
    rebuildBackBuffer = 1;
    if (m_hWnd) Invalidate(TRUE);
}
