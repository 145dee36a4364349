// Where the object sits: its rectangles, moving it to a point, an anchor or a
// pending target rectangle, and where its lights are.

#include "objects/DrawObject.h"
#include "objects/StageKernels.h"
#include "platform/windowing/Input.h"
#include "platform/windowing/MessageIds.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
// The view invalidates a little more than the outer box per render scale.
constexpr int kRedrawMargin = 3;
// Trim allowance of an open path: it does not follow the render scale.
constexpr int kOpenTrimAllowance = 4;
constexpr int kClosedTrimAllowance = 2;
// Sun shadows fall this much lower per render scale.
constexpr int kSunShadowDrop = 5;
constexpr int kFullBoundGrowth = 2;
// Position answered for a light that does not exist: far off any object.
constexpr int kNoLightPosition = 5000;
// Bounds of a drop rectangle: room to grow by any margin without overflow.
constexpr long long kFarCoordinate = 1 << 29;

// The object's box moved so that its outer top-left lands on (x, y).
void MoveOuterTopLeft(C2DBox& box, int x, int y)
{
    box.Offset(x - (box.Left - box.Border), y - (box.Top - box.Border));
}
} // namespace

CRect CDrawObject::GetOuterRect() const
{
    return CRect(Box.Left - Box.Border, Box.Top - Box.Border, Box.Right + Box.Border,
                 Box.Bottom + Box.Border);
}

CRect CDrawObject::GetBoxRect() const
{
    return CRect(Box.Left, Box.Top, Box.Right, Box.Bottom);
}

CRect CDrawObject::GetBox(BOOL asTargeted) const
{
    if (!asTargeted) return GetBoxRect();
    C2DBox box = Box;
    MoveOuterTopLeft(box, TargetRect[0], TargetRect[1]);
    box.Grow(TargetRect[2] - 2 * box.Border - box.Width, TargetRect[3] - 2 * box.Border - box.Height);
    return CRect(box.Left, box.Top, box.Right, box.Bottom);
}

CPoint CDrawObject::GetCenter() const
{
    const CRect outer = GetOuterRect();
    return CPoint(outer.left + GetOuterWidth() / 2, outer.top + GetOuterHeight() / 2);
}

CRect CDrawObject::GetRedrawRect() const
{
    CRect rect = GetOuterRect();
    rect.InflateRect(kRedrawMargin * RenderScale, kRedrawMargin * RenderScale);
    return rect;
}

CRect CDrawObject::GetTrimRect() const
{
    int allowance = kClosedTrimAllowance * RenderScale;
    if (IsBitmap()) {
        allowance = 0;
    } else if ((IsBezier() || IsPolynome()) && !IsClosedShape()) {
        allowance = kOpenTrimAllowance;
    }
    CRect rect = GetOuterRect();
    if (allowance >= 1) rect.DeflateRect(allowance, allowance);
    return rect;
}

void CDrawObject::GetFullBoundRect(CRect& rect) const
{
    if (DropType < 1) return;
    // A damaged record may hold any offset and margin: the sums are made
    // wide and kept far inside the integer range.
    const auto coordinate = [](long long v) { return int(std::clamp(v, -kFarCoordinate, kFarCoordinate)); };
    const long long s = RenderScale;
    int ox = 0, oy = 0;
    DropShift(DropAngle, DropOffset, RenderScale, ox, oy);
    const long long dy = oy + (DropType == EFF_SUNSHADOW ? kSunShadowDrop * s : 0);
    const long long m = DropImageMargin * s;
    const CRect outer = GetOuterRect();
    const CRect drop(coordinate(outer.left - m + ox), coordinate(outer.top - m + dy), coordinate(outer.right + m + ox),
                     coordinate(outer.bottom + m + dy));
    CRect united;
    united.UnionRect(&rect, &drop);
    united.InflateRect(kFullBoundGrowth * s, kFullBoundGrowth * s);
    rect = united;
}

