// The caches of the canvas-wide layers: the lens flare, rebuilt only when the
// object or the canvas changed because it covers the whole canvas, and the
// X-ray layer, which the document rebuilds from the objects below.

#include "objects/CurveMath.h"
#include "objects/DrawObject.h"
#include "objects/LensFlareLayer.h"

#include <cmath>

namespace {
bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
} // namespace

int CDrawObject::RenderLensFlare(int canvasWidth, int canvasHeight)
{
    if (DropType != EFF_LENSFLARE) return 0;
    if (FlareSkipOnce && !FlareDirty) {
        FlareSkipOnce = 0;
        return 0;
    }
    FlareSkipOnce = 0;
    const CRect outer = GetOuterRect();
    const bool outOfDate = Bitmap.IsEmpty() || Bitmap.GetWidth() != canvasWidth ||
                           Bitmap.GetHeight() != canvasHeight || !SameRect(FlareRect, outer);
    if (!outOfDate && !FlareDirty) return 0;
    if (canvasWidth < 1 || canvasHeight < 1) return 0;

    FlareRect = outer;
    const int halfWidth = outer.Width() / 2;
    const int halfHeight = outer.Height() / 2;
    CLensFlareRequest request;
    // The layer keeps its bottom row first, as the flare's centre is counted.
    request.centerX = outer.left + halfWidth;
    request.centerY = canvasHeight - (outer.top + halfHeight);
    request.radius = static_cast<int>(std::sqrt(double(halfWidth) * halfWidth + double(halfHeight) * halfHeight));

    Bitmap.Create(canvasWidth, canvasHeight);
    Bitmap.FillOpaque(RGB(0, 0, 0));
    request.pixels = Bitmap.GetBits();
    request.width = canvasWidth;
    request.height = canvasHeight;
    request.rayCount = static_cast<int>(DropOffset / 25.0 * 6.0 + 4.0);
    // A width read from a damaged record stays a defined number.
    request.rayWidth = TruncToInt(DropWidthD * 10.0);
    request.rayAngle = DropAngle + 45;
    request.intensity = static_cast<float>(DropIntensity / 255.0);
    request.lighten = 1;
    FlareDirty = 0;
    return RenderLensFlareLayer(request) ? 1 : 0;
}

int CDrawObject::XRayNeedsUpdate() const
{
    if (DropType != EFF_XRAY) return 0;
    const CRect outer = GetOuterRect();
    return Bitmap.IsEmpty() || Bitmap.GetWidth() != GetOuterWidth() || Bitmap.GetHeight() != GetOuterHeight() ||
                   !SameRect(FlareRect, outer) || FlareDirty
               ? 1
               : 0;
}
