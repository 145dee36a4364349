#include "view/tools/ObjectEditor.h"

#include "document/VistrelDoc.h"
#include "view/VistrelView.h"

void ObjectEditor::DoubleClick(const ToolInput& in)
{
    if (CVistrelDoc* doc = view.GetDocument())
        if (CDrawObject* hit = doc->HitTestObjects(in.canvas, FALSE, TRUE)) view.SetCurrentObject(hit);
    view.ResetTool();
}
