// The texture size and rotation tool (mode 13). Four handles
// drawn around the current object's texture origin move the origin, set the
// main size and angle, the X-Y size and angle and the perspective; with the
// layer option the object's bitmap layer follows the same drag.

#include "view/tools/TextureTool.h"

#include "document/DocumentServices.h"
#include "platform/framework/Constants.h"
#include "view/VistrelView.h"

#include "controls/Bubble.h"
#include "document/DocumentShellServices.h"
#include "objects/DrawObject.h"
#include "platform/gdi/DC.h"
#include "platform/windowing/Input.h"

#include <cmath>

namespace {

constexpr int kObjectPane = 0;
constexpr int kHandleSize = 8;
// An old size of 0 scales its Y partner from this instead.
constexpr double kLeastOldSize = 0.01;

const char16_t* const kHandleTips[4] = {u"Move Origin", u"Main Size/Angle", u"X-Y Adjust", u"Perspective"};

int Trunc(double v) { return static_cast<int>(std::trunc(v)); }

CRect SquareAround(CPoint p)
{
    return CRect(p.x - kHandleSize / 2, p.y - kHandleSize / 2, p.x + kHandleSize / 2, p.y + kHandleSize / 2);
}

// The four handle points: origin, main size/angle, X-Y, perspective.
void TextureHandlePoints(const CDrawObject& o, CPoint points[4])
{
    const CPoint centre = o.GetRedrawRect().CenterPoint();
    const CPoint origin(centre.x + o.TextureShiftX, centre.y + o.TextureShiftY);
    // Sizes in hundredths and angles in degrees, whole numbers as drawn.
    const int s1 = Trunc(o.TextureScaleX * 100), a1 = Trunc(o.TextureAngleX);
    const int s2 = Trunc(o.TextureScaleY * 100), a2 = Trunc(o.TextureAngleY);
    const int s3 = Trunc(o.TextureDepth * 100), a3 = Trunc(o.TextureDepthAngle - 90);
    const auto rad = [](int degrees) { return degrees * kObjectAnglePi / 180.0; };
    points[0] = origin;
    points[1] = CPoint(Trunc(origin.x + s1 * std::sin(rad(a1))), Trunc(origin.y + s1 * std::cos(rad(a1))));
    points[2] = CPoint(Trunc(origin.x + s2 * std::cos(rad(a2))), Trunc(origin.y + s2 * std::sin(rad(a2))));
    points[3] = CPoint(Trunc(origin.x + s3 * std::cos(rad(a3))), Trunc(origin.y + s3 * std::sin(rad(a3))));
}

// The bitmap layer's offset in canvas units.
CPoint LayerOffset(const CDrawObject& o)
{
    const CRect outer = o.GetOuterRect();
    return CPoint(Trunc(o.BitmapOffsetX * outer.Width()), Trunc(o.BitmapOffsetY * outer.Height()));
}

// Degrees of v for handle 2 (y over x) or handles 3 and 4 (x over y), and its length.
double HandleAngle(CPoint v, bool swapped)
{
    const double r = swapped ? std::atan2(double(v.x), double(v.y)) : std::atan2(double(v.y), double(v.x));
    return 90.0 - r * 180.0 / kObjectAnglePi;
}

int HandleDistance(CPoint v) { return Trunc(std::sqrt(double(v.x) * v.x + double(v.y) * v.y)); }

// A new size that takes its Y partner along in proportion.
void ScaleWithPartner(double& size, double& partner, double newSize)
{
    const double old = size == 0 ? kLeastOldSize : size;
    partner *= newSize / old;
    size = newSize;
}

void ShowPane(const CString& text) { GetDocumentServices().shell->SetStatusPaneText(kObjectPane, text); }

}  // namespace

void TextureTool::DrawOverlay(CDC* dc, CDrawObject* object)
{
    if (!dc || !object) return;
    for (int entry = 1; entry <= 4; ++entry) drag.handleRects[entry].SetRectEmpty();
    CPoint p[4];
    TextureHandlePoints(*object, p);
    const int saved = dc->SaveDC();
    CPen black, red;
    black.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    red.CreatePen(PS_SOLID, 2, RGB(255, 0, 0));
    dc->SetROP2(R2_NOTXORPEN);
    dc->SelectObject(&black);
    dc->SelectStockObject(NULL_BRUSH);
    const CRect redraw = object->GetRedrawRect();
    dc->Rectangle(&redraw);
    for (int k = 0; k < 4; ++k) drag.handleRects[k + 1] = SquareAround(p[k]);
    dc->MoveTo(p[2]);
    dc->LineTo(p[0]);
    dc->LineTo(p[1]);
    dc->MoveTo(p[0]);
    dc->LineTo(p[3]);
    dc->Rectangle(&drag.handleRects[1]);
    dc->Rectangle(&drag.handleRects[3]);
    dc->Ellipse(&drag.handleRects[4]);
    CRect inner = drag.handleRects[4];
    inner.DeflateRect(1, 1);
    dc->Ellipse(&inner);
    dc->SelectObject(&red);
    dc->Rectangle(&drag.handleRects[2]);
    dc->RestoreDC(saved);
    for (int k = 1; k <= 4; ++k) view.AddToCurrentBounds(drag.handleRects[k]);
}

