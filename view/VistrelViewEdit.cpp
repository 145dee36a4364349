// Edits of the drawing's objects that come from the view's floating tools.
#include "view/VistrelView.h"

#include "controls/ColorWheelDlg.h"
#include "document/VistrelDoc.h"
#include "objects/DrawObject.h"
#include "view/ColorCorrectionServices.h"
#include "view/ToolCommands.h"

#include "platform/windowing/PaintDC.h"
#include "view/ViewServices.h"

#include <algorithm>
#include <vector>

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
    ShowColorStatus(colour);
    RecordKeyframes(3, 0);
}

// ---- colour correction, the transparency gradient tool ---------------------------------------

namespace {

// The tool mode that edits a transparency gradient with the mouse.
constexpr int kGradientTool = 28;

}  // namespace

void CVistrelView::ColorCorrectObject(CDrawObject* object)
{
    if (!object) return;
    double before[3] = {object->ColorCorrection[0], object->ColorCorrection[1], object->ColorCorrection[2]};
    const bool corrected = object->HasColorCorrection();
    for (double& value : object->ColorCorrection)
        value = 1.0;
    // The dialog works on the uncorrected picture.
    if (corrected)
        object->Render();
    CDIBSection& image = object->RenderedImage;
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    const size_t bytes = size_t(width) * size_t(height) * 4;
    std::vector<BYTE> original(image.GetBits(), image.GetBits() + (image.GetBits() ? bytes : 0));
    double values[3] = {before[0], before[1], before[2]};
    const int answer = GetViewServices().colorCorrection->Run(u"Object Color Correction", values, image.GetBits(),
                                                              original.data(), width, height, this);
    bool changed = false;
    if (answer == IDOK) {
        for (int i = 0; i < 3; ++i) {
            object->ColorCorrection[i] = values[i];
            // A value that is not a number counts as a change.
            if (!(values[i] == 1.0))
                changed = true;
        }
    } else {
        for (int i = 0; i < 3; ++i)
            object->ColorCorrection[i] = before[i];
    }
    // After OK with a change the preview already shows the result.
    if (!(answer == IDOK && changed))
        object->Render();
    InvalidateObject(object);
    // A confirmed correction is one undo step.
    if (answer == IDOK)
        SaveUndo();
}

void CVistrelView::OnColorCorrection()
{
    ColorCorrectObject(currentObject);
}

// ---- rendering objects into another object's paint layer -------------------------------------

namespace {

// The objects as they look, rendered into the target's bitmap layer, which is
// then painted over the target.
void RenderIntoPaintLayer(CVistrelDoc& doc, CDrawObject& target, const std::vector<CDrawObject*>& objects)
{
    CRect area(0, 0, 0, 0);
    doc.RenderObjectsToDib(area, target.Bitmap, objects, 0, -1, FALSE, FALSE);
    target.PaintLayerOn = 1;
    target.BitmapWidth = target.Bitmap.GetWidth();
    target.BitmapHeight = target.Bitmap.GetHeight();
    target.Render();
}

}  // namespace

void CVistrelView::RenderObjectIntoBitmap(CDrawObject* source, CDrawObject* target)
{
    CVistrelDoc* doc = GetDocument();
    if (!doc || !source || !target || !IsInDocument(source) || !IsInDocument(target))
        return;
    // A bitmap gives its own pixels; anything else is rendered with its effects.
    if (source->IsBitmap())
        target->SetPaintLayerFrom(source);
    else
        RenderIntoPaintLayer(*doc, *target, {source});
    SaveUndo();
    if (m_hWnd)
        Invalidate(TRUE);
    UpdatePanes();
}

void CVistrelView::RenderSelectionIntoObject(CDrawObject* target)
{
    CVistrelDoc* doc = GetDocument();
    if (!doc || !target || !IsInDocument(target) || selectedObjects.empty())
        return;
    RenderIntoPaintLayer(*doc, *target, selectedObjects);
    SaveUndo();
    if (m_hWnd)
        Invalidate(TRUE);
    UpdatePanes();
}

// ---- the transparency gradient editor and the canvas lock -----------------------------------

void CVistrelView::EditTransparencyGradient()
{
    CDrawObject* object = currentObject;
    if (!object || !object->HasTransparencyGradientHandles())
        return;
    drag.toolMode = kGradientTool;
    drag.toolStep = 0;
    SetCurrentObject(object);
    if (m_hWnd) {
        CClientDC dc(this);
        OnPrepareDC(&dc);
        DrawToolOverlay(&dc);
    }
    UpdatePanes();
}

void CVistrelView::ToggleTrackObjectLock(int trackId)
{
    if (trackId != 0) {
        if (m_hWnd)
            SetFocus();
        SelectObjectById(trackId);
    }
    OnLockObject();
}

// ---- closing the liquify editor ---------------------------------------------------------------

namespace {

constexpr int kLiquifyTool = 37;

}  // namespace

void CVistrelView::CloseLiquify(bool focusView)
{
    if (!liquifyDlg)
        return;
    CDrawObject* object = GetViewServices().liquifyEditor->EditedObject(*this);
    liquifyDlg.Reset();
    if (object && IsInDocument(object))
        object->Render();
    if (!m_hWnd)
        return;
    ShowScrollBar(SB_BOTH, TRUE);
    if (drag.toolMode == kLiquifyTool) drag.toolMode = 0;
    SaveUndo();
    if (focusView)
        SetFocus();
    Invalidate(TRUE);
}

void CVistrelView::CancelLiquify()
{
    CloseLiquify(true);
}

void CVistrelView::ApplyLiquify()
{
    if (!liquifyDlg)
        return;
    GetViewServices().liquifyEditor->CopyWarpGrid(*this);
    CloseLiquify(false);
}

void CVistrelView::RemoveLiquifyEnvelope()
{
    if (!liquifyDlg)
        return;
    GetViewServices().liquifyEditor->RemoveEnvelope(*this);
    CloseLiquify(false);
}
