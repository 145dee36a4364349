// Alpha editing of bitmap objects: the opaque area spread or shrunk, alpha
// taken from intensity or from the rendered face, regions and colours made
// transparent, and the bitmap cut or masked by another object.

#include "objects/AlphaProcess.h"
#include "objects/DrawObject.h"

#include "objects/FloodFill.h"
#include "platform/framework/MessageBox.h"
#include "platform/windowing/WaitCursor.h"
#include "raster/GaussianBlur.h"
#include "raster/TwoPassScale.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {
// Alpha is the last byte of each 4-byte pixel; the colour bytes before it run blue, green, red.
constexpr int kAlpha = 3;
// Below this alpha a cut counts as having removed everything.
constexpr int kVisibleAlpha = 10;
// The colour key's mask is blurred only past this tolerance.
constexpr int kColorKeyBlurTolerance = 4;

// Rows are stored bottom up: in an image 100 rows high, yFromTop 0 is buffer row 99. There is no
// range check, so x and yFromTop must already lie inside the image.
BYTE* PixelAt(CDIBSection& image, int x, int yFromTop)
{
    return image.GetBits() + (size_t(image.GetHeight() - 1 - yFromTop) * image.GetWidth() + x) * 4;
}

const BYTE* PixelAt(const CDIBSection& image, int x, int yFromTop)
{
    return image.GetBits() + (size_t(image.GetHeight() - 1 - yFromTop) * image.GetWidth() + x) * 4;
}

int Width(const CDIBSection& image) { return image.IsEmpty() ? 0 : image.GetWidth(); }
int Height(const CDIBSection& image) { return image.IsEmpty() ? 0 : image.GetHeight(); }

// Another object's picture laid over this object's bitmap, its outer
// top-left at (dx, dy) of this outer top-left.
struct Overlay {
    // Held by reference, so the image must outlive the Overlay.
    const CDIBSection& image;
    int dx;
    int dy;

    // False when it lies wholly beside, above or below a width × height bitmap.
    bool Overlaps(int width, int height) const
    {
        // The sums are 64-bit so that a far offset cannot overflow. An image 10 wide at dx = -10
        // ends just before column 0 (sum 0, no overlap); one 11 wide covers one column (sum 1).
        return dx < width && dy < height && int64_t(dx) + Width(image) >= 1 && int64_t(dy) + Height(image) >= 1;
    }
    // Its alpha over pixel (x, y) of this bitmap, rows from the top; -1 off it.
    int AlphaOver(int x, int y) const
    {
        const int ox = x - dx;
        const int oy = y - dy;
        // Callers must test for -1 before using the value as alpha: a removing cut leaves such
        // pixels alone, a keeping cut clears them, and the mask counts them as 0.
        if (ox < 0 || oy < 0 || ox >= Width(image) || oy >= Height(image)) return -1;
        return PixelAt(image, ox, oy)[kAlpha];
    }
};

Overlay OverlayOf(const CDrawObject& self, const CDrawObject& other, const CDIBSection& image)
{
    const CRect here = self.GetOuterRect();
    const CRect there = other.GetOuterRect();
    return Overlay{image, there.left - here.left, there.top - here.top};
}

void ScaleRGBA(const BYTE* source, int sourceWidth, int sourceHeight, BYTE* target, int targetWidth,
               int targetHeight)
{
    C2PassScale<CBilinearFilter, CDataRGBA_UBYTE>().Scale(source, UINT(sourceWidth), UINT(sourceHeight), target,
                                                         UINT(targetWidth), UINT(targetHeight));
}

// Each channel is tested on its own and the bound is inclusive: tolerance 0 accepts the exact
// colour only, a negative one accepts nothing.
bool WithinTolerance(const BYTE* pixel, COLORREF colour, int tolerance)
{
    return std::abs(pixel[2] - GetRValue(colour)) <= tolerance && std::abs(pixel[1] - GetGValue(colour)) <= tolerance &&
           std::abs(pixel[0] - GetBValue(colour)) <= tolerance;
}

