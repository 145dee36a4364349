// CVistrelView: the commands that change what kind of object an object is
// or how its outline is built: boolean combination, the fill rule of a
// combined shape, splitting into parts, conversions between Bezier, node
// path, text, envelope and bitmap objects, tracing, and small path edits.
// The geometry is the drawing object's; these decide which objects a command
// takes, what the user is asked and how the result is selected.

#include "view/VistrelView.h"

#include "controls/CommandIds.h"
#include "controls/IncreasePolynomeDlg.h"
#include "document/DocumentServices.h"
#include "document/DocumentShellServices.h"
#include "document/ObjectTransfer.h"
#include "document/VistrelDoc.h"
#include "platform/framework/MessageBox.h"
#include "platform/windowing/WaitCursor.h"

#include <algorithm>

namespace {

// Commands act on currentObject and return quietly when there is none. Edits made in place change
// the object first and call SaveUndo afterwards, so the snapshot holds the result. Splitting works
// differently: it copies the source once for each part, keeps the copies that hold something and
// deletes the source. Two counters over the node types decide whether a split is possible and how
// many passes it takes. Some commands end by writing drag.toolMode, which leaves the user in the
// node tool.
constexpr int kNodeTool = 5;
// Tested with >=, so higher node types count as markers too, while a sub-path start has to match
// exactly.
constexpr BYTE kPartMarkerType = 8;
constexpr BYTE kSubpathStartType = 6;
const char16_t kNodeToolPrompt[] = u"Select and move points, CTRL - Select control handle, DEL - delete point.";

// Parts of a combined node path: one more than its part markers.
int CombinedPartCount(const CDrawObject& object)
{
    if (!object.IsPolynome())
        return 0;
    // Two markers give 3 parts. A node path without markers gives 1 and any other object 0, so
    // callers test for less than 2.
    int count = 1;
    for (const auto& node : object.Polynome.nodes)
        count += node->type >= kPartMarkerType ? 1 : 0;
    return count;
}

// Sub-paths of a node path: one more than its sub-path starts (what lies
// before the first start counts as a part of its own).
int SubpathCount(const CDrawObject& object)
{
    if (!object.IsPolynome())
        return 0;
    // Two start nodes give 3, even when the path begins with the first of them and nothing lies
    // before it.
    int count = 1;
    for (const auto& node : object.Polynome.nodes)
        count += node->type == kSubpathStartType ? 1 : 0;
    return count;
}

// Text is tested before Bezier, and an object that is neither stays as it is, so callers need not
// check the kind first.
void ToNodePath(CDrawObject& object)
{
    if (object.IsPolynomeText())
        object.TextToPolynome(1);
    else if (object.IsBezier())
        object.BezierToPolynome(1);
}

}  // namespace

// ---- fill rule ---------------------------------------------------------------------

namespace {
struct CodeRow {
    UINT id;
    int code;
};
// The fill rule a command gives a combined shape (its combine mode).
constexpr CodeRow kFillRuleRows[] = {{32991, 0}, {32992, 1}, {33030, 2}};
// The boolean code each combine command hands to CombineSelection.
constexpr CodeRow kBooleanRows[] = {{ID_COMBINE_ALL_XOR, 0},   {ID_COMBINE_ALL_UNION, 1}, {ID_BOOLEAN_XOR, 2},
                                    {ID_BOOLEAN_UNION, 3},     {ID_BOOLEAN_INTERSECT, 4}, {ID_BOOLEAN_SUBTRACT, 5}};
}  // namespace

// An id without a row does nothing; ID_BOOLEAN_SUBTRACT, for example, ends as CombineSelection(5).
void CVistrelView::OnBooleanCommand(UINT id)
{
    for (const CodeRow& row : kBooleanRows)
        if (row.id == id)
            CombineSelection(row.code);
}

// Command 33030, for example, sets mode 2 on the current object.
void CVistrelView::OnFillRuleCommand(UINT id)
{
    for (const CodeRow& row : kFillRuleRows)
        if (row.id == id)
            SetCombineMode(row.code);
}

void CVistrelView::SetCombineMode(int mode)
{
    CVistrelDoc* doc = GetDocument();
    if (!doc || !currentObject)
        return;
    currentObject->PathParts = mode;
    // The mode has to be stored before this call, so that the object is rendered under the new
    // rule and then repainted.
    currentObject->Render();
    InvalidateObject(currentObject);
    // Without a snapshot of its own, Undo then Redo would drop the new rule.
    SaveUndo();
}

