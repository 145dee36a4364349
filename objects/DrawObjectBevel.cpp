// Bevels: the dispatch on BevelType, the height-shaded kinds (smooth, bump,
// highlight, warp, directional smooth) and the line wash. The ball, the
// extrusions and the backlight have files of their own.

#include "objects/DrawObject.h"

#include "objects/BevelKinds.h"
#include "objects/BevelShading.h"
#include "objects/PixelRows.h"
#include "objects/StageKernels.h"
#include "platform/framework/Constants.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/PixelMemory.h"
#include "platform/framework/WorkerPool.h"
#include "raster/GaussianBlur.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace {
// The elevation of the bevel light and the height scale of its shading.
constexpr double kBevelElevation = 30.0;
constexpr double kBevelScale = 255;

// These adapters share one signature so that a single table column can name any bevel method; each
// forwards just the row fields its method takes.
void Smooth(CDrawObject& o, BYTE* mask, CDIBSection& image, const CBevelKind& kind)
{
    o.BevelSmooth(mask, image, kind.profile);
}
void Hilite(CDrawObject& o, BYTE* mask, CDIBSection& image, const CBevelKind&) { o.BevelHilite(mask, image); }
void Warp(CDrawObject& o, BYTE* mask, CDIBSection& image, const CBevelKind&) { o.BevelWarp(mask, image); }
void Ball(CDrawObject& o, BYTE* mask, CDIBSection& image, const CBevelKind&) { o.Bevel3DBall(mask, image); }
void Extrude(CDrawObject& o, BYTE* mask, CDIBSection& image, const CBevelKind& kind)
{
    o.BevelExtrude(mask, image, kind.variant);
}
void Backlight(CDrawObject& o, BYTE* mask, CDIBSection& image, const CBevelKind& kind)
{
    o.BevelBacklight(mask, image, kind.variant, kind.source);
}
void LineWash(CDrawObject& o, BYTE*, CDIBSection& image, const CBevelKind&) { o.BevelLineWash(image); }
void Directional(CDrawObject& o, BYTE* mask, CDIBSection& image, const CBevelKind& kind)
{
    o.BevelSmoothDirectional(mask, image, kind.variant);
}

using D = CDrawObject;
// FindBevelKind uses the bevel value as an index, so each row must stand at the position equal to
// its value. The numbers after the function are profile, variant and source. A null function means
// ApplyBevel leaves the image alone.
const CBevelKind kBevelKinds[] = {
    {NOBEVEL, _T("NOBEVEL"), nullptr, 0, 0, 0},
    {SMOOTH, _T("SMOOTH"), Smooth, 0, 0, 0},
    {FLAT, _T("FLAT"), Smooth, 1, 0, 0},
    {FRAMED, _T("FRAMED"), Smooth, 2, 0, 0},
    {RANDNOISE, _T("RANDNOISE"), Smooth, 3, 0, 0},
    {SAUCER, _T("SAUCER"), Smooth, 4, 0, 0},
    {FRAME, _T("FRAME"), Smooth, 5, 0, 0},
    {BEVEL_OUTLINE, _T("BEVEL_OUTLINE"), Smooth, 6, 0, 0},  // the mask is already a ridge
    {BEVEL_BUMP, _T("BEVEL_BUMP"), Smooth, 0, 0, 0},        // relief only, over a grey fill
    {BEVEL_FEATHER, _T("BEVEL_FEATHER"), nullptr, 0, 0, 0}, // the feathering stage's
    {SMOOTH_WARP, _T("SMOOTH+WARP"), Warp, 0, 0, 0},
    {SMOOTH_HILITE, _T("SMOOTH_HILITE"), Hilite, 0, 0, 0},
    {BEVEL_3DBALL, _T("BEVEL_3DBALL"), Ball, 0, 0, 0},
    {BEVEL_EXTRUDE, _T("BEVEL_EXTRUDE"), Extrude, 0, 0, 0},
    {BEVEL_EXTRUDEBAR, _T("BEVEL_EXTRUDEBAR"), Extrude, 0, 1, 0},
    {BEVEL_MOTIONS, _T("BEVEL_MOTIONS"), Extrude, 0, 2, 0},
    {BEVEL_BACKLIGHT, _T("BEVEL_BACKLIGHT"), Backlight, 0, D::RAYS_DIRECTIONAL, D::SOURCE_PLAIN},
    {BEVEL_BACKLIGHTZOOM, _T("BEVEL_BACKLIGHTZOOM"), Backlight, 0, D::RAYS_ZOOM, D::SOURCE_PLAIN},
    {BEVEL_BACKLIGHTOUTLN, _T("BEVEL_BACKLIGHTOUTLN"), Backlight, 0, D::RAYS_ZOOM, D::SOURCE_OUTLINE},
    {BEVEL_BACKLIGHTBLURRR, _T("BEVEL_BACKLIGHTBLURRR"), Backlight, 0, D::RAYS_DIRECTIONAL, D::SOURCE_BLUR},
    {BEVEL_LINEWASH, _T("BEVEL_LINEWASH"), LineWash, 0, 0, 0},
    {BEVEL_SMOOTHH, _T("BEVEL_SMOOTHH"), Directional, 0, 1, 0},
    {BEVEL_SMOOTHV, _T("BEVEL_SMOOTHV"), Directional, 0, 2, 0},
    {BEVEL_TWIRL, _T("BEVEL_TWIRL"), nullptr, 0, 0, 0},
};