// The radius is passed on undoubled, so a distance the operation measures in pixels is half as
// long in the bitmap itself. Colour goes through both resamplings along with alpha and may shift
// slightly. The bitmap must not be empty.
template <class Operation>
void AlphaAtTwiceTheSize(CDIBSection& bitmap, int radius, Operation operation)
{
    const int width = bitmap.GetWidth();
    const int height = bitmap.GetHeight();
    CDIBSection twice;
    twice.Create(2 * width, 2 * height);
    ScaleRGBA(bitmap.GetBits(), width, height, twice.GetBits(), 2 * width, 2 * height);
    CAlphaProcess process;
    operation(process, twice.GetBits(), 2 * width, 2 * height, radius);
    ScaleRGBA(twice.GetBits(), 2 * width, 2 * height, bitmap.GetBits(), width, height);
}
} // namespace

// Only Bitmap changes; unlike the other edits below, spreading and shrinking do not call Render
// themselves.
void CDrawObject::SpreadBitmapAlpha(int radius)
{
    // A radius below 1 changes nothing, so the two resamplings are spared too.
    if (!IsBitmap() || Bitmap.IsEmpty() || radius < 1) return;
    AlphaAtTwiceTheSize(Bitmap, radius, [](CAlphaProcess& p, BYTE* pixels, int w, int h, int r) {
        p.Spread(pixels, w, h, r, 4);
    });
}

void CDrawObject::ShrinkBitmapAlpha(int radius)
{
    if (!IsBitmap() || Bitmap.IsEmpty() || radius < 1) return;
    AlphaAtTwiceTheSize(Bitmap, radius, [](CAlphaProcess& p, BYTE* pixels, int w, int h, int r) {
        p.Shrink(pixels, w, h, r, 4);
    });
}

void CDrawObject::TransparencyFromIntensity(int render)
{
    if (!IsBitmap() || Bitmap.IsEmpty()) return;
    BYTE* p = Bitmap.GetBits();
    const size_t count = size_t(Bitmap.GetWidth()) * Bitmap.GetHeight();
    for (size_t i = 0; i < count; ++i, p += 4) {
        // White gives 0 and black 765. Doubling makes the limit reach 255 from a darkness of 128
        // on: grey 235 has darkness 60 and is held to alpha 120, while grey 200 has 165 and keeps
        // its alpha. The minimum means alpha is never raised.
        const int darkness = (255 - p[0]) + (255 - p[1]) + (255 - p[2]);
        p[kAlpha] = BYTE(std::min<int>(p[kAlpha], std::min(2 * darkness, 255)));
    }
    if (render) Render();
}

// Bright pixels get high alpha here, the reverse of TransparencyFromIntensity. The face is copied
// before Render runs, so the mask holds the picture as it was last drawn.
void CDrawObject::TransparencyFromFace()
{
    TranspMaskImage.Assign(RenderedImage);
    if (!TranspMaskImage.IsEmpty()) {
        BYTE* p = TranspMaskImage.GetBits();
        const size_t count = size_t(TranspMaskImage.GetWidth()) * TranspMaskImage.GetHeight();
        for (size_t i = 0; i < count; ++i, p += 4) p[kAlpha] = BYTE((p[0] + p[1] + p[2]) / 3);
    }
    Render();
}

void CDrawObject::FloodFillTransparency(POINT point, int tolerance, int byColor)
{
    if (!IsBitmap() || Bitmap.IsEmpty()) return;
    const CRect outer = GetOuterRect();
    const int px = point.x - outer.left;
    const int py = point.y - outer.top;
    // Besides rejecting points outside, this guarantees an outer width of at least 1 for the
    // division below.
    if (px < 0 || py < 0 || px >= outer.Width() || py >= outer.Height()) return;
    const int width = Bitmap.GetWidth();
    const int height = Bitmap.GetHeight();
    // The width ratio serves both axes; the clamps keep the seed inside when the height ratio
    // differs.
    const double scale = double(width) / outer.Width();
    const int seedX = std::clamp(static_cast<int>(px * scale), 0, width - 1);
    // Turned into a buffer row, counted from the bottom: at scale 2 and height 300, py = 10 gives
    // 300 - 20 - 1 = 279.
    const int seedRow = std::clamp(height - static_cast<int>(py * scale) - 1, 0, height - 1);
    if (byColor) {
        const BYTE* seed = Bitmap.GetBits() + (size_t(seedRow) * width + seedX) * 4;
        // The seed colour is passed by value, so it survives the edit of its own pixel.
        // WhiteToTransparency renders by itself, hence the return.
        WhiteToTransparency(RGB(seed[2], seed[1], seed[0]), tolerance);
        return;
    }
    {
        CWaitCursor wait;
        CFloodFill().Fill(Bitmap.GetBits(), width, height, seedX, seedRow, 0, 0, tolerance / 2);
    }
    Render();
}

