// The soft transparency brushes: a round dab whose strength falls linearly
// with the squared distance, painted into the bitmap's alpha, with a tint in
// the rendered image so the stroke shows before the object is re-rendered.

#include "objects/DrawObject.h"

#include <algorithm>
#include <cstdint>

namespace {
constexpr int kAlpha = 3;
// The feedback tint takes this much red away.
constexpr int kRedShift = 50;

enum class Brush { Out, In };

// Held to a byte at both ends, so that a negative strength stays a byte too.
BYTE ToByte(int v) { return BYTE(std::clamp(v, 0, 255)); }

void TintOut(BYTE* p, int v)
{
    p[0] = ToByte(p[0] + v);
    p[1] = ToByte(p[1] + v / 2);
    p[2] = ToByte(ToByte(p[2] + v / 2) - kRedShift);
}

void TintIn(BYTE* p, int v)
{
    p[0] = ToByte(p[0] - v);
    p[1] = ToByte(p[1] - v / 2);
    p[2] = ToByte(ToByte(p[2] - v / 2) - kRedShift);
}

void Dab(CDrawObject& o, POINT point, int radius, int strength, Brush brush)
{
    const int width = o.GetOuterWidth();
    const int height = o.GetOuterHeight();
    // The bitmap must cover the outer box pixel for pixel.
    if (!o.IsBitmap() || o.Bitmap.IsEmpty() || o.BitmapWidth != width || o.BitmapHeight != height ||
        o.Bitmap.GetWidth() != width || o.Bitmap.GetHeight() != height)
        return;
    const bool feedback =
        !o.RenderedImage.IsEmpty() && o.RenderedImage.GetWidth() == width && o.RenderedImage.GetHeight() == height;
    const CRect outer = o.GetOuterRect();
    const int64_t cx = int64_t(point.x) - outer.left;
    const int64_t cy = int64_t(point.y) - outer.top;
    const int64_t reach = 2 * int64_t(radius);
    const int64_t top = std::max<int64_t>(cy - reach, 0), bottom = std::min<int64_t>(cy + reach, height);
    const int64_t left = std::max<int64_t>(cx - reach, 0), right = std::min<int64_t>(cx + reach, width);
    const double limit = 2.0 * radius * radius;
    for (int64_t y = top; y < bottom; ++y) {
        const size_t row = size_t(height - 1 - y) * size_t(width);
        for (int64_t x = left; x < right; ++x) {
            const double q = double(x - cx) * double(x - cx) + double(y - cy) * double(y - cy);
            if (!(q < limit)) continue;
            const int v = static_cast<int>(strength - q * strength / limit);
            BYTE* a = o.Bitmap.GetBits() + (row + size_t(x)) * 4 + kAlpha;
            BYTE* shown = feedback ? o.RenderedImage.GetBits() + (row + size_t(x)) * 4 : nullptr;
            if (brush == Brush::Out) {
                *a = ToByte(*a - v);
                if (shown) TintOut(shown, v);
            } else {
                *a = ToByte(*a + v);
                if (shown) TintIn(shown, v);
            }
        }
    }
}
} // namespace

void CDrawObject::BrushTransparencyOut(POINT point, int radius, int strength)
{
    Dab(*this, point, radius, strength, Brush::Out);
}

void CDrawObject::BrushTransparencyIn(POINT point, int radius, int strength)
{
    Dab(*this, point, radius, strength, Brush::In);
}
