// The squeeze and crop editors: one press, move and release for the edges,
// the squeeze's centre and slider handles beside them.

#include "view/tools/RectHandleEditor.h"

#include "objects/DrawObject.h"
#include "platform/gdi/DC.h"
#include "view/VistrelView.h"
#include "view/tools/EditorHandles.h"

#include <algorithm>
#include <cmath>

namespace {

// The squeeze slider: 100 units for the amounts 0 to 0.5, 20 below the object.
constexpr int kSliderWidth = 100;
constexpr int kSliderGap = 20;
// The amount stops short of both slider ends, which keeps the knob between about 4 and 96 of the
// 100 units.
constexpr double kSqueezeLeast = 0.02;
constexpr double kSqueezeMost = 0.48;
// A crop or squeeze preview renders live only while a render stays this fast.
constexpr double kLiveRenderMs = 16.0;
constexpr COLORREF kCropLines = 0xFF0000;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr int kCropHandleSide = 8;
// The hover code of a move, whose cursor the crop shows while it drags.
constexpr int kMoveZone = 9;

int Trunc(double v) { return static_cast<int>(std::trunc(v)); }

// Judged by the object's last render time: at 12 ms a move renders, at 40 ms the picture waits for
// the release.
bool LiveRenders(const CDrawObject& object) { return object.LastRenderTime <= kLiveRenderMs; }

void Clamp01(double* values, int count)
{
    // A value that is not finite becomes 0 first, since std::clamp would hand a NaN back
    // unchanged.
    for (int k = 0; k < count; ++k) values[k] = std::clamp(std::isfinite(values[k]) ? values[k] : 0.0, 0.0, 1.0);
}

// Left before right and top before bottom in a left, top, right, bottom quad.
void Order(double* quad)
{
    if (quad[0] > quad[2]) std::swap(quad[0], quad[2]);
    if (quad[1] > quad[3]) std::swap(quad[1], quad[3]);
}

// A span that keeps its size with its middle at f, moved back inside 0 to 1.
void CentreSpan(double& low, double& high, double f)
{
    // A span of 0.2 to 0.6 centred at 0.9 would be 0.7 to 1.1; it slides back to 0.6 to 1 and
    // keeps its size of 0.4. Both ends fit only if the size is at most 1.
    const double size = high - low;
    low = f - size / 2;
    high = low + size;
    if (low < 0) {
        low = 0;
        high = size;
    }
    if (high > 1) {
        high = 1;
        low = 1 - size;
    }
}

}  // namespace

// ---- the edges ---------------------------------------------------------------------------------

void RectHandleEditor::Press(const ToolInput& in)
{
    CDrawObject* object = view.CurrentObject();
    if (!object) return;
    // Has to come before HandleAt, which tests the point against the rectangles in
    // drag.handleRects.
    LayOutHandles(*object);
    handle = HandleAt(in.canvas);
    if (!handle) return;
    view.BeginDrag();
    PressOther(*object, handle, in.canvas);
}

void RectHandleEditor::Move(const ToolInput& in)
{
    CDrawObject* object = view.CurrentObject();
    if (!drag.dragging || !object || !handle) return;
    const CRect outer = object->GetOuterRect();
    if (outer.Width() < 1 || outer.Height() < 1) return;
    // A pointer outside the box gives fractions below 0 or above 1: with a left of 100 and a width
    // of 200, x 340 gives 1.2. Clamp01 below turns that into 1, so the edge stops at the box.
    const double fx = double(in.canvas.x - outer.left) / outer.Width();
    const double fy = double(in.canvas.y - outer.top) / outer.Height();
    // Points into the object itself, at SliceRect or BitmapCrop, so the writes below change it
    // directly.
    double* quad = Quad(*object);
    // Handles 1 to 4 move the left, top, right and bottom edges.
    if (handle <= 4)
        quad[handle - 1] = (handle % 2) ? fx : fy;
    else
        MoveOther(*object, handle, fx, fy, in.canvas);
    // The squeeze sorts its edges here on each move; the crop leaves them as they are until the
    // release.
    Settle(quad);
    Clamp01(quad, 4);
    // For a slow object only the edge values change here, and the release does the render.
    if (LiveRenders(*object)) object->Render(0, nullptr, 1);
    view.InvalidateCanvasRect(MoveArea(*object, outer));
}

