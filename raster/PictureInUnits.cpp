/*
 * Draws pictures into rectangles given in logical units, choosing the pixel count from the scale
 * of the device context. DrawRGBInUnits wraps a raw buffer in a picture and hands it to
 * DrawPictureInUnits, which shrinks and converts to 24 bits as needed before the stretch.
 * FitPictureInBox only computes a rectangle that a caller can draw into.
 */
#include "raster/PictureInUnits.h"

#include "platform/gdi/GdiSurface.h"
#include "platform/imaging/KitDraw.h"
#include "raster/ISImageEx.h"

#include <algorithm>

namespace {

// The kit's smooth resampling (as the lists shrink their thumbnails).
constexpr int kSmoothResize = 20;

}  // namespace

void DrawPictureInUnits(CDC& dc, const CISImageEx& picture, const CRect& units)
{
    if (picture.IsEmpty() || units.Width() < 1 || units.Height() < 1) return;
    const UINT scale = UINT(std::max(1, VsGetDCScale(dc.GetSafeHdc())));
    const UINT w = UINT(units.Width()) * scale, h = UINT(units.Height()) * scale;
    // These own whatever pixels shown ends up pointing to, so they must live until the draw call
    // returns.
    CISImageEx sized, rgb;
    const CISImageEx* shown = &picture;
    // Only a picture with more pixels than the device shows is resampled;
    // the context stretches one with fewer.
    if (picture.width > w || picture.height > h) {
        if (sized.ResizeFrom(picture, w, h, kSmoothResize, false) != 0) return;
        shown = &sized;
    }
    if (shown->bitCount != 24) {
        if (shown->To24(rgb) != 0) return;
        shown = &rgb;
    }
    _is6_StretchDrawRGB(dc.GetSafeHdc(), shown->GetBits(), shown->width, shown->height, shown->RowBytes(), units.left,
                        units.top, units.Width(), units.Height(), 0);
}

void DrawRGBInUnits(CDC& dc, const BYTE* rgb, int width, int height, const CRect& units)
{
    CISImageEx picture;
    if (!rgb || width < 1 || height < 1 || picture.FromRGBBuffer(rgb, UINT(width), UINT(height)) != 0) return;
    DrawPictureInUnits(dc, picture, units);
}

CRect FitPictureInBox(int width, int height, const CRect& box)
{
    if (width < 1 || height < 1 || box.Width() < 1 || box.Height() < 1)
        return CRect(box.left, box.top, box.left, box.top);
    // The 1.0 prevents enlarging. A 400 x 300 picture in a 100 x 100 box at the origin gets k =
    // 0.25, so 100 x 75 placed at y = 12.
    const double k = std::min({box.Width() / double(width), box.Height() / double(height), 1.0});
    // A very thin picture keeps at least one unit: 1000 x 1 at k = 0.1 would otherwise round to
    // height 0.
    const int w = std::max(1, int(width * k + 0.5)), h = std::max(1, int(height * k + 0.5));
    const int x = box.left + (box.Width() - w) / 2, y = box.top + (box.Height() - h) / 2;
    return CRect(x, y, x + w, y + h);
}
