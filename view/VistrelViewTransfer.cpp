// CVistrelView: objects entering the canvas as an object transfer record
// (Duplicate, a drop of objects, object files of the library), where they
// land, what becomes current or selected, and the selection written as a
// PNG file for other programs. The record itself and the resets of what
// tied an object to its old place are document/ObjectTransfer's.

#include "view/VistrelView.h"

#include "animation/UserDiffData.h"
#include "document/DocumentServices.h"
#include "document/DocumentShellServices.h"
#include "document/ObjectTransfer.h"
#include "document/VistrelDoc.h"
#include "platform/framework/Archive.h"
#include "platform/framework/File.h"
#include "platform/framework/GlobalMemory.h"

#include <filesystem>
#include <system_error>

namespace {

// What the selection frame is grown by, as the selection's repaint uses it.
constexpr int kSelectionGrowth = 4;

CRect CoveredArea(const CDrawObject& object)
{
    return object.GetFullBoundRectFrom(object.GetRedrawRect());
}

}  // namespace

// The common ending for objects just read: select them, move them, repaint, then record the edit.
// reader holds a TransferReader value. point is in canvas coordinates and is used only for Drop
// and ObjectFile; the other readers ignore it.
void CVistrelView::FinishTransfer(const std::vector<CDrawObject*>& objects, int reader, CPoint point)
{
    CVistrelDoc* doc = GetDocument();
    if (!doc || objects.empty())
        return;
    const auto kind = static_cast<TransferReader>(reader);
    const bool several = objects.size() > 1;
    if (several)
        for (CDrawObject* object : objects)
            if (!IsSelected(object))
                selectedObjects.push_back(object);

    // Where they land: one object, or the selection as one block.
    CDrawObject* first = objects.front();
    // For several objects the block is the rectangle of the whole selection, including anything
    // that was selected before.
    const CRect block = several ? GetSelectionRect(false) : first->GetRedrawRect();
    CSize shift(0, 0);
    switch (kind) {
    case TransferReader::Paste: {
        const CSize canvas = doc->GetCanvasSize();
        // Pasted objects move only if they start beyond the right or bottom edge of the canvas. On
        // a canvas 800 wide, a block with left at 900 shifts by -900 and lands at the left edge;
        // top is brought to 0 in the same way.
        if (block.left > canvas.cx || block.top > canvas.cy)
            shift = several ? CSize(-block.left, -block.top) : CSize(-first->GetOuterRect().left, -first->GetOuterRect().top);
        break;
    }
    case TransferReader::Duplicate:
        // The copy is set off by a quarter of its size so that it does not hide the original: a
        // 200 by 100 block moves by 50 and 25.
        shift = CSize(block.Width() / 4, block.Height() / 4);
        break;
    case TransferReader::Drop:
    case TransferReader::ObjectFile: {
        // The first object's outer box is centred on the point; the others keep their distance to it.
        const CRect outer = first->GetOuterRect();
        // For a box with left 10 and width 100 and a point at x 300, the shift is 300 - 50 - 10 =
        // 240. The box then starts at 250 and its middle is at 300.
        shift = CSize(point.x - outer.Width() / 2 - outer.left, point.y - outer.Height() / 2 - outer.top);
        break;
    }
    // Library objects keep the positions stored in their file.
    case TransferReader::LibraryFile:
        break;
    }
    if (shift.cx || shift.cy)
        for (CDrawObject* object : objects) {
            // MoveTo takes a position, so the common shift is added to each object's own box. That
            // keeps the objects' layout among themselves.
            const CRect outer = object->GetOuterRect();
            object->MoveTo(outer.left + shift.cx, outer.top + shift.cy);
        }

    if (!several) {
        SetCurrentObject(first);
    } else {
        // The old bounds are repainted before they are emptied; afterwards the frame's place would
        // no longer be known. With several objects selected there is no current object.
        InvalidateCanvasRect(currentBounds);
        currentObject = nullptr;
        currentBounds.SetRectEmpty();
        CRect united(0, 0, 0, 0);
        for (const CDrawObject* object : selectedObjects)
            united |= CoveredArea(*object);
        united.InflateRect(kSelectionGrowth, kSelectionGrowth);
        InvalidateCanvasRect(united);
        CString text;
        text.Format(u" %d objects selected", GetSelectedCount());
        GetDocumentServices().shell->SetStatusPaneText(0, text);
        // Several objects from a file arrive as one group. Its message replaces the selection
        // count just written to the same status pane.
        if (kind == TransferReader::ObjectFile || kind == TransferReader::LibraryFile)
            GroupTransferred();
    }
    if (m_hWnd)
        Invalidate(FALSE);
    // Comes last so that the snapshot holds the final positions and the group.
    SaveEditSnapshot();
}