// Keys out whatever colour is passed, not just white.
void CDrawObject::WhiteToTransparency(COLORREF colour, int tolerance)
{
    if (!IsBitmap() || Bitmap.IsEmpty()) return;
    const int width = Bitmap.GetWidth();
    const int height = Bitmap.GetHeight();
    const size_t count = size_t(width) * height;
    BYTE* pixels = Bitmap.GetBits();
    std::vector<BYTE> mask(count);
    for (size_t i = 0; i < count; ++i) mask[i] = WithinTolerance(pixels + i * 4, colour, tolerance) ? 0 : 255;
    if (tolerance > kColorKeyBlurTolerance) {
        // Tolerances 5 to 39 blur with radius 1, 40 with radius 2. The mask is softened in place.
        GaussianBlur().Apply(mask.data(), width, height, std::max(tolerance / 20, 1), 0);
    }
    for (size_t i = 0; i < count; ++i) {
        BYTE* p = pixels + i * 4;
        // Tested again because the blur can lift the mask inside the keyed area; these pixels must
        // still end at 0.
        if (WithinTolerance(p, colour, tolerance)) {
            p[kAlpha] = 0;
            continue;
        }
        // The upper half of the softened mask stretched to 2..254: even a
        // pixel far from the key colour keeps at most 254.
        const int m = mask[i];
        // A mask value of 192 gives 384 % 256 = 128. Without the first branch, 100 would give 200
        // instead of 0.
        const int limit = m <= 128 ? 0 : (2 * m) % 256;
        p[kAlpha] = BYTE(std::min<int>(p[kAlpha], limit));
    }
    Render();
}

// Returns 0 when nothing was cut, 1 when something visible remains and 2 when nothing does. A
// nonzero remove takes the other bitmap's shape away; zero keeps only what lies under it.
int CDrawObject::CutBitmapWith(const CDrawObject* other, int remove)
{
    if (!other || !IsBitmap() || !other->IsBitmap()) return 0;
    const int width = Width(Bitmap);
    const int height = Height(Bitmap);
    if (width != GetOuterWidth() || height != GetOuterHeight()) return 0;
    const Overlay overlay = OverlayOf(*this, *other, other->Bitmap);
    if (!overlay.Overlaps(width, height)) return 0;
    if (height == 0) {
        Render();
        return 2;
    }
    bool visible = false;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            BYTE* p = PixelAt(Bitmap, x, y);
            const int over = overlay.AlphaOver(x, y);
            if (remove) {
                // An overlay alpha of 100 caps this pixel at 155, and 255 clears it.
                if (over >= 0) p[kAlpha] = BYTE(std::min(int(p[kAlpha]), 255 - over));
            } else {
                p[kAlpha] = BYTE(over >= 0 ? std::min(int(p[kAlpha]), over) : 0);
            }
            // Pixels off the overlay count too, so the result describes the whole bitmap.
            visible = visible || p[kAlpha] > kVisibleAlpha;
        }
    }
    Render();
    return visible ? 1 : 2;
}

// The mask is the other object's rendered image, so that object need not be a bitmap.
void CDrawObject::MaskBitmapWithObject(const CDrawObject* other, int inverted)
{
    if (!other || !IsBitmap()) return;
    const int width = Width(Bitmap);
    const int height = Height(Bitmap);
    if (width == 0 || width != GetOuterWidth() || height != GetOuterHeight()) return;
    const Overlay overlay = OverlayOf(*this, *other, other->RenderedImage);
    if (!overlay.Overlaps(width, height)) {
        AfxMessageBox(_T("The Bitmap and the Object don't overlap.\n(The result would be fully transparent)"));
        return;
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            BYTE* p = PixelAt(Bitmap, x, y);
            // Off the overlay m is 0: the plain mask clears the pixel there, the inverted one
            // leaves it as it was.
            const int m = std::max(overlay.AlphaOver(x, y), 0);
            p[kAlpha] = BYTE(std::min(int(p[kAlpha]), inverted ? 255 - m : m));
        }
    }
    Render();
}