void RectHandleEditor::Release(const ToolInput&)
{
    if (!drag.dragging) return;
    view.EndDrag();
    // Comes before the checks below, so that the crop updates its cursor even when there is no
    // object left to finish.
    DragEnded();
    CDrawObject* object = view.CurrentObject();
    if (!object || !handle) return;
    double* quad = Quad(*object);
    Clamp01(quad, 4);
    // Crop edges can arrive crossed: a left of 0.8 and a right of 0.3 are swapped to 0.3 and 0.8
    // before the render reads them.
    Order(quad);
    object->Render();
    view.InvalidateObject(object);
    view.SaveEditSnapshot();
    Edited();
}

// ---- squeeze -----------------------------------------------------------------------------------

double SqueezeEditor::AmountAt(int x, int sliderLeft)
{
    // The middle of the slider, 50 units along, gives 0.25; its ends would give 0 and 0.5 but are
    // held at 0.02 and 0.48.
    return std::clamp((static_cast<double>(x - sliderLeft) / kSliderWidth) * 0.5, kSqueezeLeast, kSqueezeMost);
}

double* SqueezeEditor::Quad(CDrawObject& object) const { return object.SliceRect; }

// The order settles overlaps: in a small rectangle the edge handles can cover the centre, which is
// tested last.
int SqueezeEditor::HandleAt(CPoint p) const { return FirstHandleAt(drag.handleRects, p, {1, 2, 3, 4, 6, 5}); }

void SqueezeEditor::DrawOverlay(CDC* dc, CDrawObject* object)
{
    // Emptied before the null check, so that without an object no handle of an earlier layout can
    // still be hit.
    for (int entry = 1; entry <= 6; ++entry) drag.handleRects[entry].SetRectEmpty();
    if (!object) return;
    const CRect outer = object->GetOuterRect();
    const double W = outer.Width(), H = outer.Height();
    const double* s = object->SliceRect;
    const int l = Trunc(outer.left + W * s[0]), t = Trunc(outer.top + H * s[1]);
    const int r = Trunc(outer.left + W * s[2]), b = Trunc(outer.top + H * s[3]);
    CRect* handles = drag.handleRects;
    handles[1] = HandleBox(l, (t + b) / 2);
    handles[2] = HandleBox((l + r) / 2, t);
    handles[3] = HandleBox(r, (t + b) / 2);
    handles[4] = HandleBox((l + r) / 2, b);
    handles[5] = HandleBox((l + r) / 2, (t + b) / 2);
    // Kept for PressOther and MoveOther, which measure the pointer from it.
    sliderLeft = outer.left;
    const int sliderY = outer.bottom + kSliderGap;
    // The inverse of AmountAt: an amount of 0.25 puts the knob 50 units from the left end.
    const int knob = sliderLeft + Trunc(object->SliceScale * 2 * kSliderWidth);
    handles[6] = HandleBox(knob, sliderY);
    // The rectangles are complete by now, so a call with a null dc serves to lay out the handles
    // without drawing.
    if (!dc) return;
    const int saved = dc->SaveDC();
    CPen pen;
    pen.CreatePen(PS_DOT, 1, COLORREF(0x000000));
    dc->SelectObject(&pen);
    dc->SelectStockObject(NULL_BRUSH);
    dc->Rectangle(l, t, r, b);
    dc->MoveTo(sliderLeft, sliderY);
    dc->LineTo(sliderLeft + kSliderWidth, sliderY);
    for (int entry = 1; entry <= 6; ++entry) dc->Rectangle(&handles[entry]);
    dc->RestoreDC(saved);
    // The knob lies below the object's box, so the current bounds are widened to take it in.
    view.AddToCurrentBounds(handles[6]);
}

void SqueezeEditor::PressOther(CDrawObject& object, int handle, CPoint p)
{
    // A press on the knob sets the amount at once, without waiting for a move; the centre changes
    // only in MoveOther.
    if (handle == 6) object.SliceScale = AmountAt(p.x, sliderLeft);
}

void SqueezeEditor::MoveOther(CDrawObject& object, int handle, double fx, double fy, CPoint p)
{
    if (handle == 6) {
        object.SliceScale = AmountAt(p.x, sliderLeft);
        return;
    }
    // The centre: the rectangle keeps its size with its centre under the
    // pointer, inside the box.
    double* s = object.SliceRect;
    CentreSpan(s[0], s[2], fx);
    CentreSpan(s[1], s[3], fy);
}

