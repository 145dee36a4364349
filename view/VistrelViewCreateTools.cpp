// CVistrelView: the tools that make a new object or define a rectangle —
// the rubber-rectangle tools (zoom, rectangle, ellipse, rounded rectangle,
// star, export crop, sparkle, lens flare, push-back object), the two-step
// torroid and rectangular frame, the single-click tools and the three-click
// arrow line. Every one ends back in the object selector.

#include "view/BandDC.h"
#include "view/ToolModeTable.h"
#include "view/VistrelView.h"
#include "view/tools/CanvasTool.h"

#include "document/DocumentShell.h"
#include "document/VistrelDoc.h"
#include "platform/windowing/WinApp.h"
#include "view/ViewApplication.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kZoomTool = 1;
constexpr int kRectangleTool = 2;
constexpr int kEllipseTool = 3;
constexpr int kPlainTool = 4;
constexpr int kRoundRectTool = 6;
constexpr int kStarTool = 10;
constexpr int kBitmapTool = 11;
constexpr int kTextTool = 17;
constexpr int kExportCropTool = 18;
constexpr int kTorroidTool = 30;
constexpr int kFrameTool = 31;
constexpr int kMouseCursorTool = 33;
constexpr int kSparkleTool = 34;
constexpr int kLensFlareTool = 35;
constexpr int kPushBackTool = 36;
constexpr int kRectPane = 1;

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
    bool keepsDefaults;
};
constexpr LensSettings kLensSettings[] = {
    {kSparkleTool, EFF_SPARKLE, 9, 45, 200, 1.5, u"Sparkle", false},
    {kLensFlareTool, EFF_LENSFLARE, 9, 45, 200, 2.0, u"Lens Flare", false},
    {kPushBackTool, EFF_XRAY, 1, 0, 0, 0.0, u"Back", true},
};

const LensSettings* LensOf(int mode)
{
    for (const LensSettings& lens : kLensSettings)
        if (lens.mode == mode)
            return &lens;
    return nullptr;
}

CRect Normalized(CRect rect)
{
    rect.NormalizeRect();
    return rect;
}

// A normalised rectangle made a square of its larger side from its top-left.
CRect SquaredFromTopLeft(CRect rect)
{
    rect.NormalizeRect();
    const int side = std::max(rect.Width(), rect.Height());
    rect.right = rect.left + side;
    rect.bottom = rect.top + side;
    return rect;
}

}  // namespace

void CVistrelView::ResetTool()
{
    if (dragging) {
        dragging = 0;
        if (m_hWnd && GetCapture() == this)
            ReleaseCapture();
    }
    toolMode = 0;
    toolStep = 0;
    UpdateToolCursor();
    if (selectedObjects.empty())
        SetCurrentObject(currentObject);
    else if (m_hWnd)
        Invalidate(TRUE);
}

CRect CVistrelView::ShiftSquare(const CRect& rect)
{
    // The larger signed difference: a drag up or left squares on the
    // shorter side, so the release (squared from the top-left) can differ.
    const int side = std::max(rect.right - rect.left, rect.bottom - rect.top);
    return CRect(rect.left, rect.top, rect.left + side, rect.top + side);
}

void CVistrelView::DrawShapeBand(const CRect& rect, int mode)
{
    if (!m_hWnd)
        return;
    const CRect r = Normalized(rect);
    BandDC band(*this);
    switch (mode) {
    case kRoundRectTool: {
        const int radius = std::max(r.Width(), r.Height()) * roundRectRadius / 1024;
        band.dc.RoundRect(r.left, r.top, r.right, r.bottom, radius, radius);
        break;
    }
    case kEllipseTool:
    case kSparkleTool:
    case kLensFlareTool:
    case kPushBackTool:
    case kTorroidTool:
        band.dc.Ellipse(&r);
        break;
    case kZoomTool:
    case kRectangleTool:
    case kFrameTool:
        DrawRubberRect(rect);
        break;
    default:
        // The star shows no outline while it is dragged; export crop moves the frame itself.
        break;
    }
}

void CVistrelView::DrawArrowBand(CPoint point)
{
    if (!m_hWnd || linePointCount < 1)
        return;
    BandDC band(*this);
    band.dc.MoveTo(linePoints[std::min(linePointCount, 3) - 1]);
    band.dc.LineTo(point);
}

// ---- rubber-rectangle tools ----------------------------------------------------------

void CVistrelView::RectToolPress(const MouseInput& in)
{
    if (toolMode == kExportCropTool)
        colorWheelShown = 0;
    BeginDrag();
    UpdateToolCursor();
    const CPoint p = SnapToolPoint(*this, toolMode, ToolEvent::Press, in.canvas);
    rubberRect.SetRect(p.x, p.y, p.x, p.y);
    ShowRectStatus(rubberRect);
}

void CVistrelView::RectToolMove(const MouseInput& in)
{
    if (!dragging)
        return;
    DrawShapeBand(rubberRect, toolMode);
    const CPoint p = SnapToolPoint(*this, toolMode, ToolEvent::Move, in.canvas);
    rubberRect.right = p.x;
    rubberRect.bottom = p.y;
    if (in.Shift())
        rubberRect = ShiftSquare(rubberRect);
    if (toolMode == kExportCropTool) {
        CRect frame = Normalized(rubberRect);
        if (in.Shift())
            frame = SquaredFromTopLeft(frame);
        if (CVistrelDoc* doc = GetDocument())
            doc->FixedFrame = frame;
        if (m_hWnd)
            Invalidate(FALSE);
    } else {
        DrawShapeBand(rubberRect, toolMode);
    }
    ShowRectStatus(Normalized(rubberRect));
}

