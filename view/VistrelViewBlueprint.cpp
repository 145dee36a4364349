// CVistrelView: the blueprint (the tracing image behind or over the drawing)
// and the commands that change the canvas itself: trim it to the objects,
// crop it to the export crop rectangle, the mate borders around it.
//
// None of these take an undo snapshot: undo restores the objects, not the
// canvas size, so a snapshot would bring the objects back onto a canvas
// that no longer fits them.

#include "view/VistrelView.h"

#include "document/VistrelDoc.h"
#include "raster/TwoPassScale.h"
#include "view/BluePrintDlg.h"

#include <cstring>

namespace {

// Below this a canvas would be too small to work on in either direction.
constexpr int kSmallestCanvasSide = 5;
constexpr int kDefaultPadding = 15;

int PaddingSetting()
{
    return static_cast<int>(AfxGetAppProfile().GetProfileInt(u"Settings", u"Padding", kDefaultPadding));
}

} // namespace

void CVistrelView::OnLoadBlueprintFromFile()
{
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    const BYTE* before = doc->Blueprint.IsEmpty() ? nullptr : doc->Blueprint.GetBits();
    doc->LoadBlueprint();
    // A cancelled or failed load keeps the blueprint it had and the view's flags.
    if (doc->Blueprint.IsEmpty() || doc->Blueprint.GetBits() == before)
        return;
    blueprintOnTop = 1;
    DropBackBuffer();
}

void CVistrelView::OnLoadBlueprintFromObject()
{
    CVistrelDoc* doc = GetDocument();
    CDrawObject* object = currentObject;
    if (!doc || !object || object->Bitmap.IsEmpty())
        return;
    const CDIBSection& image = object->Bitmap;
    // A rotated or stretched bitmap covers its outer box, not its image size.
    const int w = object->GetOuterWidth();
    const int h = object->GetOuterHeight();
    if (w <= 0 || h <= 0)
        return;
    CDIBSection blueprint;
    if (image.GetWidth() != w || image.GetHeight() != h) {
        blueprint.Create(w, h);
        C2PassScale<CBilinearFilter, CDataRGBA_UBYTE>().Scale(image.GetBits(), UINT(image.GetWidth()),
                                                               UINT(image.GetHeight()), blueprint.GetBits(), UINT(w),
                                                               UINT(h));
    } else {
        blueprint.CopyFrom(&image);
    }
    blueprint.FillAlpha(255);
    doc->Blueprint.Swap(blueprint);
    doc->BlueprintShown = 1;
    blueprintOnTop = 1;
    doc->BlueprintOffset = object->GetOuterRect().TopLeft();
    DropBackBuffer();
}

void CVistrelView::OnCenterBlueprint()
{
    CVistrelDoc* doc = GetDocument();
    if (!doc || !doc->HasBlueprint())
        return;
    doc->CenterBlueprint();
    DropBackBuffer();
}

void CVistrelView::OnPositionBlueprint()
{
    CVistrelDoc* doc = GetDocument();
    if (!doc || !doc->HasBlueprint())
        return;
    const CPoint before = doc->BlueprintOffset;
    CBluePrintDlg dialog(this);
    dialog.m_nLeft = before.x;
    dialog.m_nTop = before.y;
    dialog.m_pView = this;
    if (dialog.DoModal() == IDOK)
        doc->BlueprintOffset = CPoint(dialog.m_nLeft, dialog.m_nTop);
    else
        doc->BlueprintOffset = before;
    DropBackBuffer();
}

void CVistrelView::OnFitCanvasToBlueprint()
{
    CVistrelDoc* doc = GetDocument();
    if (!doc || !doc->HasBlueprint())
        return;
    doc->SetCanvasSize(CSize(doc->Blueprint.GetWidth(), doc->Blueprint.GetHeight()));
    doc->BlueprintOffset = CPoint(0, 0);
    UpdateScrollSizes();
    RecalcScrollBars();
    UpdatePanes();
    SetCurrentObject(nullptr);
    DropBackBuffer();
}

void CVistrelView::OnConvertBlueprintToObject()
{
    CVistrelDoc* doc = GetDocument();
    if (!doc || !doc->HasBlueprint())
        return;
    CDrawObject* object = doc->InsertNewObject();
    if (!object)
        return;
    object->Bitmap.CopyFrom(&doc->Blueprint);
    object->BitmapWidth = object->Bitmap.GetWidth();
    object->BitmapHeight = object->Bitmap.GetHeight();
    object->ConvertToBitmapObject(doc->BlueprintOffset);
    SetCurrentObject(object);
    doc->UpdateAllViews(nullptr);
    DropBackBuffer();
}