// The plane blur the bevels soften the mask with.
void BlurMask(BYTE* mask, int width, int height, int profile, double radius, int direction = 0, int downsample = 1)
{
    GaussianBlur blur;
    blur.SetProfile(profile);
    blur.m_downsample = downsample;
    blur.Apply(mask, width, height, radius, direction);
}

// Takes rows in storage order, unlike BgraRowFromTop, which the warp uses.
inline BYTE* PixelAt(CDIBSection& image, int x, int bufferRow)
{
    return image.GetBits() + (size_t(bufferRow) * image.GetWidth() + x) * 4;
}

// x + d brought into 0 .. n − 1 the way the warp wraps it.
inline int WrapShift(int x, int d, int n)
{
    // The remainder keeps the sign of x + d, so negative results need n added: with n = 100, 2 - 5
    // gives -3 and then 97, while 98 + 5 gives 3. n must not be 0; ApplyBevel turns empty images
    // away.
    int s = (x + d) % n;
    if (s > n - 1) s = n - 1;
    if (s < 0) s += n;
    return s;
}
} // namespace

// The table is static and stays owned here; count may be null.
const CBevelKind* GetBevelKinds(size_t* count)
{
    if (count) *count = std::size(kBevelKinds);
    return kBevelKinds;
}

const CBevelKind* FindBevelKind(int value)
{
    if (value < 0 || size_t(value) >= std::size(kBevelKinds)) return nullptr;
    return &kBevelKinds[value];
}

// The entry point that guards the bevel methods: they take the mask and image sizes on trust, so
// the checks for a null mask, an empty image and a differing size belong here.
void CDrawObject::ApplyBevel(BYTE* mask, CDIBSection& image)
{
    const CBevelKind* kind = FindBevelKind(BevelType);
    if (!kind || !kind->run || !mask || image.IsEmpty()) return;
    // Every kind works at the render size; an image of another size is not ours to shade.
    if (image.GetWidth() != RenderedImage.GetWidth() || image.GetHeight() != RenderedImage.GetHeight()) return;
    // The row itself is passed along so that the adapter can read its parameters.
    kind->run(*this, mask, image, *kind);
}

// The height plane carries no size of its own, so the image is checked against the stated one
// before the free function of the same name reads both.
void CDrawObject::ShadeFromHeight(CDIBSection& image, const BYTE* heightPlane, int width, int height, double azimuth,
                                  double elevation, double scale, int intensity, int squared) const
{
    if (image.IsEmpty() || image.GetWidth() != width || image.GetHeight() != height) return;
    ::ShadeFromHeight(image.GetBits(), heightPlane, width, height, azimuth, elevation, scale, intensity, squared != 0);
}

