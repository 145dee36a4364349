/*
 * Edits one light of an object through six handles, whose meaning partly depends on whether the
 * light is a spot. Press grabs a handle or makes the object under the pointer current; Move turns
 * the pointer position into a light value and copies the lighting to the other selected objects.
 * Rendering and the snapshot wait for Release.
 */
#include "view/tools/LightTool.h"

#include "controls/Bubble.h"
#include "objects/DrawObject.h"
#include "platform/framework/Constants.h"
#include "view/VistrelView.h"
#include "view/tools/EditorHandles.h"

#include <algorithm>
#include <cmath>

namespace {

// Lights at or beyond this position do not exist.
constexpr int kNoLight = 5000;
constexpr int kLightTypeSpot = 2;

}  // namespace

void LightTool::Press(const ToolInput& in)
{
    handle = FirstHandleAt(drag.handleRects, in.canvas, {1, 2, 3, 4, 5, 6});
    if (BeginHandleDrag(handle, in.canvas)) return;
    CDrawObject* hit = ObjectAt(in.canvas);
    if (!hit) return;
    if (hit->GetLightCount() == 0 && view.Bubble()) view.Bubble()->ShowNow(u"This object doesn't have Lights.");
    if (view.IsSelected(hit) && view.m_hWnd) view.Invalidate(FALSE);
    if (hit != view.CurrentObject()) {
        view.SetCurrentObject(hit);
        view.SelectLight(drag.lightIndex);
    }
}

void LightTool::Move(const ToolInput& in)
{
    // With no current object the first selected one is edited, and the others receive its lights.
    CDrawObject* object = view.CurrentObject() ? view.CurrentObject() : view.GetSelectedAt(0);
    if (!drag.dragging || !object || !handle) return;
    const int n = drag.lightIndex;
    const CPoint p = in.canvas;
    const CPoint d(p - drag.dragAnchor);
    const CPoint position = object->GetLightPosition(n);
    const CPoint L = object->GetOuterRect().TopLeft() + position;
    const double r = std::sqrt(double(p.x - L.x) * (p.x - L.x) + double(p.y - L.y) * (p.y - L.y));
    const bool spot = static_cast<int>(std::trunc(object->GetLightValue(n, u"TYPE"))) == kLightTypeSpot;
    const double dist = object->GetLightValue(n, u"DIST");
    switch (handle) {
    case 2:
        if (!spot) {
            // The angle is measured from the light to the pointer: a pointer directly to the right
            // gives kObjectAnglePi, one directly below gives that less a quarter turn.
            object->AdjustLight(n, u"AZIM", kObjectAnglePi - std::atan2(double(p.y - L.y), double(p.x - L.x)));
            break;
        }
        // A spot's second handle moves the light just as the first does.
        [[fallthrough]];
    case 1:
        if (position.x < kNoLight) object->SetLightPosition(n, position.x + d.x, position.y + d.y);
        break;
    // Only the horizontal offset counts: a pointer 40 to the left of the light gives 40.
    case 3: object->AdjustLight(n, u"DIST", L.x - p.x); break;
    case 4:
        if (spot) {
            // Undoes the subtraction made for AZIM, so (hx, hy) lies DIST away from the light in
            // its stored direction.
            const double theta = kObjectAnglePi - object->GetLightValue(n, u"AZIM");
            const double hx = L.x + std::cos(theta) * dist, hy = L.y + std::sin(theta) * dist;
            const double tx = std::trunc(p.x - hx), ty = std::trunc(p.y - hy);
            // A pointer 60 from that point gives (60 - 10) / 100 = 0.5 and so ELEV 2. The floor of
            // 0.01 prevents a division by zero and limits ELEV to 100.
            const double e = std::max(0.01, (std::sqrt(tx * tx + ty * ty) - 10) / 100);
            object->AdjustLight(n, u"ELEV", 1 / e);
        } else {
            object->AdjustLight(n, u"ELEV", r / 50.0);
        }
        break;
    case 5: {
        // With DIST 180 the scale is 100, so a pointer 60 from the light gives a reach of 50 and
        // CONE 0.5. A DIST of zero takes the upper limit, 1.5.
        const double reach = (r - 10) != 0 ? r - 10 : 1;
        const double scale = dist / 1.8;
        object->AdjustLight(n, u"CONE", scale != 0 ? std::clamp(reach / scale, 0.0, 1.5) : 1.5);
        break;
    }
    case 6: {
        const double cone = object->GetLightValue(n, u"CONE");
        // Measured against the cone's own reach: DIST 180 and CONE 0.5 give 100 * 0.5 + 10 = 60,
        // so a pointer 70 away sets FOCUS to 1.
        object->AdjustLight(n, u"FOCUS", std::clamp((r - 10) / ((dist / 1.8) * cone + 10), 0.0, 2.0));
        break;
    }
    default: break;
    }
    // Every selected object shares the edited lighting.
    for (CDrawObject* other : view.SelectedObjects())
        if (other != object) other->Lights = object->Lights;
    drag.dragAnchor = p;
    if (view.m_hWnd) view.Invalidate(FALSE);
}

void LightTool::Release(const ToolInput&)
{
    if (!drag.dragging) return;
    view.EndDrag();
    // A drag without a handle has changed no light, so nothing is rendered and no undo step is
    // saved.
    if (!handle) return;
    if (CDrawObject* object = view.CurrentObject()) {
        object->Render();
        view.InvalidateObject(object);
        view.SaveEditSnapshot();
    } else if (!view.SelectedObjects().empty()) {
        for (CDrawObject* object : view.SelectedObjects()) object->Render();
        // One snapshot here too, so undo and redo keep the change.
        view.SaveEditSnapshot();
    }
    if (view.m_hWnd) view.Invalidate(FALSE);
}
