// Small accessors and predicates the rest of the program reads objects by.

#include "objects/DrawObject.h"

#include <algorithm>

namespace {

// Spread of an 8-bit value over every pixel of a 32-bit image.
template <class Value>
int Spread(const CDIBSection& image, Value value)
{
    const BYTE* p = image.GetBits();
    const size_t pixels = size_t(image.GetWidth()) * size_t(image.GetHeight());
    // Starting the bounds inverted lets the first pixel set both; with no pixels they stay
    // inverted, so the return yields 0 instead of -255.
    int low = 255, high = 0;
    // Rows of 32-bit pixels need no padding, so the whole image is walked as one run of 4-byte
    // steps.
    for (size_t i = 0; i < pixels; ++i, p += 4) {
        const int v = value(p);
        low = std::min(low, v);
        high = std::max(high, v);
    }
    return pixels ? high - low : 0;
}

// The limit is inclusive: a spread of 20 passes, 19 does not.
constexpr int kVisibleRange = 20;

} // namespace

void CDrawObject::SetEdgeMode(int mode)
{
    EdgeMode = mode;
    Render();
}

void CDrawObject::SetOpenLineSize(int size)
{
    OpenLineSize = size;
    Render();
}

int CDrawObject::GetBezierPointCount() const { return Bezier.GetSegmentPointCount(); }

// Either pointer may be null; when the object is not a bitmap, both outputs are left untouched.
BYTE* CDrawObject::GetBitmapPixels(int* width, int* height)
{
    if (!IsBitmap()) return nullptr;
    if (width) *width = Bitmap.GetWidth();
    if (height) *height = Bitmap.GetHeight();
    return Bitmap.GetBits();
}

// Tests the stored BitmapWidth, which BitmapMatchesBox refreshes, as well as the image itself.
BYTE* CDrawObject::GetBitmapBits() { return BitmapWidth >= 1 && !Bitmap.IsEmpty() ? Bitmap.GetBits() : nullptr; }

bool CDrawObject::HasOwnPixels() const
{
    if (IsPackage()) return true;
    if (IsBitmap()) return BitmapShared == 0;
    return PaintLayerOn != 0;
}

bool CDrawObject::UsesTextureFile() const
{
    static const char16_t* const builtIn[] = {u"No Texture.bmp", u"Linear Gradient.tmb", u"Radial Gradient.tmb",
                                              u"Burst Gradient.tmb"};
    if (sTextureName.IsEmpty()) return false;
    for (const char16_t* name : builtIn) {
        if (sTextureName == name) return false;
    }
    return true;
}

bool CDrawObject::IsColorSwatch() const { return IsPolynomeText() && Text.Left(4) == _T("#SW#"); }

bool CDrawObject::IsClosedShape() const
{
    if (IsBezier()) return Bezier.Closed != 0;
    if (IsPolynome()) return Polynome.open == 0;
    return true;
}

bool CDrawObject::HasColorCorrection() const
{
    return ColorCorrection[0] != 1.0 || ColorCorrection[1] != 1.0 || ColorCorrection[2] != 1.0;
}

bool CDrawObject::UsesNPR() const
{
    return IsNPRSwitchOn(NPR_Fill_on) || IsNPRSwitchOn(NPR_Pen_on);
}

// Not a pure query: it overwrites the stored size even when the answer is false.
bool CDrawObject::BitmapMatchesBox()
{
    BitmapWidth = Bitmap.GetWidth();
    BitmapHeight = Bitmap.GetHeight();
    return BitmapWidth == GetOuterWidth() && BitmapHeight == GetOuterHeight();
}

// Uniform alpha has spread 0, so a fully opaque render gives false just as a fully transparent one
// does.
bool CDrawObject::RenderHasAlphaRange() const
{
    if (RenderedImage.IsEmpty()) return false;
    return Spread(RenderedImage, [](const BYTE* p) { return int(p[3]); }) >= kVisibleRange;
}

bool CDrawObject::RenderHasToneRange() const
{
    if (RenderedImage.IsEmpty()) return false;
    // Tone is inverted mean brightness, ignoring alpha: greys 200 and 185 give 55 and 70, a spread
    // of 15, hence false.
    return Spread(RenderedImage, [](const BYTE* p) { return 255 - (p[0] + p[1] + p[2]) / 3; }) >= kVisibleRange;
}
