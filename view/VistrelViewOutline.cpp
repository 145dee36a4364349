// Commands that rebuild outlines: boolean combination, the tracing round
// trips (simplify, shrink, inflate), combine and simplify, the cut of one
// object by those above it, and merging objects into one bitmap.
#include "view/VistrelView.h"

#include "document/VistrelDoc.h"
#include "objects/DrawObject.h"
#include "platform/windowing/WaitCursor.h"

#include <algorithm>
#include <memory>

namespace {

// Keyframe lane of an outline rebuilt by a round trip.
constexpr int kShapeLane = 2;

// By intensity when the rendered image has a tone range but no alpha range,
// else by alpha.
int TraceByRange(CDrawObject& object)
{
    if (!object.RenderHasAlphaRange() && object.RenderHasToneRange())
        return object.TraceRenderedShape(COLORREF(-1), 2.0);
    return object.TraceBitmap(1, COLORREF(-1));
}

// The look of a freshly made object, so that the object renders as its plain shape.
void TakeDefaultLook(CDrawObject& object)
{
    const CDrawObject fresh;
    object.CopyAttributesFrom(&fresh, 0);
}

// The objects rendered together (on the canvas colour, zero alpha around
// them, cut to their full bounds) become target's bitmap; target turns into a
// bitmap object there. False when nothing was drawn.
bool RenderIntoBitmapObject(CVistrelDoc& doc, CDrawObject& target, const std::vector<CDrawObject*>& objects,
                            const CString& name)
{
    CRect area(0, 0, 0, 0);
    doc.RenderObjectsToDib(area, target.Bitmap, objects, 0, -1, FALSE, FALSE);
    if (target.Bitmap.IsEmpty() || area.IsRectEmpty())
        return false;
    target.BitmapWidth = target.Bitmap.GetWidth();
    target.BitmapHeight = target.Bitmap.GetHeight();
    target.ConvertToBitmapObject(area.TopLeft());
    target.ObjectName = name;
    target.Render();
    return true;
}

std::unique_ptr<CDrawObject> CopyOf(const CDrawObject& object)
{
    auto copy = std::make_unique<CDrawObject>();
    copy->CopyFrom(&object);
    return copy;
}

// A new object of the drawing that becomes a copy of the scratch one; null when none can be made.
CDrawObject* InsertCopy(CVistrelDoc& doc, const CDrawObject& scratch)
{
    CDrawObject* object = doc.InsertNewObject();
    if (object)
        object->CopyFrom(&scratch);
    return object;
}

}  // namespace

// ---- the tracing round trips -----------------------------------------------------------------

bool CVistrelView::TraceBitmapObject(CDrawObject* object)
{
    if (!object || !object->IsBitmap())
        return true;
    return TraceByRange(*object) != 0;
}

namespace {

// Renders the object alone into a scratch bitmap object (its alpha shrunk by
// one pixel when asked), traces that, gives it the saved look and copies it
// back into the object, which keeps its id and lock.
void RoundTrip(CVistrelDoc& doc, CDrawObject& object, const CDrawObject& look, bool shrink)
{
    const CString id = object.ObjectId;
    const int lock = object.Lock;
    CDrawObject scratch;
    CRect area(0, 0, 0, 0);
    doc.RenderObjectsToDib(area, scratch.Bitmap, {&object}, 0, -1, FALSE, FALSE);
    if (scratch.Bitmap.IsEmpty())
        return;
    scratch.BitmapWidth = scratch.Bitmap.GetWidth();
    scratch.BitmapHeight = scratch.Bitmap.GetHeight();
    scratch.ConvertToBitmapObject(area.TopLeft());
    scratch.ObjectName = u"Bitmap";
    if (shrink)
        scratch.ShrinkBitmapAlpha(1);
    scratch.Render();
    if (scratch.IsBitmap())
        TraceByRange(scratch);
    scratch.CopyAttributesFrom(&look, 0);
    object.CopyFrom(&scratch);
    object.ObjectId = id;
    object.Lock = lock;
}

}  // namespace