void CVistrelView::OnRemoveBlueprint()
{
    if (CVistrelDoc* doc = GetDocument()) {
        doc->RemoveBlueprint();
        DropBackBuffer();
    }
}

void CVistrelView::OnToggleBlueprint()
{
    if (CVistrelDoc* doc = GetDocument()) {
        doc->BlueprintShown = doc->BlueprintShown ? 0 : 1;
        DropBackBuffer();
    }
}

void CVistrelView::OnOverlayBlueprint()
{
    blueprintOnTop = blueprintOnTop ? 0 : 1;
    DropBackBuffer();
}

void CVistrelView::OnMateCanvasBorders()
{
    mateBorders = !mateBorders;
    if (m_hWnd)
        Invalidate(TRUE);
}

void CVistrelView::MoveCanvasTo(const CRect& area)
{
    CVistrelDoc* doc = GetDocument();
    for (const auto& object : doc->Objects) {
        const CRect outer = object->GetOuterRect();
        object->MoveTo(outer.left - area.left, outer.top - area.top);
    }
    doc->SetCanvasSize(area.Size());
    ShowFrameSizeStatus();
    UpdateScrollSizes();
    RecalcScrollBars();
    UpdatePanes();
    SetCurrentObject(nullptr);
}

namespace {

// The trim of the view's drawing: the union of the objects' trim rectangles,
// each grown by the padding; empty with no objects.
CRect TrimArea(const CVistrelDoc& doc, int padding)
{
    CRect area;
    area.SetRectEmpty();
    bool first = true;
    for (const auto& object : doc.Objects) {
        CRect r = object->GetTrimRect();
        r.InflateRect(padding, padding);
        if (first)
            area = r;
        else
            area.UnionRect(&area, &r);
        first = false;
    }
    return area;
}

} // namespace

void CVistrelView::OnTrimCanvas()
{
    CVistrelDoc* doc = GetDocument();
    if (doc && doc->EditMode)
        TrimCanvasToObjects(0);
}

void CVistrelView::OnTrimCanvasPadded()
{
    if (GetDocument())
        TrimCanvasToObjects(PaddingSetting());
}

void CVistrelView::TrimCanvasToObjects(int padding)
{
    CVistrelDoc* doc = GetDocument();
    if (doc->Objects.empty()) {
        AfxMessageBox(u"There are no objects on the canvas...");
        return;
    }
    ShowSubpictureOfAll(0);
    const CRect area = TrimArea(*doc, padding);
    if (area.Width() < kSmallestCanvasSide || area.Height() < kSmallestCanvasSide) {
        AfxMessageBox(u"Canvas would be smaller than 5 pixels in a direction...Canceling...");
        return;
    }
    MoveCanvasTo(area);
    DropBackBuffer();
    ApplyZoomAround(nullptr);
    if (m_hWnd)
        Invalidate(TRUE);
}

void CVistrelView::OnCropCanvas()
{
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    if (!doc->FixedFrameOn) {
        AfxMessageBox(u"First you have to draw a Crop Rectangle with the Export Crop tool and then you can Crop "
                      u"Canvas...\nNote: It is not necessary to crop the Canvas if you need to just Export some part "
                      u"of the image.\nJust draw the crop rectangle with the Export Crop tool and then go directly to "
                      u"File-Export.");
        return;
    }
    CRect crop = doc->FixedFrame;
    crop.NormalizeRect();
    if (crop.Width() < kSmallestCanvasSide || crop.Height() < kSmallestCanvasSide) {
        AfxMessageBox(u"Canvas would be smaller than 5 pixels in a direction... Canceling...");
        return;
    }
    MoveCanvasTo(crop);
    if (doc->AnimationMode) {
        // The animation frame stays on and now is the whole canvas.
        const CSize canvas = doc->GetCanvasSize();
        doc->FixedFrame = CRect(0, 0, canvas.cx, canvas.cy);
        doc->AnimationFrameFlag = 0;
    } else {
        doc->FixedFrame.SetRectEmpty();
        doc->FixedFrameOn = 0;
    }
    DropBackBuffer();
    ApplyZoomAround(nullptr);
    if (m_hWnd)
        Invalidate(TRUE);
}
