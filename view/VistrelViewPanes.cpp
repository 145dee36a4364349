// CVistrelView: keeping the main window's panes in step with the view, and
// the steps every edit ends with (undo snapshot, Push-Back objects, the
// document's other views).

#include "view/VistrelView.h"

#include "app/PropertColor.h"
#include "document/VistrelDoc.h"
#include "view/XRAYLayers.h"

namespace {

bool IsPushBack(const CDrawObject* object)
{
    return object && object->GetDropType() == EFF_XRAY;
}

}  // namespace

void CVistrelView::UpdatePanes()
{
    // The Options pane follows this view and its document.
    if (CPropertColor* options = GetOptionsPane()) {
        options->SetDocument(this, GetDocument());
        options->SetCurrentObject(currentObject);
    }
    ShowSelectionProperties();
    if (layerStrip) {
        if (IsPushBack(currentObject)) {
            layerStrip->SetCurrent(currentObject->GetDropOffset());
            PlaceLayerStrip();
        } else {
            layerStrip->Place(FALSE, 0, 0, 0);
        }
    }
}

void CVistrelView::CreateLayerStrip()
{
    if (layerStrip || !m_hWnd)
        return;
    auto strip = std::make_unique<CXRAYLayers>();
    if (!strip->CreateStrip(this))
        return;
    layerStrip.Adopt(strip.release(), {nullptr, [](CXRAYLayers* w) { w->DestroyWindow(); },
                                       [](CXRAYLayers* w) { delete w; }});
}

void CVistrelView::PlaceLayerStrip()
{
    if (!layerStrip)
        return;
    if (!IsPushBack(currentObject) || toolMode != 0 || dragging) {
        layerStrip->Place(FALSE, 0, 0, 0);
        return;
    }
    const CRect area = CanvasToDeviceRect(currentObject->GetRedrawRect());
    layerStrip->Place(TRUE, area.right + 5, area.top, area.Height());
}

void CVistrelView::SetPushBackDepth(int depth)
{
    CVistrelDoc* doc = GetDocument();
    if (IsPushBack(currentObject))
        currentObject->DropOffset = depth;
    if (doc && !playing)
        doc->RerenderPushBackObjects();
    if (m_hWnd)
        Invalidate(FALSE);
}

void CVistrelView::SaveUndo()
{
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    doc->SaveUndoState(doc->AnimationMode ? CVistrelDoc::UNDO_DRAWING_AND_TIMELINE : CVistrelDoc::UNDO_DRAWING);
}

void CVistrelView::RerenderPushBackIfLenses()
{
    CVistrelDoc* doc = GetDocument();
    if (doc && !lensesOff)
        doc->RerenderPushBackObjects();
}

void CVistrelView::SyncOtherViews()
{
    if (CVistrelDoc* doc = GetDocument())
        doc->UpdateOtherViews(this, currentObject, selectedObjects);
}

void CVistrelView::SetBlueprintOffset(CPoint offset)
{
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    doc->BlueprintOffset = offset;
    DropBackBuffer();
}
