// Edits of the drawing's objects that come from the view's floating tools.
#include "view/VistrelView.h"

#include "controls/ColorWheelDlg.h"
#include "document/VistrelDoc.h"
#include "objects/DrawObject.h"

void CVistrelView::ApplyColorWheelColor()
{
    if (!colorWheel)
        return;
    const COLORREF colour = colorWheel->GetColor();
    if (currentObject) {
        currentObject->SetFillColor(colour);
        if (currentObject->IsColorSwatch())
            currentObject->MakeColorSwatch();
        currentObject->Render();
    } else {
        for (CDrawObject* object : selectedObjects) {
            object->SetFillColor(colour);
            object->MakeColorSwatch();
            object->Render();
        }
    }
    SaveEditSnapshot();
    if (m_hWnd)
        Invalidate(FALSE);
    ShowColorStatus();
    RecordKeyframes(3, 0);
}
