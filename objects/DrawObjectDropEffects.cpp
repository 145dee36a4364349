// Drop effects that work on the rendered image itself: the cut-out shading,
// the sparkle, and the bitmap laid over the image (for the knockout and as
// the X-ray layer).

#include "objects/DrawObject.h"

#include "objects/CurveMath.h"
#include "objects/LensFlareLayer.h"
#include "objects/PixelRows.h"
#include "objects/StageKernels.h"
#include "raster/TwoPassScale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {
// An X-ray layer's alpha below this is weakened to a tenth of a tenth.
constexpr int kXRayWeakAlpha = 250;
// The division is whole-number, so a layer alpha of 249 drops to 9 and one below 25 drops to 0,
// while 250 and above pass unchanged.
constexpr int kXRayWeakDivisor = 25;
// The sparkle's radius reaches this share of the half sizes.
constexpr double kSparkleReach = 0.7;
} // namespace

// Darkens the image where the blurred and displaced mask is weak, which draws a shadow inside the
// shape's edges. The mask holds one byte per pixel, top row first, at the image's size. Only B, G
// and R change; alpha stays, and CreateDropMask goes on to build a drop image after this for
// EFF_INSETCUTOUT.
void CDrawObject::ApplyCutoutShading(BYTE* mask)
{
    CDIBSection& image = RenderedImage;
    if (!mask || image.IsEmpty()) return;
    const int W = image.GetWidth(), H = image.GetHeight();
    const int m = DropImageMarginOf(DropImageMargin);
    const int W2 = W + 2 * m, H2 = H + 2 * m;
    // The zeroed margin counts as outside the shape, so the blur also softens coverage along the
    // image's own borders.
    VsPixelBuffer plane = ZeroPlane(size_t(W2) * size_t(H2));
    BYTE* Q = plane.Data();
    for (int y = 0; y < H; ++y) std::memcpy(Q + size_t(y + m) * W2 + m, mask + size_t(y) * W, size_t(W));
    BlurPlane(Q, W2, H2, 0, DropWidthD * RenderScale);

    int dx = 0, dy = 0;
    DropShift(DropAngle, DropOffset, RenderScale, dx, dy);
    const int intensity = std::clamp(DropIntensity, 0, 255);
    BYTE* bits = image.GetBits();
    ForRowBands(H, size_t(W) * 4, [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            BYTE* p = BgraRowFromTop(bits, W, H, y);
            const int64_t qy = int64_t(y) + m - dy;
            for (int x = 0; x < W; ++x, p += 4) {
                const int64_t qx = int64_t(x) + m - dx;
                // A position shifted off the plane reads as no coverage and gets the full
                // darkening.
                const int v = qx >= 0 && qy >= 0 && qx < W2 && qy < H2 ? Q[size_t(qy) * W2 + size_t(qx)] : 0;
                // With intensity 128 and coverage 55, d is (200 * 128) >> 8 = 100, taken off each
                // colour channel and stopped at 0. Full coverage gives d = 0.
                const int d = ((255 - v) * intensity) >> 8;
                for (int k = 0; k < 3; ++k) p[k] = BYTE(std::max(p[k] - d, 0));
            }
        }
    });
}

// Overwrites the given image with the sparkle and copies the resulting alpha into the mask.
// CreateDropMask passes RenderedImage itself, so the object's own picture is replaced. On a return
// of 0 the mask has not been written.
int CDrawObject::RenderSparkle(BYTE* mask, CDIBSection& image)
{
    if (image.IsEmpty()) return 0;
    const int W = image.GetWidth(), H = image.GetHeight();
    image.Fill(RGB(0, 0, 0), 0);
    const int rx = int((W / 2) * kSparkleReach), ry = int((H / 2) * kSparkleReach);
    CLensFlareRequest request;
    request.pixels = image.GetBits();
    request.width = W;
    request.height = H;
    request.centerX = W / 2;
    request.centerY = H / 2;
    // A 200 x 100 image gives rx = 70 and ry = 35, hence a radius of 78.
    request.radius = int(std::sqrt(double(rx) * rx + double(ry) * ry));
    // The drop settings are reused as flare parameters: an offset of 0 asks for 4 rays, 25 for 10.
    request.rayCount = TruncToInt(DropOffset / 25.0 * 6.0 + 4.0);
    request.rayWidth = TruncToInt(DropWidthD * 10.0);
    request.rayAngle = TruncToInt(DropAngle + 45.0);
    request.intensity = float(DropIntensity / 255.0);
    request.lighten = 0;
    request.sparkle = 1;
    request.color = DropColor;
    if (!RenderLensFlareLayer(request)) return 0;
    if (mask) {
        for (int y = 0; y < H; ++y) {
            const BYTE* p = BgraRowFromTop(image.GetBits(), W, H, y) + 3;
            BYTE* out = mask + size_t(y) * W;
            for (int x = 0; x < W; ++x) out[x] = p[size_t(x) * 4];
        }
        // Comes after the copy because the mask, now holding the sparkle's alpha, is its input.
        // Without a mask this step is skipped.
        if (TransparencyValue > 0) ApplyTransparencyAlpha(image, mask);
    }
    return 1;
}

// Replaces the image's colours with those of the object's bitmap and derives a new alpha from the
// mask and the bitmap's alpha. The image's previous alpha is not read, so the 1 that
// CreateDropMask fills in for a knockout survives only when this returns early.
void CDrawObject::ApplyBitmapLayer(BYTE* mask, int xray)
{
    CDIBSection& image = RenderedImage;
    if (IsBitmap() || Bitmap.IsEmpty() || image.IsEmpty() || !mask) return;
    const int W = image.GetWidth(), H = image.GetHeight();
    const BYTE* layer = Bitmap.GetBits();
    // Resized into a copy: the object keeps its own bitmap as stored.
    VsPixelBuffer resized;
    if (Bitmap.GetWidth() != W || Bitmap.GetHeight() != H) {
        resized = ZeroPlane(image.ByteCount());
        // A failed resize leaves both image and mask as they were.
        if (!C2PassScale<CBilinearFilter, CDataRGBA_UBYTE>().Scale(layer, UINT(Bitmap.GetWidth()),
                                                                   UINT(Bitmap.GetHeight()), resized.Data(), UINT(W),
                                                                   UINT(H)))
            return;
        layer = resized.Data();
    }
    BYTE* bits = image.GetBits();
    ForRowBands(H, size_t(W) * 4, [&](int first, int last) {
        for (int r = first; r < last; ++r) {
            BYTE* p = bits + size_t(r) * W * 4;
            const BYTE* q = layer + size_t(r) * W * 4;
            // Image and layer share the same row order, but the mask starts at the top, so only
            // its row is flipped.
            BYTE* mrow = mask + size_t(FlipRow(r, H)) * W;
            for (int x = 0; x < W; ++x, p += 4, q += 4) {
                p[0] = q[0];
                p[1] = q[1];
                p[2] = q[2];
                if (xray) {
                    const int b = q[3] < kXRayWeakAlpha ? q[3] / kXRayWeakDivisor : q[3];
                    // The mask is updated together with the image, so both carry the same alpha
                    // afterwards. A layer alpha of 100 is weakened to 4, and under a mask value of
                    // 128 it ends as 4 * 128 / 255 = 2.
                    mrow[x] = p[3] = BYTE(b * mrow[x] / 255);
                } else {
                    // The smaller value wins, so the layer never shows beyond the mask, and here
                    // the mask itself stays unchanged.
                    p[3] = std::min(mrow[x], q[3]);
                }
            }
        }
    });
}