// The mask is blurred in place and then serves as the height plane, so the caller's mask is
// changed on return.
void CDrawObject::BevelSmooth(BYTE* mask, CDIBSection& image, int profile)
{
    const int W = image.GetWidth(), H = image.GetHeight();
    // The third is a whole number before scaling: width 11 at render scale 2 gives 3 × 2 = 6, and
    // widths 1 and 2 give no radius at all.
    BlurMask(mask, W, H, profile, double(BevelWidth / 3) * RenderScale);
    ShadeFromHeight(image, mask, W, H, BevelAngle, kBevelElevation, kBevelScale, BevelIntensity, 0);
    if (BevelType != BEVEL_BUMP) return;

    // Only the shaded relief stays visible; the drop image is cut where the
    // object was opaque, moved by the drop's own offset.
    int dx = 0, dy = 0;
    DropShift(DropAngle, DropOffset, RenderScale, dx, dy);
    // These adjustments have to match where the drop was placed, or the cut would miss the
    // object's outline.
    if (DropType == EFF_INSETCUTOUT) dx = dy = 0;
    if (DropType == EFF_SUNSHADOW) dy += 5;
    const bool cutDrop = DropType > 0 && !DropImage.IsEmpty();
    const int dw = DropImage.GetWidth(), dh = DropImage.GetHeight();
    const int m = DropImageMargin;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            BYTE* pixel = PixelAt(image, x, y);
            // Read before alpha is overwritten, because the drop is cut by the object's own
            // opacity and not by the relief's.
            const int A = pixel[3];
            // A value of 128 counts as flat and vanishes; 160 gives 64, and 0 gives 256, held to
            // 255. One channel is enough over a grey fill.
            const int relief = std::min(255, 2 * std::abs(pixel[0] - 128));
            pixel[3] = BYTE(std::min(relief, A));
            if (!cutDrop) continue;
            // The drop image has a margin around the object: x = 10, margin 20 and dx = 5 read
            // column 25. Positions beyond its edge fall on the edge column, and the sum is 64-bit
            // so that large offsets cannot overflow.
            const int col = int(std::clamp<long long>((long long)x + m - dx, 0, dw - 1));
            // y counts buffer rows from the bottom, so dy enters with the opposite sign to dx.
            const int row = int(std::clamp<long long>((long long)y + m + dy, 0, dh - 1));
            BYTE* drop = PixelAt(DropImage, col, row);
            // Under a fully opaque pixel the drop disappears. Where several pixels clamp to the
            // same drop pixel, the minimum lets the strongest cut win.
            drop[3] = BYTE(std::min(int(drop[3]), 255 - A));
        }
    }
}

void CDrawObject::BevelHilite(BYTE* mask, CDIBSection& image)
{
    const int W = image.GetWidth(), H = image.GetHeight();
    BlurMask(mask, W, H, 0, double(BevelWidth / 3) * RenderScale);
    // Differs from the smooth bevel with profile 0 in the last argument, which asks for squared
    // shading.
    ShadeFromHeight(image, mask, W, H, BevelAngle, kBevelElevation, kBevelScale, BevelIntensity, 1);
}

void CDrawObject::BevelSmoothDirectional(BYTE* mask, CDIBSection& image, int direction)
{
    const int W = image.GetWidth(), H = image.GetHeight();
    // Direction 2 alone hands the render scale to the blur as its downsampling; the other
    // direction works at full resolution.
    BlurMask(mask, W, H, 0, double(BevelWidth / 3) * RenderScale, direction, direction == 2 ? RenderScale : 1);
    ShadeFromHeight(image, mask, W, H, BevelAngle, kBevelElevation, kBevelScale, BevelIntensity, 0);
}