void CVistrelView::RectToolRelease(const MouseInput& in)
{
    if (!dragging)
        return;
    EndDrag();
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    DrawShapeBand(rubberRect, toolMode);
    const CPoint p = SnapToolPoint(*this, toolMode, ToolEvent::Release, in.canvas);
    rubberRect.right = p.x;
    rubberRect.bottom = p.y;
    CRect rect = Normalized(rubberRect);
    if (in.Shift() && toolMode != kZoomTool)
        rect = SquaredFromTopLeft(rect);

    switch (toolMode) {
    case kRectangleTool:
        InsertRectangle(rect);
        break;
    case kRoundRectTool:
        InsertRoundRect(rect);
        break;
    case kStarTool:
        InsertStar(rect);
        break;
    case kEllipseTool:
        if (CDrawObject* object = doc->AddNewObject()) {
            ApplyShapeDefaults(object);
            object->MakeCircle(rect);
            CommitNewObject(object);
        }
        break;
    case kSparkleTool:
    case kLensFlareTool:
    case kPushBackTool:
        if (CDrawObject* object = doc->AddNewObject()) {
            const LensSettings& lens = *LensOf(toolMode);
            object->DropType = lens.dropType;
            object->DropOffset = lens.dropOffset;
            if (!lens.keepsDefaults) {
                object->DropAngle = lens.dropAngle;
                object->DropIntensity = lens.dropIntensity;
                object->DropWidthD = lens.magnification;
            }
            object->MakeCircle(rect);
            object->ObjectName = CString(lens.name);
            if (toolMode == kPushBackTool)
                RerenderPushBackIfLenses();
            CommitNewObject(object);
            if (m_hWnd && toolMode != kSparkleTool)
                Invalidate(FALSE);
        }
        break;
    case kExportCropTool:
        colorWheelShown = 1;
        UpdateToolCursor();
        if (rect.Width() >= 1 && rect.Height() >= 1)
            doc->FixedFrame = rect;
        else
            RemoveFixedFrame();
        DropBackBuffer();
        if (m_hWnd)
            Invalidate(FALSE);
        break;
    case kZoomTool:
        if (rect.Width() > 1 && rect.Height() > 1) {
            ZoomToRect(rect);
            if (!liquifyDlg)
                GetViewApplication().SetZoomComboText(GetZoomScale());
            UpdateToolCursor();
        }
        DropBackBuffer();
        if (m_hWnd)
            Invalidate(FALSE);
        break;
    default:
        break;
    }
    ResetTool();
}

void CVistrelView::OnCaptureChanged(CWnd* taker)
{
    // Another window (an opening menu) took the mouse while a second click was awaited.
    if (taker != this) CurrentTool().Cancel();
    ZoomView::OnCaptureChanged(taker);
}

// ---- single clicks ---------------------------------------------------------------------

void CVistrelView::SingleClickPress(const MouseInput& in)
{
    switch (toolMode) {
    case kTextTool:
        InsertText(in.canvas);
        ResetTool();
        break;
    case kBitmapTool:
        ResetTool();
        InsertImageFile(in.canvas, CString(), FALSE);
        break;
    case kMouseCursorTool:
        InsertLibraryArrow(in.canvas);
        ResetTool();
        break;
    case kPlainTool:
    default:
        ResetTool();
        break;
    }
}

// ---- arrow line --------------------------------------------------------------------------

void CVistrelView::ArrowLinePress(const MouseInput& in)
{
    const int n = linePointCount;
    if (n >= 3)
        return;
    const CPoint p = in.canvas;
    if (n > 0)
        DrawArrowBand(dragAnchor);
    dragAnchor = p;
    if (n == 0)
        linePoints[0] = p;
    else if (n == 1)
        linePoints[1] = p;
    else
        linePoints[2] = CPoint(p.x, linePoints[1].y);
    linePointCount = n + 1;
    if (linePointCount < 3)
        DrawArrowBand(p);
    BeginDrag();
    rubberRect.SetRect(p.x, p.y, p.x, p.y);
    ShowRectStatus(rubberRect);
}

void CVistrelView::ArrowLineMove(const MouseInput& in)
{
    if (!dragging || linePointCount < 1 || linePointCount >= 3)
        return;
    DrawArrowBand(dragAnchor);
    CPoint p = in.canvas;
    // After the bend the line runs level.
    if (linePointCount == 2)
        p.y = dragAnchor.y;
    DrawArrowBand(p);
    dragAnchor = p;
    rubberRect.right = p.x;
    rubberRect.bottom = p.y;
    ShowRectStatus(Normalized(rubberRect));
}

void CVistrelView::ArrowLineRelease(const MouseInput&)
{
    if (linePointCount < 3)
        return;
    InsertArrow();
    linePointCount = 0;
    EndDrag();
    UpdateToolCursor();
    ResetTool();
}

void CVistrelView::ArrowLineDoubleClick(const MouseInput&)
{
    if (linePointCount < 1)
        return;
    DrawArrowBand(dragAnchor);
    // Two points: the end falls on the bend, so the arrow is straight.
    if (linePointCount == 2)
        linePoints[2] = linePoints[1];
    InsertArrow();
    linePointCount = 0;
    GetDocumentShell().SetStatusPaneText(kRectPane, CString());
    EndDrag();
    UpdateToolCursor();
    ResetTool();
}