// ---- splitting ---------------------------------------------------------------------

void CVistrelView::SplitCurrentObject(BOOL byParts)
{
    CVistrelDoc* doc = GetDocument();
    CDrawObject* source = currentObject;
    if (!doc || !source)
        return;
    // The same counters serve as the callers' checks, so the loop runs over exactly the number of
    // parts that let the command through.
    const int parts = byParts ? CombinedPartCount(*source) : SubpathCount(*source);
    ClearSelection();
    const CString name = source->ObjectName;
    CDrawObject* last = nullptr;
    std::vector<CDrawObject*> made;
    for (int i = 0; i < parts; ++i) {
        // Each pass starts from a full copy, because the split call cuts the scratch object down
        // to part i. The source has to stay whole until the loop ends.
        CDrawObject scratch;
        scratch.CopyFrom(source);
        // Part 0 of the sub-paths is what lies before the first start node:
        // usually nothing, so it is skipped but still counted.
        const int kept = byParts ? scratch.Uncombine(i) : scratch.SeparatePolynome(i);
        if (!kept)
            continue;
        // The document gets a new object only after the part is known to hold something, so a
        // skipped part leaves no empty object behind.
        CDrawObject* part = doc->AddNewObject();
        part->CopyFrom(&scratch);
        part->Render();
        // Numbers follow the loop index, not the objects made. If part 0 of three is skipped, an
        // object named Leaf yields "Leaf 2/3" and "Leaf 3/3".
        part->ObjectName.Format(u"%s %d/%d", static_cast<const char16_t*>(name), i + 1, parts);
        made.push_back(part);
        last = part;
    }
    // Deleted only after the last copy is taken; source must not be used below this line.
    DeleteObject(source);
    // The test uses the counted parts. With 3 counted and the first one skipped, the two objects
    // made still become a multiple selection; with 2 counted, the last object made becomes the
    // current one.
    if (parts > 2) {
        SetCurrentObject(nullptr);
        selectedObjects = made;
        CString text;
        text.Format(u" %d objects selected", GetSelectedCount());
        GetDocumentServices().shell->SetStatusPaneText(0, text);
    } else {
        SetCurrentObject(last);
    }
    DropBackBuffer();
    // One snapshot after both the additions and the deletion makes the whole split a single undo
    // step.
    SaveUndo();
    // Still null if no pass kept a part.
    if (last)
        RefreshObject(last);
}

void CVistrelView::OnUncombine()
{
    if (!currentObject)
        return;
    // Objects that are not node paths count 0, so they get this message as well.
    if (CombinedPartCount(*currentObject) < 2) {
        AfxMessageBox(u"This is not a combined object.\nTo separate a node path, use Object ▸ Break Apart.");
        return;
    }
    SplitCurrentObject(TRUE);
}

void CVistrelView::OnSeparatePolynome()
{
    if (!currentObject)
        return;
    // Text has to become a node path before the count, which reads the nodes that the split will
    // work on.
    if (currentObject->IsPolynomeText())
        currentObject->TextToPolynome(1);
    if (SubpathCount(*currentObject) < 2) {
        AfxMessageBox(u"This node path cannot be separated any further.");
        return;
    }
    SplitCurrentObject(FALSE);
}

void CVistrelView::OnBreakApartCombined()
{
    if (!currentObject)
        return;
    // A combined object is retraced into a plain node path first, which needs the user's consent.
    // Answering No or a failed retrace ends the command before anything is split; an object
    // without part markers goes straight to the separation.
    if (CombinedPartCount(*currentObject) >= 2) {
        if (AfxMessageBox(u"This will break the combined object into simple node path shapes.\nDo you want "
                          u"to continue?",
                          MB_YESNO) != IDYES)
            return;
        if (!currentObject->RetracePolynome())
            return;
    }
    // Shows the wait cursor until the function returns, so it covers the whole split.
    CWaitCursor wait;
    OnSeparatePolynome();
}