void CVistrelView::SimplifyObject(CDrawObject* object)
{
    CVistrelDoc* doc = GetDocument();
    if (!object || !doc)
        return;
    object->SaveReshapeOrigin();
    CDrawObject look;
    look.CopyAttributesFrom(object, 0);
    if (object->IsBitmap()) {
        TraceBitmapObject(object);
        object->Polynome.ResetEnvelope();
        RecordKeyframes(kShapeLane, 0);
        return;
    }
    RoundTrip(*doc, *object, look, false);
    object->FollowAnchorAfterReshape();
    RecordKeyframes(kShapeLane, 0);
}

void CVistrelView::ShrinkObject(CDrawObject* object)
{
    CVistrelDoc* doc = GetDocument();
    if (!object || !doc)
        return;
    object->SaveReshapeOrigin();
    CDrawObject look;
    look.CopyAttributesFrom(object, 0);
    if (object->IsBitmap()) {
        TraceBitmapObject(object);
        object->Polynome.ResetEnvelope();
    }
    RoundTrip(*doc, *object, look, true);
    object->FollowAnchorAfterReshape();
}

void CVistrelView::InflatePoly(CDrawObject* object)
{
    CVistrelDoc* doc = GetDocument();
    if (!object || !doc)
        return;
    const CString id = object->ObjectId;
    const int lock = object->Lock;
    CDrawObject look;
    look.CopyAttributesFrom(object, 0);
    object->SaveReshapeOrigin();
    if (object->IsBitmap()) {
        TraceBitmapObject(object);
        object->Polynome.ResetEnvelope();
    }
    TakeDefaultLook(*object);
    CDrawObject grown;
    if (!RenderIntoBitmapObject(*doc, grown, {object}, u"Bitmap")) {
        object->CopyAttributesFrom(&look, 0);
        return;
    }
    grown.SpreadBitmapAlpha(1);
    grown.Render();
    TraceByRange(grown);
    grown.CopyAttributesFrom(&look, 0);
    object->CopyFrom(&grown);
    object->ObjectId = id;
    object->Lock = lock;
    object->FollowAnchorAfterReshape();
}

// ---- boolean combination -------------------------------------------------------------------

void CVistrelView::CombineSelection(int code)
{
    if (selectedObjects.empty())
        return;
    CWaitCursor wait;
    CDrawObject* target = selectedObjects.front();
    target->SaveReshapeOrigin();
    if (target->IsBitmap()) {
        OnFromTopObject();
        return;
    }
    if (target->IsPolynomeText())
        target->TextToPolynome(1);
    target->BezierToPolynome(1);
    const std::vector<CDrawObject*> others(selectedObjects.begin() + 1, selectedObjects.end());
    for (CDrawObject* other : others) {
        // What was combined before the bitmap stays combined; the bitmap
        // command takes over from here.
        if (other->IsBitmap()) {
            OnFromTopObject();
            return;
        }
        target->BooleanCombine(other, code);
        DeleteObject(other);
    }
    SaveUndo();
    ClearSelectionNoRepaint();
    target->FollowAnchorAfterReshape();
    SelectIfInDocument(target);
    DropBackBuffer();
    if (m_hWnd)
        Invalidate(TRUE);
}

void CVistrelView::FitToPath(int mode)
{
    if (selectedObjects.empty())
        return;
    CWaitCursor wait;
    CDrawObject* fitted = selectedObjects[0];
    if (fitted->IsBitmap()) {
        AfxMessageBox(u"A bitmap or package object cannot be fitted to a path.\nTry a text or a shape object instead.");
        return;
    }
    if (fitted->IsPolynomeText())
        fitted->TextToPolynome(1);
    fitted->BezierToPolynome(1);
    if (selectedObjects.size() > 1) {
        // The path is a scratch copy: the second object itself does not change.
        auto path = CopyOf(*selectedObjects[1]);
        if (path->IsBitmap()) {
            path->Render();
            path->TraceBitmap(0, COLORREF(-1));
        }
        fitted->FitToPath(path.get(), mode);
    }
    SaveUndo();
    ClearSelectionNoRepaint();
    SelectIfInDocument(fitted);
    DropBackBuffer();
    if (m_hWnd)
        Invalidate(TRUE);
}