int TextureTool::HandleAt(CPoint p) const
{
    // The last handle that holds the point wins, as the last one drawn is on top.
    for (int handle = 4; handle >= 1; --handle)
        if (drag.handleRects[handle].PtInRect(p)) return handle;
    return 0;
}

void TextureTool::Press(const ToolInput& in)
{
    dragHandle = 0;
    if (!view.CurrentObject()) {
        view.SetCurrentObject(ObjectAt(in.canvas));
        if (view.m_hWnd) view.Invalidate(FALSE);
        return;
    }
    dragHandle = HandleAt(in.canvas);
    // The tool captures even without a handle, so that the release comes back here.
    view.BeginDrag();
    anchor = in.canvas;
}

void TextureTool::Move(const ToolInput& in)
{
    CDrawObject* object = view.CurrentObject();
    if (!drag.dragging) {
        const int handle = object ? HandleAt(in.canvas) : 0;
        if (handle != hoverHandle) {
            hoverHandle = handle;
            if (handle && view.Bubble()) view.Bubble()->ShowDelayed(kHandleTips[handle - 1]);
        }
        return;
    }
    // Only a move with the button held is a step of the drag: the modifiers
    // it carries choose what the step changes.
    if (!object || !dragHandle || !(in.flags & MK_LBUTTON)) return;
    const bool shift = in.Shift(), control = in.Control();
    const bool alt = GetKeyState(VK_MENU) < 0;
    const bool layer = alt || object->GetGradientTextureKind() == 0 || object->IsPackage();
    CDrawObject& o = *object;
    const CPoint centre = o.GetRedrawRect().CenterPoint();
    const CPoint v(in.canvas - CPoint(centre.x + o.TextureShiftX, centre.y + o.TextureShiftY));
    const CPoint layerOffset = LayerOffset(o);
    const CPoint lv(in.canvas - (centre + layerOffset));
    CString text;
    switch (dragHandle) {
    case 1: {
        const CPoint d(in.canvas - anchor);
        if (!shift) {
            o.TextureShiftX += d.x;
            o.TextureShiftY += d.y;
            if (layer) o.PanBitmap(d.x, d.y);
        }
        const CPoint moved = LayerOffset(o);
        text.Format(u"Offset: (%d,%d), Bitmap Layer: (%d,%d) ", o.TextureShiftX, o.TextureShiftY, moved.x, moved.y);
        break;
    }
    case 2: {
        const double a = HandleAngle(v, false);
        if (!control) {
            o.TextureAngleY += o.TextureAngleX - a;
            o.TextureAngleX = a;
        }
        if (!shift) ScaleWithPartner(o.TextureScaleX, o.TextureScaleY, HandleDistance(v) / 100.0);
        if (layer) {
            const int la = Trunc(HandleAngle(lv, false));
            if (!control) {
                o.BitmapRotY += o.BitmapRotX - la;
                o.BitmapRotX = la;
            }
            if (!shift) ScaleWithPartner(o.BitmapWidthScale, o.BitmapHeightScale, HandleDistance(lv) / 100.0);
        }
        text.Format(u"Angle: %.3lG, Size mg %.3lG, Bitmap Layer mg %.3lG", o.TextureAngleX, o.TextureScaleX,
                    o.BitmapWidthScale);
        break;
    }
    case 3: {
        if (!control) o.TextureAngleY = HandleAngle(v, true);
        if (!shift) o.TextureScaleY = HandleDistance(v) / 100.0;
        if (layer) {
            if (!control) o.BitmapRotY = Trunc(HandleAngle(lv, true));
            if (!shift) o.BitmapHeightScale = HandleDistance(lv) / 100.0;
        }
        text.Format(u"Angle Y: %.3lG, Size mg %.3lG, Bitmap Layer A; %d, mg %.3lG", o.TextureAngleY, o.TextureScaleY,
                    o.BitmapRotY, o.BitmapHeightScale);
        break;
    }
    case 4: {
        o.TextureDepthAngle = Trunc(HandleAngle(v, true) + 90);
        o.TextureDepth = HandleDistance(v) / 100.0;
        if (layer) {
            o.BitmapRotZ = Trunc(HandleAngle(lv, true) + 90);
            o.BitmapDepth = HandleDistance(lv) / 100.0;
        }
        text.Format(u"Perspective Angle : %.3lG, Dist  %.3lG, Bitmap Layer A:%d, D:%.3lG)", o.TextureDepthAngle,
                    o.TextureDepth, o.BitmapRotZ, o.BitmapDepth);
        break;
    }
    default: break;
    }
    if (o.HasBitmap() && o.GetGradientTextureKind() != 0 && !layer) text += u" (ALT to move also Bitmap Layer)";
    ShowPane(text);
    CRect area = o.GetRedrawRect() | view.CurrentBounds();
    area.InflateRect(kHandleSize, kHandleSize);
    view.InvalidateCanvasRect(area);
    anchor = in.canvas;
}

void TextureTool::Release(const ToolInput&)
{
    if (!drag.dragging) return;
    view.EndDrag();
    CDrawObject* object = view.CurrentObject();
    if (!object) return;
    object->Render();
    view.SaveEditSnapshot();
    CRect area = object->GetRedrawRect() | view.CurrentBounds();
    area.InflateRect(kHandleSize, kHandleSize);
    view.InvalidateCanvasRect(area);
}