void CVistrelView::OnCreateSingleShape()
{
    CDrawObject* object = currentObject;
    if (!object)
        return;
    // The retrace below works on node paths, so a Bezier object is converted first.
    if (object->IsBezier())
        object->BezierToPolynome(1);
    if (!object->RetracePolynome())
        AfxMessageBox(u"Can't convert the object");
    SetCurrentObject(object);
    // The retrace changes the outline: without a snapshot Undo then Redo would lose it.
    SaveUndo();
}

// ---- conversions -------------------------------------------------------------------

void CVistrelView::OnConvertTextToPolynome()
{
    CDrawObject* object = currentObject;
    if (!object)
        return;
    object->TextToPolynome(1);
    SetCurrentObject(object);
    SaveUndo();
}

void CVistrelView::OnConvertToPolynome()
{
    CDrawObject* object = currentObject;
    if (!object)
        return;
    // Whatever is not text goes to the Bezier conversion; the kind is not checked any further
    // here.
    if (object->IsPolynomeText())
        object->TextToPolynome(1);
    else
        object->BezierToPolynome(1);
    SetCurrentObject(object);
    SaveUndo();
}

void CVistrelView::OnConvertToPolynomeTraced()
{
    CDrawObject* object = currentObject;
    if (!object)
        return;
    if (object->IsBitmap()) {
        // Has to run before the outline changes. Both branches call it, because
        // FollowAnchorAfterReshape at the end relies on the origin saved here.
        object->SaveReshapeOrigin();
        // The mask is traced when the rendering varies in alpha, or when it has no range of tones
        // to trace by. Only a picture with tones and no alpha range goes to TraceRenderedShape.
        if (object->RenderHasAlphaRange() || !object->RenderHasToneRange()) {
            if (!object->TraceBitmap(1, COLORREF(-1)))
                AfxMessageBox(u"Can't trace a shape from this bitmap's mask.\nIt may be too transparent.");
        } else if (!object->TraceRenderedShape(COLORREF(-1), 2.0)) {
            AfxMessageBox(u"Can't trace this bitmap.");
        }
    } else {
        object->SaveReshapeOrigin();
        if (object->IsPolynomeText())
            object->TextToPolynome(1);
        else
            object->BezierToPolynome(1);
    }
    object->FollowAnchorAfterReshape();
    SetCurrentObject(object);
    SaveUndo();
}

void CVistrelView::OnConvertToEnvelope()
{
    CDrawObject* object = currentObject;
    if (!object)
        return;
    object->ConvertToEnvelope(1);
    SetCurrentObject(object);
    SaveUndo();
    // Switches to the node tool at step 0, so the new envelope can be edited at once, and the
    // status pane shows that tool's prompt.
    drag.toolMode = kNodeTool;
    drag.toolStep = 0;
    layerStrip.Reset();
    ClearSelection();
    GetDocumentServices().shell->SetStatusPaneText(0, kNodeToolPrompt);
}

void CVistrelView::OnVectorize()
{
    CDrawObject* object = currentObject;
    // Unlike the traced conversion above, this one ignores anything but a bitmap without a
    // message.
    if (!object || !object->IsBitmap())
        return;
    if (!object->TraceBitmap(1, COLORREF(-1))) AfxMessageBox(u"Can't convert this bitmap.\nIt may be too transparent.");
    SetCurrentObject(object);
    SaveUndo();
}

void CVistrelView::OnConvertToBitmap()
{
    MergeToBitmap(TRUE, TRUE);
}

// Lends the object's outer rectangle to the document as its fixed frame, renders that area and
// bakes the picture into the object. It takes no undo snapshot; the callers do that.
bool CVistrelView::SnapshotUnderObject(CDrawObject* object)
{
    CVistrelDoc* doc = GetDocument();
    if (!doc || !object)
        return false;
    const CRect savedFrame = doc->FixedFrame;
    const int savedOn = doc->FixedFrameOn;
    doc->FixedFrame = object->GetOuterRect();
    doc->FixedFrameOn = 1;
    CDIBSection image;
    doc->RenderToBitmap(image, FALSE, doc->GetCanvasColor(), object, FALSE, TRUE);
    // The borrowed frame is given back right after rendering, before the size test can return, so
    // a failed snapshot does not leave the document with the wrong frame.
    doc->FixedFrame = savedFrame;
    doc->FixedFrameOn = savedOn;
    // An object measuring 200 by 100 needs a picture of exactly 200 by 100; with any other size it
    // is left unchanged and the result is false.
    if (image.GetWidth() != object->GetOuterWidth() || image.GetHeight() != object->GetOuterHeight())
        return false;
    object->BakeToBitmap(image);
    return true;
}

