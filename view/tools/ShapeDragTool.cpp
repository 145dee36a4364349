// The rectangle-like tools: a box dragged on the canvas becomes a shape, a
// lens, the export crop or the zoomed area.

#include "view/tools/ShapeDragTool.h"

#include "document/VistrelDoc.h"
#include "view/ViewApplicationServices.h"
#include "view/ViewServices.h"
#include "view/VistrelView.h"

#include <algorithm>

namespace {

constexpr int kZoomTool = 1;
constexpr int kRectangleTool = 2;
constexpr int kEllipseTool = 3;
constexpr int kRoundRectTool = 6;
constexpr int kStarTool = 10;
constexpr int kExportCropTool = 18;
constexpr int kSparkleTool = 34;
constexpr int kLensFlareTool = 35;
constexpr int kPushBackTool = 36;

// What the lens tools give their new ellipse. The push-back object keeps
// the document's defaults but for its kind and depth.
struct LensSettings {
    int mode;
    int dropType;
    int dropOffset;
    int dropAngle;
    int dropIntensity;
    double magnification;
    const char16_t* name;
    // True makes InsertLens skip the angle, intensity and magnification, so in such a row those
    // three values never reach the object.
    bool keepsDefaults;
};
constexpr LensSettings kLensSettings[] = {
    {kSparkleTool, EFF_SPARKLE, 9, 45, 200, 1.5, u"Sparkle", false},
    {kLensFlareTool, EFF_LENSFLARE, 9, 45, 200, 2.0, u"Lens Flare", false},
    {kPushBackTool, EFF_XRAY, 1, 0, 0, 0.0, u"Back", true},
};

// Gives null for a mode without a row. InsertLens uses the result unchecked, so a mode that Finish
// sends there needs a row in the table above.
const LensSettings* LensOf(int mode)
{
    for (const LensSettings& lens : kLensSettings)
        if (lens.mode == mode) return &lens;
    return nullptr;
}

// Works on a copy: during a drag the band has to keep its raw corners, because right and bottom
// are the pointer's side even when the drag runs up or left.
CRect Normalized(CRect rect)
{
    rect.NormalizeRect();
    return rect;
}

// A normalised rectangle made a square of its larger side from its top-left.
CRect SquaredFromTopLeft(CRect rect)
{
    rect.NormalizeRect();
    // A box from (10,10) to (40,30) is 30 by 20 and becomes (10,10) to (40,40). The top-left
    // corner stays put even when the drag began at another corner.
    const int side = std::max(rect.Width(), rect.Height());
    rect.right = rect.left + side;
    rect.bottom = rect.top + side;
    return rect;
}

}  // namespace

void ShapeDragTool::Press(const ToolInput& in)
{
    if (drag.toolMode == kExportCropTool) view.SetColorWheelShown(0);
    BeginBand(in.canvas);
}

void ShapeDragTool::Move(const ToolInput& in)
{
    if (!drag.dragging) return;
    const int mode = drag.toolMode;
    // This call needs the rectangle of the previous step, so it stands before the corner changes.
    view.DrawShapeBand(drag.rubberRect, mode);
    const CPoint p = Snap(ToolEvent::Move, in.canvas);
    drag.rubberRect.right = p.x;
    drag.rubberRect.bottom = p.y;
    if (in.Shift()) drag.rubberRect = CVistrelView::ShiftSquare(drag.rubberRect);
    if (mode == kExportCropTool) {
        // The export frame itself follows the pointer.
        CRect frame = Normalized(drag.rubberRect);
        if (in.Shift()) frame = SquaredFromTopLeft(frame);
        // The crop is written to the document at each step of the drag, not only at the release.
        if (CVistrelDoc* doc = view.GetDocument()) doc->FixedFrame = frame;
        if (view.m_hWnd) view.Invalidate(FALSE);
    } else {
        view.DrawShapeBand(drag.rubberRect, mode);
    }
    view.ShowRectStatus(Normalized(drag.rubberRect));
}

void ShapeDragTool::Release(const ToolInput& in)
{
    if (!drag.dragging) return;
    view.EndDrag();
    if (!view.GetDocument()) return;
    view.DrawShapeBand(drag.rubberRect, drag.toolMode);
    const CPoint p = Snap(ToolEvent::Release, in.canvas);
    drag.rubberRect.right = p.x;
    drag.rubberRect.bottom = p.y;
    CRect rect = Normalized(drag.rubberRect);
    // Setting right and bottom from the release point has dropped the squaring done in Move, so it
    // is repeated here. Zoom is left out: with Shift, a box of 100 by 40 zooms as it is, while a
    // shape gets 100 by 100.
    if (in.Shift() && drag.toolMode != kZoomTool) rect = SquaredFromTopLeft(rect);
    // Finish and InsertLens still read the tool mode, so the tool is reset only afterwards.
    Finish(rect);
    view.ResetTool();
}

void ShapeDragTool::Finish(CRect rect)
{
    switch (drag.toolMode) {
    case kRectangleTool: view.InsertRectangle(rect); break;
    case kRoundRectTool: view.InsertRoundRect(rect); break;
    case kStarTool: view.InsertStar(rect); break;
    case kEllipseTool: view.InsertEllipse(rect); break;
    case kSparkleTool:
    case kLensFlareTool:
    case kPushBackTool: InsertLens(rect); break;
    case kExportCropTool: FinishExportCrop(rect); break;
    case kZoomTool: FinishZoom(rect); break;
    default: break;
    }
}

void ShapeDragTool::InsertLens(CRect rect)
{
    CDrawObject* object = view.GetDocument()->AddNewObject();
    if (!object) return;
    const int mode = drag.toolMode;
    const LensSettings& lens = *LensOf(mode);
    object->DropType = lens.dropType;
    object->DropOffset = lens.dropOffset;
    if (!lens.keepsDefaults) {
        object->DropAngle = lens.dropAngle;
        object->DropIntensity = lens.dropIntensity;
        object->DropWidthD = lens.magnification;
    }
    object->MakeCircle(rect);
    object->ObjectName = CString(lens.name);
    if (mode == kPushBackTool) view.RerenderPushBackIfLenses();
    view.CommitNewObject(object);
    if (view.m_hWnd && mode != kSparkleTool) view.Invalidate(FALSE);
}

void ShapeDragTool::FinishExportCrop(CRect rect)
{
    view.SetColorWheelShown(1);
    view.UpdateToolCursor();
    // A plain click gives a box of 0 by 0, which takes the frame away instead of setting an empty
    // one.
    if (rect.Width() >= 1 && rect.Height() >= 1)
        view.GetDocument()->FixedFrame = rect;
    else
        view.RemoveFixedFrame();
    view.DropBackBuffer();
    if (view.m_hWnd) view.Invalidate(FALSE);
}

void ShapeDragTool::FinishZoom(CRect rect)
{
    // Both sides must be at least 2, so a click or a box of 1 by 80 leaves the scale alone; the
    // redraw below runs either way.
    if (rect.Width() > 1 && rect.Height() > 1) {
        view.ZoomToRect(rect);
        if (!view.LiquifyEditor()) GetViewServices().application->SetZoomComboText(view.GetZoomScale());
        view.UpdateToolCursor();
    }
    view.DropBackBuffer();
    if (view.m_hWnd) view.Invalidate(FALSE);
}