// ---- outline commands ------------------------------------------------------------------------

void CVistrelView::OnInflatePoly()
{
    EditCurrentOrSelection(EditFirst::Selection, [this](CDrawObject& object) { InflatePoly(&object); });
}

void CVistrelView::OnShrinkPoly()
{
    EditCurrentOrSelection(EditFirst::Selection, [this](CDrawObject& object) { ShrinkObject(&object); });
}

void CVistrelView::OnSimplifyNoCombine()
{
    EditCurrentOrSelection(EditFirst::Selection, [this](CDrawObject& object) { SimplifyObject(&object); });
}

void CVistrelView::OnCombineAndSimplify()
{
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    if (currentObject) {
        EditCurrentOrSelection(EditFirst::Current, [this](CDrawObject& object) { SimplifyObject(&object); });
        return;
    }
    if (selectedObjects.empty())
        return;
    CWaitCursor wait;
    // The plain shapes are rendered from copies, so that nothing of the
    // drawing changes until the new object is there.
    std::vector<std::unique_ptr<CDrawObject>> plain;
    std::unique_ptr<CDrawObject> look;
    for (CDrawObject* object : SelectionInDrawingOrder()) {
        auto copy = CopyOf(*object);
        if (copy->IsBitmap()) {
            TraceByRange(*copy);
        } else if (!look) {
            look = std::make_unique<CDrawObject>();
            look->CopyAttributesFrom(object, 0);
        }
        TakeDefaultLook(*copy);
        plain.push_back(std::move(copy));
    }
    std::vector<CDrawObject*> listed;
    for (const auto& copy : plain)
        listed.push_back(copy.get());
    CDrawObject merged;
    if (!RenderIntoBitmapObject(*doc, merged, listed, u"Bitmap"))
        return;
    CDrawObject* result = InsertCopy(*doc, merged);
    if (!result)
        return;
    currentObject = nullptr;
    const std::vector<CDrawObject*> doomed = selectedObjects;
    for (CDrawObject* object : doomed)
        DeleteObject(object);
    ClearSelectionNoRepaint();
    SetCurrentObject(result);
    if (!result->RenderHasAlphaRange() && result->RenderHasToneRange()) {
        result->TraceRenderedShape(COLORREF(-1), 2.0);
        SetCurrentObject(result);
        UpdatePanes();
        SaveUndo();
        return;
    }
    result->TraceBitmap(1, COLORREF(-1));
    if (look)
        result->CopyAttributesFrom(look.get(), 0);
    else
        TakeDefaultLook(*result);
    result->FollowAnchorAfterReshape();
    SetCurrentObject(result);
    UpdatePanes();
    SaveUndo();
    DropBackBuffer();
    if (m_hWnd)
        Invalidate(TRUE);
}

// ---- cut with the objects above ------------------------------------------------------------

