// CVistrelView: the tools that change an existing object by its handles —
// the light editor, the gradient editor — and, inside the selector, the dials of lens objects and the
// handles of sparkle and lens-flare objects. The rotate and skew tools are RotateTool and SkewTool (view/tools/). The handle rectangles come from
// the editors' painting (VistrelViewEditors.cpp) or are laid out here.

#include "platform/framework/Constants.h"
#include "view/ToolModeTable.h"
#include "view/VistrelView.h"
#include "view/tools/EditorHandles.h"

#include "controls/Bubble.h"
#include "document/DocumentShell.h"
#include "document/VistrelDoc.h"
#include "platform/gdi/DC.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kObjectPane = 0;
constexpr int kLightTool = 27;
constexpr int kGradientTool = 28;
// The moved sparkle or flare waits for the selector's dead zone.
constexpr int kDeadZone = 5;
// Lights at or beyond this position do not exist.
constexpr int kNoLight = 5000;
constexpr int kLightTypeSpot = 2;

void ShowPane(int pane, const CString& text)
{
    GetDocumentShell().SetStatusPaneText(pane, text);
}

int Trunc(double v)
{
    return static_cast<int>(std::trunc(v));
}

}  // namespace

// ---- light editor ------------------------------------------------------------------------------

void CVistrelView::LightPress(const MouseInput& in)
{
    hitHandle = FirstHandleAt(handleRects, in.canvas, {1, 2, 3, 4, 5, 6});
    if (hitHandle) {
        BeginDrag();
        dragAnchor = in.canvas;
        return;
    }
    CVistrelDoc* doc = GetDocument();
    CDrawObject* hit = doc ? doc->HitTestObjects(in.canvas, FALSE, TRUE) : nullptr;
    if (!hit)
        return;
    if (hit->GetLightCount() == 0 && bubble)
        bubble->ShowNow(u"This object doesn't have Lights.");
    if (IsSelected(hit) && m_hWnd)
        Invalidate(FALSE);
    if (hit != currentObject) {
        SetCurrentObject(hit);
        SelectLight(lightIndex);
    }
}

void CVistrelView::LightMove(const MouseInput& in)
{
    CDrawObject* object = currentObject ? currentObject : GetSelectedAt(0);
    if (!dragging || !object || !hitHandle)
        return;
    const int n = lightIndex;
    const CPoint p = in.canvas;
    const CPoint d(p - dragAnchor);
    const CPoint position = object->GetLightPosition(n);
    const CPoint L = object->GetOuterRect().TopLeft() + position;
    const double r = std::sqrt(double(p.x - L.x) * (p.x - L.x) + double(p.y - L.y) * (p.y - L.y));
    const bool spot = Trunc(object->GetLightValue(n, u"TYPE")) == kLightTypeSpot;
    const double dist = object->GetLightValue(n, u"DIST");
    switch (hitHandle) {
    case 2:
        if (!spot) {
            object->AdjustLight(n, u"AZIM", kObjectAnglePi - std::atan2(double(p.y - L.y), double(p.x - L.x)));
            break;
        }
        [[fallthrough]];
    case 1:
        if (position.x < kNoLight)
            object->SetLightPosition(n, position.x + d.x, position.y + d.y);
        break;
    case 3:
        object->AdjustLight(n, u"DIST", L.x - p.x);
        break;
    case 4:
        if (spot) {
            const double theta = kObjectAnglePi - object->GetLightValue(n, u"AZIM");
            const double hx = L.x + std::cos(theta) * dist, hy = L.y + std::sin(theta) * dist;
            const double tx = std::trunc(p.x - hx), ty = std::trunc(p.y - hy);
            const double e = std::max(0.01, (std::sqrt(tx * tx + ty * ty) - 10) / 100);
            object->AdjustLight(n, u"ELEV", 1 / e);
        } else {
            object->AdjustLight(n, u"ELEV", r / 50.0);
        }
        break;
    case 5: {
        const double reach = (r - 10) != 0 ? r - 10 : 1;
        const double scale = dist / 1.8;
        object->AdjustLight(n, u"CONE", scale != 0 ? std::clamp(reach / scale, 0.0, 1.5) : 1.5);
        break;
    }
    case 6: {
        const double cone = object->GetLightValue(n, u"CONE");
        object->AdjustLight(n, u"FOCUS", std::clamp((r - 10) / ((dist / 1.8) * cone + 10), 0.0, 2.0));
        break;
    }
    default:
        break;
    }
    // Every selected object shares the edited lighting.
    for (CDrawObject* other : selectedObjects)
        if (other != object)
            other->Lights = object->Lights;
    dragAnchor = p;
    if (m_hWnd)
        Invalidate(FALSE);
}

