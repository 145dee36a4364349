// CVistrelView and the Properties pane: showing the current object's
// appearance on the selector's page, and writing the pane's changes into the
// current object or the selection as one undoable edit.

#include "view/VistrelView.h"

#include "app/MainFrame.h"
#include "app/Resource.h"
#include "controls/PaneView.h"
#include "document/VistrelDoc.h"

namespace {

CPaneView* PropertiesPane()
{
    CMainFrame* frame = GetMainFrame();
    return frame ? dynamic_cast<CPaneView*>(frame->GetPaneContent(ID_PANE_PROPERTIES)) : nullptr;
}

// The animation lane a page's edits are keyed on; 0 for none.
int KeyframeLane(int page)
{
    switch (page) {
    case 4:
        return 3;
    case 1:
    case 5:
        return 4;
    case 2:
    case 3:
        return 5;
    default:
        return 0;
    }
}

}  // namespace

void CVistrelView::ShowSelectionProperties()
{
    CPaneView* pane = PropertiesPane();
    if (!pane)
        return;
    CDrawObject* object = currentObject;
    if (!object && !selectedObjects.empty() && IsInDocument(selectedObjects.front()))
        object = selectedObjects.front();
    pane->ShowObjectProperties(object, selectorPage);
}

void CVistrelView::ForgetPropertiesPane()
{
    // The pane must not keep an object of a drawing this view lets go of.
    if (CPaneView* pane = PropertiesPane(); pane && pane->GetPanel().GetObject())
        pane->ShowObjectProperties(nullptr, pane->GetPage());
}

int CVistrelView::ApplyAppearanceTo(CDrawObject* object, bool current, int& requestedPage, int& group)
{
    requestedPage = group = 0;
    CPaneView* pane = PropertiesPane();
    if (!pane || !object)
        return 0;
    const bool paintedBefore = object->UsesNPR();
    CUniversalPropDlg& panel = pane->GetPanel();
    const int written = current ? panel.WriteValues(object, requestedPage, group)
                                : panel.ApplyToObject(object, requestedPage, group);
    if (!written)
        return 0;
    // A paint style switched on for the first time starts from usable brushes.
    if ((group == 8 || group == 9) && object->UsesNPR() && !paintedBefore && object->NPRPen.IsEmpty() &&
        object->NPRPaper.IsEmpty()) {
        object->NPRPen = u"Ink_4.png";
        object->NPRPaper = u"watercolor2.png";
        object->NPRPenSize = 1.0f;
        object->NPRPaperMode = 3;
        object->NPRMultiStageCoef = -5;
        object->NPRShakeCoef = 80;
    }
    object->Render();
    return written;
}

void CVistrelView::ApplyAppearanceToSelection(CDrawObject* object)
{
    CVistrelDoc* doc = GetDocument();
    if (!doc || !object)
        return;
    int requestedPage = 0;
    int group = 0;
    bool changed = false;
    if (object == currentObject && IsInDocument(object)) {
        changed = ApplyAppearanceTo(object, true, requestedPage, group) != 0;
    } else if (!selectedObjects.empty()) {
        for (const std::unique_ptr<CDrawObject>& entry : doc->Objects) {
            if (IsSelected(entry.get()) && ApplyAppearanceTo(entry.get(), false, requestedPage, group))
                changed = true;
        }
    }
    if (!changed)
        return;
    SaveUndo();
    RerenderPushBackIfLenses();
    if (m_hWnd) {
        // The panel's object may be one the selection no longer holds: only an object of the drawing is asked for its area.
        if (selectorPage == 3 || selectorPage == 5 || selectorPage == 6 || !IsInDocument(object))
            Invalidate(FALSE);
        else
            InvalidateObject(object);
    }
    if (requestedPage == 6 || requestedPage == 3) {
        SetSelectorMode(requestedPage);
        ShowSelectionProperties();
        return;
    }
    if (const int lane = KeyframeLane(group))
        RecordKeyframes(lane, 0);
    if (m_hWnd)
        Invalidate(FALSE);
}
