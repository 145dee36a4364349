#pragma once
// Where an object's drop-effect image lies relative to the object, as every
// composition of the drawing places it.

#include "objects/DrawObject.h"
#include "platform/framework/Rect.h"

#include <cmath>

inline bool IsBorderLens(int dropType) { return dropType == EFF_BORDERLENS || dropType == EFF_BORDERLENSREV; }

// True when the object's drop image is drawn; shift receives its offset
// (x right, y down) before the margin. A border lens with its lens shadow
// drops by 5 at 45 degrees; scaled multiplies the offset by the render scale.
inline bool GetDropShift(const CDrawObject& object, bool scaled, CPoint* shift)
{
    constexpr int kLensShadowOffset = 5;
    constexpr int kLensShadowAngle = 45;
    constexpr int kSunShadowDrop = 5;
    const int kind = object.DropType;
    const bool forced = IsBorderLens(kind) && object.LensShadow > 0;
    if (!forced && !(kind >= EFF_NORMALDROP && kind <= EFF_DROPGRAD && kind != EFF_CUTOUT)) return false;
    const double a = (forced ? kLensShadowAngle : object.DropAngle) * 3.1415926535 / 180.0;
    const double s = double(scaled ? object.RenderScale : 1) * (forced ? kLensShadowOffset : object.DropOffset);
    int dx = static_cast<int>(std::cos(a) * s), dy = static_cast<int>(std::sin(a) * s);
    if (kind == EFF_INSETCUTOUT) dx = dy = 0;
    if (kind == EFF_SUNSHADOW) dy += kSunShadowDrop;
    *shift = CPoint(dx, dy);
    return true;
}
