// CVistrelView: keeping the main window's panes in step with the view, and
// the steps every edit ends with (undo snapshot, Push-Back objects, the
// document's other views).

#include "view/VistrelView.h"

#include "app/PropertColor.h"
#include "document/VistrelDoc.h"

void CVistrelView::UpdatePanes()
{
    // The Options pane follows this view and its document.
    if (CPropertColor* options = GetOptionsPane()) {
        options->SetDocument(this, GetDocument());
        options->SetCurrentObject(currentObject);
    }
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
