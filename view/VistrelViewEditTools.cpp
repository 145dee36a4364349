// CVistrelView: inside the selector, the dials of lens objects, the handles
// of sparkle and lens-flare objects and, on the gradient page, the
// transparency gradient's handles. The handle rectangles come from the
// editors' painting (VistrelViewEditors.cpp). The tools that change an
// object by its handles are classes of their own (view/tools/).

#include "view/VistrelView.h"
#include "view/tools/GradientTool.h"

#include "objects/DrawObject.h"
#include "platform/framework/Constants.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The moved sparkle or flare waits for the selector's dead zone.
constexpr int kDeadZone = 5;

// Drops the fraction towards zero, so 127.5 becomes 127 and -0.5 becomes 0.
int Trunc(double v)
{
    return static_cast<int>(std::trunc(v));
}

}  // namespace

// ---- lens dials and flare handles in the selector -----------------------------------------------

double CVistrelView::AngleToValue(CPoint c, CPoint p, double most, int offset, int range)
{
    // atan2 less 180 lies between -360 and 0, and the negation below turns it into a positive
    // angle: 0 with the pointer left of the centre, 180 with it to the right. With offset 135,
    // range 90 and most 90, a pointer to the right gives 180 - 135 = 45, and the result is 45.
    const int a = Trunc(std::atan2(double(p.y - c.y), double(p.x - c.x)) * 180.0 / kObjectAnglePi - 180.0);
    int v = -(a + offset);
    if (v < 0)
        v = 0;
    // Past the end of the arc the value goes to the nearer end. Angles of 360 and more are left
    // for the wrap below: with offset -45, a pointer slightly above the left side can give 395,
    // which becomes 35 and joins up with the values around it.
    if (v > range && v < 360)
        v = (360 - v < v - range) ? 0 : range;
    v = (v + 360) % 360;
    return std::clamp(range ? (double(v) / range) * most : 0.0, 0.0, most);
}

// Measures how far the pointer is left of or above the centre, beyond an offset, as a share of the
// scale. A scale of 0 switches that axis off and also avoids a division by zero. With yOffset 10,
// yScale 70 and most 255, a pointer 45 above the centre gives 35 / 70 * 255 = 127.5.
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

// Returns true when the move was taken, even if nothing changed, and false when the pressed handle
// is not one of those handled here.
bool CVistrelView::EffectHandleMove(const MouseInput& in)
{
    CDrawObject* object = currentObject;
    if (!object)
        return false;
    // Tested first because the lens dials use the numbers 14 to 16 too; the selector page tells
    // the two sets apart.
    if (drag.selectorPage == 1 && drag.hitHandle >= 14 && drag.hitHandle <= 16) {
        GradientTool::DragHandle(*this, drag.hitHandle, in.canvas);
        drag.objectChanged = 1;
        return true;
    }
    const CRect outer = object->GetOuterRect();
    const int W = outer.Width(), H = outer.Height();
    const CPoint c(outer.left + W / 2, outer.top + H / 2);
    const CPoint p = in.canvas;
    const int kind = object->DropType;
    // Both this range test and the one for the width dial depend on the order of the EFF_
    // constants, so a new effect's place among them matters.
    const bool lens = kind >= EFF_MAGNIF && kind <= EFF_DEFOCUS;
    const bool rays = kind == EFF_SPARKLE || kind == EFF_LENSFLARE;
    if (lens && drag.hitHandle > 13) {
        drag.dragState = 5;
        switch (drag.hitHandle) {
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
    } else if (rays && drag.hitHandle == 0) {
        // dragAnchor is the pointer's offset from the box corner, so subtracting it gives the
        // corner's new position.
        const CPoint candidate(p - drag.dragAnchor);
        if (candidate == outer.TopLeft())
            return true;
        UpdateToolCursor();
        colorWheelSuppressed = 1;
        // Before the first change, a shift under 5 on both axes is ignored: (4, 4) does nothing,
        // (5, 0) moves. After that objectChanged is set and small moves count too.
        if (!drag.objectChanged && std::abs(candidate.x - outer.left) < kDeadZone &&
            std::abs(candidate.y - outer.top) < kDeadZone)
            return true;
        InvalidateObject(object);
        object->MoveTo(candidate.x, candidate.y);
        drag.dragState = 0;
        ShowObjectBoxStatus();
    } else if (rays && drag.hitHandle == 8) {
        // The pointer's distance becomes half the side of a square box around the same centre. A
        // pointer 30 right and 40 below gives 50 and a box of 100 by 100; nearer than 40, the box
        // stays at 80 by 80.
        const int r = std::max(40, Trunc(std::hypot(double(p.x - c.x), double(p.y - c.y))));
        object->DropAngle = Trunc(360 - std::atan2(double(p.y - c.y), double(p.x - c.x)) * 180 / kObjectAnglePi);
        object->SetTargetRect(c.x - r, c.y - r, 2 * r, 2 * r);
        object->Box.Set(c.x - r, c.y - r, 2 * r, 2 * r, object->Box.Border);
        drag.dragState = 1;
    } else if (rays && drag.hitHandle >= 2 && drag.hitHandle <= 4) {
        if (drag.hitHandle == 2)
            object->DropOffset = Trunc(AngleToValue(c, p, 90, 90, 90));
        else if (drag.hitHandle == 3)
            object->DropWidthD = DistanceToValue(c, p, 20.0, 0, 0, W * 0.25, W * 0.5);
        else
            object->DropIntensity = Trunc(DistanceToValue(c, p, 255, W * 0.25, W * 0.5, 0, 0));
        drag.dragState = 5;
        if (kind == EFF_SPARKLE)
            object->Render(0, nullptr, 1);
    } else {
        return false;
    }
    drag.objectChanged = 1;
    if (m_hWnd)
        Invalidate(FALSE);
    return true;
}