void CVistrelView::LightRelease(const MouseInput&)
{
    if (!dragging)
        return;
    EndDrag();
    if (!hitHandle)
        return;
    if (CDrawObject* object = currentObject) {
        object->Render();
        InvalidateObject(object);
        SaveEditSnapshot();
    } else if (!selectedObjects.empty()) {
        for (CDrawObject* object : selectedObjects)
            object->Render();
        // One snapshot here too, so undo and redo keep the change.
        SaveEditSnapshot();
    }
    if (m_hWnd)
        Invalidate(FALSE);
}

// ---- gradient and transparency editor --------------------------------------------------------

void CVistrelView::GradientPress(const MouseInput& in)
{
    hitHandle = currentObject ? FirstHandleAt(handleRects, in.canvas, {16, 14, 15}) : 0;
    if (hitHandle) {
        BeginDrag();
        dragAnchor = in.canvas;
        return;
    }
    CVistrelDoc* doc = GetDocument();
    CDrawObject* hit = doc ? doc->HitTestObjects(in.canvas, FALSE, TRUE) : nullptr;
    if (hit != currentObject) {
        SetCurrentObject(hit);
        ResetTool();
    }
}

void CVistrelView::GradientMove(const MouseInput& in)
{
    CDrawObject* object = currentObject;
    if (!dragging || !object || hitHandle < 14 || hitHandle > 16)
        return;
    const CRect outer = object->GetOuterRect();
    const double W = outer.Width(), H = outer.Height();
    if (W < 1 || H < 1)
        return;
    const CPoint d(in.canvas - dragAnchor);
    auto moveEnd = [&](double& x, double& y) {
        x = std::trunc(W * x + d.x) / W;
        y = std::trunc(H * y + d.y) / H;
    };
    if (hitHandle == 14) {
        moveEnd(object->TranspStartX, object->TranspStartY);
    } else if (hitHandle == 15) {
        moveEnd(object->TranspEndX, object->TranspEndY);
    } else {
        const double sx = std::trunc(W * object->TranspStartX + outer.left);
        const double sy = std::trunc(H * object->TranspStartY + outer.top);
        const double ex = std::trunc(W * object->TranspEndX + outer.left);
        const double ey = std::trunc(H * object->TranspEndY + outer.top);
        const double span = std::hypot(ex - sx, ey - sy);
        if (span > 0)
            object->TranspMiddle = std::clamp(std::hypot(in.canvas.x - sx, in.canvas.y - sy) / span, 0.0, 1.0);
    }
    dragAnchor = in.canvas;
    CRect area = object->GetRedrawRect();
    area.InflateRect(12, 12);
    InvalidateCanvasRect(area);
}

void CVistrelView::GradientRelease(const MouseInput&)
{
    if (!dragging)
        return;
    EndDrag();
    if (CDrawObject* object = currentObject; object && hitHandle) {
        object->Render();
        InvalidateObject(object);
        SaveEditSnapshot();
    }
}

// ---- lens dials and flare handles in the selector -----------------------------------------------

double CVistrelView::AngleToValue(CPoint c, CPoint p, double most, int offset, int range)
{
    const int a = Trunc(std::atan2(double(p.y - c.y), double(p.x - c.x)) * 180.0 / kObjectAnglePi - 180.0);
    int v = -(a + offset);
    if (v < 0)
        v = 0;
    if (v > range && v < 360)
        v = (360 - v < v - range) ? 0 : range;
    v = (v + 360) % 360;
    return std::clamp(range ? (double(v) / range) * most : 0.0, 0.0, most);
}