void SqueezeEditor::Settle(double* quad) { Order(quad); }

CRect SqueezeEditor::MoveArea(CDrawObject& object, const CRect& outer) const
{
    CRect area;
    object.GetFullBoundRect(area);
    area |= object.GetRedrawRect();
    // Extends the area down past the slider, which hangs kSliderGap below the box.
    area.bottom = std::max<LONG>(area.bottom, outer.bottom + kSliderGap + 2 * kEditorHandleHalf);
    area.InflateRect(kEditorHandleHalf + 1, kEditorHandleHalf + 1);
    return area;
}

void SqueezeEditor::Edited()
{
    // The squeeze is an animated property of lane 5.
    view.RecordKeyframes(5, 0);
}

// ---- crop --------------------------------------------------------------------------------------

double* CropEditor::Quad(CDrawObject& object) const { return object.BitmapCrop; }

int CropEditor::HandleAt(CPoint p) const { return FirstHandleAt(drag.handleRects, p, {1, 2, 3, 4}); }

void CropEditor::Settle(double*)
{
    // An edge may pass the opposite one; the release mends the order.
    drag.hoverZone = kMoveZone;
}

CRect CropEditor::MoveArea(CDrawObject& object, const CRect&) const
{
    CRect area = object.GetRedrawRect();
    // The crop lines run 4 units past the box, hence the extra 4 beside the handle's half.
    area.InflateRect(kEditorHandleHalf + 4, kEditorHandleHalf + 4);
    return area;
}

// Settle set the hover zone to the move cursor during the drag, so the cursor is brought up to
// date at its end.
void CropEditor::DragEnded() { view.UpdateToolCursor(); }

void CropEditor::DrawOverlay(CDC* dc, CDrawObject* object)
{
    if (!object) return;
    for (int entry = 1; entry <= 6; ++entry) drag.handleRects[entry].SetRectEmpty();
    const CRect outer = object->GetOuterRect();
    const int L = outer.left, T = outer.top, W = outer.Width(), H = outer.Height();
    const int x1 = static_cast<int>(L + W * object->BitmapCrop[0]);
    const int y1 = static_cast<int>(T + H * object->BitmapCrop[1]);
    const int x2 = static_cast<int>(L + W * object->BitmapCrop[2]);
    const int y2 = static_cast<int>(T + H * object->BitmapCrop[3]);
    const int mx = x1 + (x2 - x1) / 2, my = y1 + (y2 - y1) / 2;
    const CPoint centres[4] = {{x1, my}, {mx, y1}, {x2, my}, {mx, y2}};
    const int half = kCropHandleSide / 2;
    // The centres stand in the order left, top, right, bottom and fill entries 1 to 4, the numbers
    // from which Move gets the quad index.
    for (int k = 0; k < 4; ++k)
        drag.handleRects[k + 1] = CRect(centres[k].x - half, centres[k].y - half, centres[k].x - half + kCropHandleSide,
                                        centres[k].y - half + kCropHandleSide);
    if (!dc) return;
    view.ClearPendingRedraw();
    const int saved = dc->SaveDC();
    CPen lines;
    lines.CreatePen(PS_SOLID, 1, kCropLines);
    dc->SelectObject(&lines);
    dc->SelectStockObject(NULL_BRUSH);
    for (const int x : {x1, x2}) {
        dc->MoveTo(x, T - 4);
        dc->LineTo(x, T + H + 4);
    }
    for (const int y : {y1, y2}) {
        dc->MoveTo(L - 4, y);
        dc->LineTo(L + W + 4, y);
    }
    CPen white;
    white.CreatePen(PS_SOLID, 1, kWhite);
    dc->SelectObject(&white);
    dc->SelectStockObject(BLACK_BRUSH);
    view.AddToCurrentBounds(object->GetRedrawRect());
    for (int entry = 1; entry <= 4; ++entry) {
        dc->Rectangle(&drag.handleRects[entry]);
        view.AddToCurrentBounds(drag.handleRects[entry]);
    }
    // Puts the earlier pen and brush back before the two CPen objects go out of scope, as GDI does
    // not delete a pen that is still selected.
    dc->RestoreDC(saved);
}