CRect CDrawObject::GetFullBoundRectFrom(CRect rect) const
{
    GetFullBoundRect(rect);
    return rect;
}

void CDrawObject::MoveTo(int x, int y)
{
    const int dx = x - (Box.Left - Box.Border);
    const int dy = y - (Box.Top - Box.Border);
    Box.Offset(dx, dy);
    if (GetKeyState(VK_CONTROL) < 0) return;

    CDrawObject* normal = SubpicturesOff ? nullptr : SubpictureNormal.get();
    CDrawObject* state1 = (State1On && !SubpicturesOff) ? SubpictureState1.get() : nullptr;
    CDrawObject* state2 = State2On ? SubpictureState2.get() : nullptr;
    CDrawObject* hidden[2] = {nullptr, nullptr};
    switch (CurrentSubpicture) {
    case 0: hidden[0] = state1; hidden[1] = state2; break;
    case 1: hidden[0] = normal; hidden[1] = state2; break;
    case 2: hidden[0] = normal; hidden[1] = state1; break;
    default: break;
    }
    for (CDrawObject* copy : hidden) {
        if (copy) copy->Box.Offset(dx, dy);
    }
}

void CDrawObject::SetAnchor()
{
    AnchorX = Box.Left - Box.Border;
    AnchorY = Box.Top - Box.Border;
}

void CDrawObject::MoveToAnchor()
{
    // One value set is enough to move: the other then moves the object to -1.
    if (!HasAnchor()) return;
    MoveOuterTopLeft(Box, AnchorX, AnchorY);
}

void CDrawObject::SaveReshapeOrigin()
{
    ReshapeOriginX = Box.Left - Box.Border;
    ReshapeOriginY = Box.Top - Box.Border;
}

void CDrawObject::FollowAnchorAfterReshape()
{
    if (!HasAnchor()) return;
    AnchorX += Box.Left - Box.Border - ReshapeOriginX;
    AnchorY += Box.Top - Box.Border - ReshapeOriginY;
}

void CDrawObject::SetTargetRect(int x, int y, int width, int height)
{
    TargetRectPending = 1;
    TargetRect[0] = width < 0 ? x + width : x;
    TargetRect[1] = height < 0 ? y + height : y;
    TargetRect[2] = std::abs(width);
    TargetRect[3] = std::abs(height);
}

int CDrawObject::ApplyTargetRect()
{
    if (!TargetRectPending) return 0;
    TargetRectPending = 0;
    if (TargetRect[2] < 1 || TargetRect[3] < 1) return 0;
    MoveOuterTopLeft(Box, TargetRect[0], TargetRect[1]);
    SetSize(TargetRect[2], TargetRect[3]);
    return 1;
}

void CDrawObject::ClampPerspectiveCorners()
{
    for (float& value : PerspectiveCorners) {
        if (value < 0) value = 0;
        if (value > 1) value = 1;
    }
}

CPoint CDrawObject::GetLightPosition(int index) const
{
    const CSurfaceLightItem* light = Lights.GetItem(index);
    if (!light) return CPoint(kNoLightPosition, kNoLightPosition);
    return CPoint(static_cast<int>(GetOuterWidth() * light->x), static_cast<int>(GetOuterHeight() * light->y));
}

double CDrawObject::GetLightValue(int index, LPCTSTR name) const
{
    const CSurfaceLightItem* light = Lights.GetItem(index);
    if (!light || !name) return 0.0;
    CString key(name);
    key.MakeUpper();
    if (key == _T("DIST")) return GetOuterWidth() * light->distance;
    if (key == _T("AZIM")) return light->azimuth;
    if (key == _T("ELEV")) return light->elevation;
    if (key == _T("TYPE")) return light->type;
    if (key == _T("CONE")) return light->cone;
    if (key == _T("FOCUS")) return light->focus;
    return 0.0;
}