double CVistrelView::DistanceToValue(CPoint c, CPoint p, double most, double xOffset, double xScale, double yOffset,
                                     double yScale)
{
    const double u = xScale != 0 ? ((c.x - p.x) - xOffset) / xScale * most : 0.0;
    const double w = yScale != 0 ? ((c.y - p.y) - yOffset) / yScale * most : 0.0;
    double value = 0.0;
    if (u != 0 && w != 0)
        value = std::sqrt(u * u + w * w);
    else
        value = u != 0 ? u : w;
    return std::clamp(value, 0.0, most);
}

bool CVistrelView::EffectHandleMove(const MouseInput& in)
{
    CDrawObject* object = currentObject;
    if (!object)
        return false;
    if (selectorPage == 1 && hitHandle >= 14 && hitHandle <= 16) {
        GradientMove(in);
        objectChanged = 1;
        return true;
    }
    const CRect outer = object->GetOuterRect();
    const int W = outer.Width(), H = outer.Height();
    const CPoint c(outer.left + W / 2, outer.top + H / 2);
    const CPoint p = in.canvas;
    const int kind = object->DropType;
    const bool lens = kind >= EFF_MAGNIF && kind <= EFF_DEFOCUS;
    const bool rays = kind == EFF_SPARKLE || kind == EFF_LENSFLARE;
    if (lens && hitHandle > 13) {
        dragState = 5;
        switch (hitHandle) {
        case 14:
            object->DropOffset = Trunc(AngleToValue(c, p, 90, 135, 90));
            break;
        case 15:
            object->DropWidthD = AngleToValue(c, p, kind <= EFF_MAGNIFREV ? 6.0 : 20.0, -45, 90);
            break;
        case 16:
            object->DropIntensity = Trunc(DistanceToValue(c, p, 255, 0, 0, 10.0, H / 2 - 30));
            break;
        case 17:
            object->DropAngle = Trunc(AngleToValue(c, p, 360, 0, 360));
            break;
        default:
            break;
        }
    } else if (rays && hitHandle == 0) {
        const CPoint candidate(p - dragAnchor);
        if (candidate == outer.TopLeft())
            return true;
        UpdateToolCursor();
        colorWheelSuppressed = 1;
        if (!objectChanged && std::abs(candidate.x - outer.left) < kDeadZone &&
            std::abs(candidate.y - outer.top) < kDeadZone)
            return true;
        InvalidateObject(object);
        object->MoveTo(candidate.x, candidate.y);
        dragState = 0;
        ShowObjectBoxStatus();
    } else if (rays && hitHandle == 8) {
        const int r = std::max(40, Trunc(std::hypot(double(p.x - c.x), double(p.y - c.y))));
        object->DropAngle = Trunc(360 - std::atan2(double(p.y - c.y), double(p.x - c.x)) * 180 / kObjectAnglePi);
        object->SetTargetRect(c.x - r, c.y - r, 2 * r, 2 * r);
        object->Box.Set(c.x - r, c.y - r, 2 * r, 2 * r, object->Box.Border);
        dragState = 1;
    } else if (rays && hitHandle >= 2 && hitHandle <= 4) {
        if (hitHandle == 2)
            object->DropOffset = Trunc(AngleToValue(c, p, 90, 90, 90));
        else if (hitHandle == 3)
            object->DropWidthD = DistanceToValue(c, p, 20.0, 0, 0, W * 0.25, W * 0.5);
        else
            object->DropIntensity = Trunc(DistanceToValue(c, p, 255, W * 0.25, W * 0.5, 0, 0));
        dragState = 5;
        if (kind == EFF_SPARKLE)
            object->Render(0, nullptr, 1);
    } else {
        return false;
    }
    objectChanged = 1;
    if (m_hWnd)
        Invalidate(FALSE);
    return true;
}