void CVistrelView::OnCutWithTopObject()
{
    CVistrelDoc* doc = GetDocument();
    if (!doc || selectedObjects.size() < 2)
        return;
    const std::vector<CDrawObject*> listed = SelectionInDrawingOrder();
    CDrawObject* bottom = listed.front();
    if (bottom->IsBitmap()) {
        AfxMessageBox(u"This doesn't work on bitmaps, only with vector objects.");
        return;
    }
    CWaitCursor wait;
    // The cut works on copies: the drawing changes only when it succeeds.
    std::vector<std::unique_ptr<CDrawObject>> cutters;
    std::vector<CDrawObject*> cutterList;
    for (size_t i = 1; i < listed.size(); ++i) {
        auto copy = CopyOf(*listed[i]);
        TraceBitmapObject(copy.get());
        TakeDefaultLook(*copy);
        cutterList.push_back(copy.get());
        cutters.push_back(std::move(copy));
    }
    CDrawObject look;
    look.CopyAttributesFrom(bottom, 0);
    const int trackId = bottom->TimelineTrackId;
    auto plainBottom = CopyOf(*bottom);
    TakeDefaultLook(*plainBottom);

    CDrawObject pieceA;
    CDrawObject pieceB;
    CDrawObject cut;
    const bool rendered = RenderIntoBitmapObject(*doc, pieceA, {plainBottom.get()}, u"Bitmap A") &&
                          RenderIntoBitmapObject(*doc, pieceB, {plainBottom.get()}, u"Bitmap B") &&
                          RenderIntoBitmapObject(*doc, cut, cutterList, u"Bitmap Cut");
    const int kept = rendered ? pieceA.CutBitmapWith(&cut, 0) : 0;
    const int removed = rendered ? pieceB.CutBitmapWith(&cut, 1) : 0;
    if (kept < 1 || removed < 1) {
        ClearSelectionNoRepaint();
        SelectIfInDocument(bottom);
        AfxMessageBox(u"This didn't work.\nThe Bottom Object can't be cut or split by the Top Object (the cutting "
                      u"tool) likely because these two objects don't overlap. \n\nNote: This is pretty nifty tool to "
                      u"split a single poly into two objects as you can use elaborate cutting tool for special effect.");
        return;
    }
    CDrawObject* madeA = nullptr;
    CDrawObject* madeB = nullptr;
    if (kept == 1) {
        pieceA.TraceBitmap(1, COLORREF(-1));
        // Both pieces keep the bottom object's own colours.
        pieceA.CopyAttributesFrom(&look, 0);
        madeA = InsertCopy(*doc, pieceA);
    }
    if (removed == 1) {
        pieceB.TraceBitmap(1, COLORREF(-1));
        pieceB.CopyAttributesFrom(&look, 0);
        pieceB.TimelineTrackId = trackId;
        madeB = InsertCopy(*doc, pieceB);
    }
    currentObject = nullptr;
    for (CDrawObject* object : listed)
        DeleteObject(object);
    ClearSelectionNoRepaint();
    if (CDrawObject* made = madeA ? madeA : madeB)
        SetCurrentObject(made);
    UpdatePanes();
    SaveUndo();
    DropBackBuffer();
    if (m_hWnd)
        Invalidate(TRUE);
}

// ---- merging into one bitmap ---------------------------------------------------------------

void CVistrelView::MergeToBitmap(BOOL deleteSources, BOOL commit)
{
    CVistrelDoc* doc = GetDocument();
    if (!doc || (!currentObject && selectedObjects.empty()))
        return;
    std::vector<CDrawObject*> listed;
    if (currentObject)
        listed.push_back(currentObject);
    if (!selectedObjects.empty()) {
        CWaitCursor wait;
        for (const auto& object : doc->Objects) {
            if (IsSelected(object.get()) && object.get() != currentObject)
                listed.push_back(object.get());
        }
    }
    CDrawObject* merged = doc->InsertNewObject();
    if (!merged)
        return;
    CRect area(0, 0, 0, 0);
    doc->RenderObjectsToDib(area, merged->Bitmap, listed, 0, -1, FALSE, FALSE);
    // Nothing drawn (objects outside every pixel): the drawing stays as it was.
    if (merged->Bitmap.IsEmpty()) {
        doc->RemoveObject(merged);
        return;
    }
    if (deleteSources && currentObject)
        DeleteObject(currentObject);
    currentObject = nullptr;
    if (!selectedObjects.empty()) {
        if (deleteSources) {
            const std::vector<CDrawObject*> doomed = selectedObjects;
            for (CDrawObject* object : doomed)
                DeleteObject(object);
        }
        ClearSelectionNoRepaint();
    }
    merged->BitmapWidth = merged->Bitmap.GetWidth();
    merged->BitmapHeight = merged->Bitmap.GetHeight();
    merged->ConvertToBitmapObject(area.TopLeft());
    merged->ObjectName = u"Bitmap";
    if (commit)
        SaveUndo();
    SetCurrentObject(merged);
    if (commit) {
        InvalidateObject(merged);
        DropBackBuffer();
        if (m_hWnd)
            Invalidate(TRUE);
    }
}
