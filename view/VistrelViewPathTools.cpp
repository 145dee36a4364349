// CVistrelView: what the tools that edit paths share with the view — the
// node marks' repaint and the editing tools' double click. The tools are
// PointEditor (the shape tool and add point), CurveTool and PencilTool
// (view/tools/).

#include "view/VistrelView.h"

#include "document/VistrelDoc.h"

void CVistrelView::DrawNodeOverlay()
{
    // The node marks are painted with the object; its area is painted again.
    if (!currentObject)
        return;
    CRect area = currentObject->GetShapeBoundRect() | currentObject->GetRedrawRect();
    area.InflateRect(6, 6);
    InvalidateCanvasRect(area);
}

void CVistrelView::PickObjectDoubleClick(const MouseInput& in)
{
    if (CVistrelDoc* doc = GetDocument())
        if (CDrawObject* hit = doc->HitTestObjects(in.canvas, FALSE, TRUE))
            SetCurrentObject(hit);
    ResetTool();
}
