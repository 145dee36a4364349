/*
 * Hit tests go through the document, so without one nothing is hit; a handle drag begins by
 * recording the press point as the anchor.
 */
#include "view/tools/ObjectEditor.h"

#include "document/VistrelDoc.h"
#include "view/VistrelView.h"

CDrawObject* ObjectEditor::ObjectAt(CPoint canvas) const
{
    CVistrelDoc* doc = view.GetDocument();
    return doc ? doc->HitTestObjects(canvas, FALSE, TRUE) : nullptr;
}

bool ObjectEditor::BeginHandleDrag(int handle, CPoint canvas)
{
    if (!handle) return false;
    view.BeginDrag();
    drag.dragAnchor = canvas;
    return true;
}

void ObjectEditor::DoubleClick(const ToolInput& in)
{
    if (CDrawObject* hit = ObjectAt(in.canvas)) view.SetCurrentObject(hit);
    view.ResetTool();
}