void CVistrelView::OnConvertToBitmapAsk()
{
    CDrawObject* object = currentObject;
    if (!object)
        return;
    const int answer =
        AfxMessageBox(u"Converting to Bitmap Object.\nDo you want to preserve the transparency of the current object(s)?",
                      MB_YESNOCANCEL);
    // Yes merges into a new picture and removes the old object here, No bakes the background into
    // the object itself, and Cancel changes nothing.
    if (answer == IDYES) {
        MergeToBitmap(FALSE, TRUE);
        // The picture holds the old object now; the other selected objects stay.
        DeleteObject(object);
        DropBackBuffer();
    } else if (answer == IDNO) {
        SnapshotUnderObject(object);
        object->Type = OBJ_BITMAPC;
        SaveUndo();
        InvalidateObject(object);
        SetCurrentObject(object);
    }
}

void CVistrelView::OnSnapshotFromObject()
{
    CDrawObject* object = currentObject;
    if (!object)
        return;
    SnapshotUnderObject(object);
    SaveUndo();
    InvalidateObject(object);
    SetCurrentObject(object);
}

// ---- path edits --------------------------------------------------------------------

void CVistrelView::OnBreakPath()
{
    CDrawObject* object = currentObject;
    if (!object)
        return;
    object->OpenPath();
    InvalidateObject(object);
    // The node tool takes over at step 0, so the points of the opened path can be moved straight
    // away.
    drag.toolMode = kNodeTool;
    drag.toolStep = 0;
    SaveUndo();
    layerStrip.Reset();
}

void CVistrelView::OnClosePath()
{
    CDrawObject* object = currentObject;
    if (!object)
        return;
    object->ClosePath();
    InvalidateObject(object);
    drag.toolMode = kNodeTool;
    drag.toolStep = 0;
    SaveUndo();
    layerStrip.Reset();
}

void CVistrelView::OnAddOutline()
{
    CDrawObject* object = currentObject;
    if (!object)
        return;
    // Text and Bezier objects are converted first, so AddOutline starts from a node path.
    ToNodePath(*object);
    object->AddOutline();
    SaveUndo();
    selectedGroup = nullptr;
    ClearSelection();
    // The pointer is looked up in the document again, so an object that is no longer there after
    // AddOutline is not made current.
    SetCurrentObject(IsInDocument(object) ? object : nullptr);
    DropBackBuffer();
}

void CVistrelView::OnIncreasePolyCount()
{
    CDrawObject* object = currentObject;
    if (!object)
        return;
    CIncreasePolynomeDlg dialog(this);
    dialog.m_times = 1;
    dialog.m_factor = 1.5;
    if (dialog.DoModal() == IDOK) {
        // Saved before the conversion, since that already reshapes the object;
        // FollowAnchorAfterReshape below is the other half of the pair.
        object->SaveReshapeOrigin();
        ToNodePath(*object);
        // Measured after the conversion and put back after the passes, so added points may alter
        // the outline but not the outer size. With 0 passes only the conversion remains.
        const int width = object->GetOuterWidth();
        const int height = object->GetOuterHeight();
        for (UINT i = 0; i < dialog.m_times; ++i)
            object->IncreasePolyCount();
        object->SetSize(width, height);
        object->FollowAnchorAfterReshape();
    }
    SaveUndo();
    SetCurrentObject(object);
    DropBackBuffer();
}

void CVistrelView::OnResetTransformation()
{
    CDrawObject* object = currentObject;
    if (!object)
        return;
    if (object->FBFID == 0) {
        // The old area has to be taken before the reset, because the object may cover a different
        // one afterwards. Both areas are repainted with a margin of 2 units.
        CRect before = object->GetFullBoundRectFrom(object->GetRedrawRect());
        before.InflateRect(2, 2);
        InvalidateCanvasRect(before);
        object->ResetBitmapEnvelope();
        CRect after = object->GetFullBoundRectFrom(object->GetRedrawRect());
        after.InflateRect(2, 2);
        InvalidateCanvasRect(after);
    } else {
        object->ResetShapeToRectangle();
    }
    DropBackBuffer();
    SaveUndo();
}