void CDrawObject::BevelWarp(BYTE* mask, CDIBSection& image)
{
    const int W = image.GetWidth(), H = image.GetHeight();
    BlurMask(mask, W, H, 0, double(BevelWidth / 3) * RenderScale);
    const size_t bytes = image.ByteCount();
    // Moved colours are read from a copy, since reading the image while writing it would pick up
    // pixels already shifted, possibly by another worker.
    VsPixelBuffer copy(bytes);
    if (!copy) AfxThrowMemoryException();
    auto h = [&](int x, int y) { return int(mask[size_t(y) * W + x]); };
    const size_t stride = size_t(W) * 4;
    // Each pass moves colours along the slope of the height plane: first
    // along the rows, then along the columns. Alpha stays where it was.
    for (int pass = 0; pass < 2; ++pass) {
        // Copied afresh for each pass, so the column pass starts from the result of the row pass.
        std::memcpy(copy.Data(), image.GetBits(), bytes);
        const BYTE* from = copy.Data();
        // Bands can run side by side: each writes its own rows and reads only the copy and the
        // mask, which no longer change.
        CWorkerPool::Shared().ForBands(size_t(H), CWorkerPool::RowsPerBand(stride), [&](size_t first, size_t last) {
            for (int y = int(first); y < int(last); ++y) {
                for (int x = 0; x < W; ++x) {
                    const BYTE* source;
                    if (pass == 0) {
                        // The slope is the drop to the next pixel; the last column has none and
                        // uses the one before it, and a single column stays put. Heights 200 and
                        // 180 give d = 20, so the pixel takes its colour from 20 columns to the
                        // right.
                        const int d = W < 2 ? 0 : x + 1 < W ? h(x, y) - h(x + 1, y) : h(x - 1, y) - h(x, y);
                        source = BgraRowFromTop(from, W, H, y) + size_t(WrapShift(x, d, W)) * 4;
                    } else {
                        const int d = H < 2 ? 0 : y + 1 < H ? h(x, y) - h(x, y + 1) : h(x, y - 1) - h(x, y);
                        source = BgraRowFromTop(from, W, H, WrapShift(y, d, H)) + size_t(x) * 4;
                    }
                    BYTE* pixel = BgraRowFromTop(image.GetBits(), W, H, y) + size_t(x) * 4;
                    pixel[0] = source[0];
                    pixel[1] = source[1];
                    pixel[2] = source[2];
                }
            }
        });
    }
    // Shaded after both passes, so the relief lies over the moved colours and is not warped
    // itself.
    ShadeFromHeight(image, mask, W, H, BevelAngle, kBevelElevation, kBevelScale, BevelIntensity, 0);
}

// Needs no mask: a linear ramp along the bevel angle lightens one side and darkens the other.
void CDrawObject::BevelLineWash(CDIBSection& image)
{
    const int W = image.GetWidth(), H = image.GetHeight();
    const float angle = float(BevelAngle * kObjectAnglePi / 180);
    const float c = std::cos(angle), s = std::sin(angle);
    // The largest value t can reach, so t / D stays within 0 to 1. Sine and cosine are never both
    // 0, so it is positive for an image that is not empty.
    const float D = H * std::fabs(s) + W * std::fabs(c);
    const double I = BevelIntensity / 100.0;
    // Works in place, as each pixel depends on nothing but its own colour and position.
    CWorkerPool::Shared().ForBands(size_t(H), CWorkerPool::RowsPerBand(size_t(W) * 4), [&](size_t first, size_t last) {
        for (int y = int(first); y < int(last); ++y) {
            BYTE* pixel = PixelAt(image, 0, y);
            for (int x = 0; x < W; ++x, pixel += 4) {
                // The ramp runs from the corner the angle points away from.
                const float along = c >= 0 ? x * c : (W - x) * std::fabs(c);
                const float across = s >= 0 ? y * s : (H - y) * std::fabs(s);
                const float t = along + across;
                // At BevelWidth 6 the ramp runs from -127 to 128, and at 12 it is twice as steep.
                const double ramp = (t / D * 255 - 127) * BevelWidth / 6.0;
                // A shift of 256 already drives any byte to its limit, so the clamp loses nothing
                // and keeps the conversion to int in range.
                const int d = int(std::clamp(std::trunc(ramp), -256.0, 256.0));
                for (int k = 0; k < 3; ++k) {
                    const int washed = std::clamp(pixel[k] + d, 0, 255);
                    // Intensity blends the washed colour in: at 50, a value of 100 with d = 60
                    // becomes 100 × 0.5 + 160 × 0.5 = 130. The outer clamp covers intensities
                    // outside 0 to 100, and alpha is left alone.
                    pixel[k] = BYTE(std::clamp(std::trunc(pixel[k] * (1 - I) + washed * I), 0.0, 255.0));
                }
            }
        }
    });
}