void CVistrelView::GroupTransferred()
{
    CVistrelDoc* doc = GetDocument();
    // One object does not make a group; selectedGroup then keeps its value.
    if (!doc || selectedObjects.size() < 2)
        return;
    selectedGroup = doc->GroupSelection(selectedObjects);
    CString text;
    text.Format(u"You Created Group of %d objects", GetSelectedCount());
    GetDocumentServices().shell->SetStatusPaneText(0, text);
}

// Copies by writing the objects to a transfer record in memory and reading it back, so duplicates
// go through the same reader and ending as dropped objects.
void CVistrelView::DuplicateSelection()
{
    CVistrelDoc* doc = GetDocument();
    if (!doc || !doc->EditMode)
        return;
    std::vector<CDrawObject*> source;
    // A current object is duplicated alone. Only without one is the selection used, in drawing
    // order, so that the copies stack like the originals.
    if (currentObject)
        source.push_back(currentObject);
    else
        source = InDrawingOrder(*doc, selectedObjects);
    if (source.empty())
        return;
    CMemFile memory(4096);
    {
        // The storing archive is closed and gone before the memory is read, so its buffered data
        // has reached the file.
        CArchive ar(&memory, CArchive::store, 4096);
        WriteTransferRecord(ar, source);
        ar.Close();
    }
    // Writing left the position at the end; loading has to start at the beginning.
    memory.SeekToBegin();
    SetCurrentObject(nullptr);
    CArchive ar(&memory, CArchive::load, 4096);
    const auto read = ReadTransferRecord(*doc, ar, TransferReader::Duplicate);
    FinishTransfer(read, static_cast<int>(TransferReader::Duplicate), CPoint(0, 0));
}

void CVistrelView::DropObjects(HGLOBAL block, CPoint windowPoint)
{
    CVistrelDoc* doc = GetDocument();
    // The point is converted first, before the tool and the current object are changed.
    const CPoint point = ClientToCanvas(windowPoint);
    if (!doc || !block)
        return;
    // The tool mode, page and current object are reset before the block is read, so they stay
    // reset even if it yields no objects.
    drag.toolMode = 0;
    drag.selectorPage = 0;
    SetCurrentObject(nullptr);
    const auto read = ReadTransferBlock(*doc, block, TransferReader::Drop);
    FinishTransfer(read, static_cast<int>(TransferReader::Drop), point);
}

void CVistrelView::InsertObjectFile(const CString& path, CPoint point, BOOL windowPixels)
{
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    if (windowPixels)
        point = ClientToCanvas(point);
    const auto read = ReadTransferFile(*doc, path, TransferReader::ObjectFile);
    // A file without objects ends here, before any repaint or pane update.
    if (read.empty())
        return;
    FinishTransfer(read, static_cast<int>(TransferReader::ObjectFile), point);
    // Only a single object with both FBFID and a texture name goes to the timeline; several
    // objects from one file do not.
    if (read.size() == 1 && read.front()->FBFID && !read.front()->sTextureName.IsEmpty())
        AddFbfObjectToTimeline(read.front(), 0);
    if (m_hWnd)
        Invalidate(TRUE);
    UpdatePanes();
}

void CVistrelView::InsertLibraryObjectFile(const CString& path)
{
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    // The current object is dropped before the file is read, so it is gone even if the file gives
    // nothing.
    SetCurrentObject(nullptr);
    const auto read = ReadTransferFile(*doc, path, TransferReader::LibraryFile);
    if (read.empty())
        return;
    FinishTransfer(read, static_cast<int>(TransferReader::LibraryFile), CPoint(0, 0));
    if (m_hWnd)
        Invalidate(TRUE);
    UpdatePanes();
}

CString CVistrelView::SelectionToPngFile()
{
    CVistrelDoc* doc = GetDocument();
    if (!doc || (!currentObject && selectedObjects.empty()))
        return CString();
    std::vector<CDrawObject*> objects;
    if (currentObject)
        objects.push_back(currentObject);
    // The current object may also be in the selection. It was added above, so it is left out here
    // and not drawn twice.
    for (CDrawObject* object : InDrawingOrder(*doc, selectedObjects))
        if (object != currentObject)
            objects.push_back(object);
    CDIBSection image;
    CRect covered;
    doc->RenderObjectsToDib(covered, image, objects, 0, -1, FALSE, FALSE);
    CUserDiffData folder(u"Vistrel5", u"Clipboard");
    folder.CreateUserFolder();
    // The file name is fixed, so a returned path holds this selection only until the next call
    // writes there.
    const CString path = folder.GetUserFilePath(u"clipboard.png");
    // An empty string stands for an empty picture, a missing path or a failed write, so callers
    // have one result to check.
    if (image.IsEmpty() || path.IsEmpty() || !doc->WritePngFile(path, image))
        return CString();
    return path;
}

BOOL CVistrelView::FileExists(const CString& path)
{
    // With the error code, a path that cannot be examined gives FALSE and does not throw. A folder
    // counts as existing too.
    std::error_code error;
    return !path.IsEmpty() && std::filesystem::exists(std::filesystem::path(path.ToUtf8()), error) ? TRUE : FALSE;
}
