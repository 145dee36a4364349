// The object's margin and size: the border a path needs around its inner
// box, and sizing by the outer box.

#include "objects/DrawObject.h"

#include <algorithm>

namespace {
// Border per render scale: a closed outline needs room for edge smoothing,
// an open one for its stroke.
constexpr int kClosedMargin = 2;
constexpr int kOpenMargin = 12;
// A warp grid pushes the outline out by up to a fifth of the inner width.
constexpr int kWarpShare = 5;
constexpr int kWarpMinimumExtra = 8;
} // namespace

int CDrawObject::GetOutlineMargin() const
{
    if (IsBitmap()) return 0;
    int margin = RenderScale * (IsClosedShape() ? kClosedMargin : kOpenMargin);
    if (WarpGrid) margin += Box.Width / kWarpShare;
    return margin;
}

int CDrawObject::SetSize(int width, int height)
{
    const int margin = GetOutlineMargin();
    int border = margin;
    if (WarpGrid && !IsBitmap()) {
        border = (width - 2 * margin) / kWarpShare + (IsClosedShape() ? kClosedMargin : kOpenMargin);
        Box.Border = border;
        Box.BorderTwice = 2 * border;
    }
    const int minimum = 2 * border + (WarpGrid ? kWarpMinimumExtra : 0);
    width = std::max(width, minimum);
    height = std::max(height, minimum);
    if (width < 1 || height < 1) return 0;

    Box.Grow(width - Box.Width - 2 * Box.Border, height - Box.Height - 2 * Box.Border);
    RenderedImage.Create(width, height);
    // The border follows the new inner width; the outer box keeps the size
    // of the rendered image.
    if (WarpGrid) Box.SetBorder(GetOutlineMargin());
    Render();
    return 1;
}
