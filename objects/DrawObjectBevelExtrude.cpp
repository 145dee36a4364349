// The extruding bevels: a shrunken copy of the object stamped again and again
// along the bevel angle, its stamps building a height plane and an alpha,
// then shaded. Extrude, extrude bar and motions differ in how the height is
// smoothed and where the alpha comes from.

#include "objects/DrawObject.h"

#include "effects/GaussianBlur.h"
#include "objects/BevelShading.h"
#include "objects/PixelRows.h"
#include "objects/ShrunkImage.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/PixelMemory.h"
#include "platform/framework/WorkerPool.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
enum ExtrudeMode { EXTRUDE = 0, EXTRUDE_BAR = 1, MOTIONS = 2 };

// A length read from a file is held here; stamps past the image's size land
// nowhere, so the loop below ends long before.
constexpr long long kLongestExtrusion = 1 << 24;
} // namespace

// The alpha of a bevel that rebuilt it, with the object's transparency
// profile applied again over it.
void CDrawObject::ReapplyTransparency(CDIBSection& image, BYTE* alphaSource, bool textureTakesSource)
{
    if (TransparencyValue > 0) {
        if (TTLayerTransp) {
            if (textureTakesSource && UsesTranspTexture())
                image.SetAlphaFromMask(alphaSource);
            else
                ApplyTransparencyAlpha(image, alphaSource);
            return;
        }
        ApplyTransparencyWash(image, alphaSource);
    }
    image.SetAlphaFromMask(alphaSource);
}

void CDrawObject::BevelExtrude(BYTE* mask, CDIBSection& image, int mode)
{
    const int W = image.GetWidth(), H = image.GetHeight();
    image.SetAlphaFromMask(mask);
    const float theta = float((540 - BevelAngle) * kBevelPi / 180);
    const float c = std::cos(theta), s = std::sin(theta);
    // A width or scale of 0 (or below) gives no stamps: the object vanishes.
    const int L = int(std::clamp((long long)RenderScale * BevelWidth, 0LL, kLongestExtrusion));
    const size_t pixels = size_t(W) * size_t(H);
    VsPixelBuffer accumulation(pixels);
    if (!accumulation) AfxThrowMemoryException();
    BYTE* acc = accumulation.Data();
    std::memset(acc, 0, pixels);
    std::memset(mask, 0, pixels);

    if (L > 0) {
        const int ox = int(std::trunc((1 - c) * -(L / 2.0f)));
        const int oy = int(std::trunc((1 - s) * -(L / 2.0f)));
        const CShrunkImage copy = ShrinkImage(image, L, L);
        BYTE* bits = image.GetBits();
        const int i0 = std::max(0, -ox), i1 = std::min(W, copy.width - ox);
        // Stamps go down in order, k after k; within one stamp every write
        // lands in the target row of its source row, so bands of target rows
        // keep the order of the writes to each pixel.
        for (int k = 1; k <= L; ++k) {
            const float stepX = (k - 1) * c, stepY = (k - 1) * s;
            if (std::fabs(stepX) >= W || std::fabs(stepY) >= H) break;  // this stamp and the rest miss the image
            const float level = std::trunc(float(k) / L * 255);
            CWorkerPool::Shared().ForBands(size_t(H), CWorkerPool::RowsPerBand(size_t(W) * 4),
                                           [&](size_t first, size_t last) {
                for (int j = std::max(0, -oy); j < H && j + oy < copy.height; ++j) {
                    const float fy = j + stepY;
                    const int ty = int(std::trunc(fy));
                    if (!(fy > -1.0f) || ty < int(first) || ty >= int(last)) continue;
                    BYTE* targetRow = BgraRowFromTop(bits, W, H, ty);
                    BYTE* maskRow = mask + size_t(ty) * W;
                    BYTE* accRow = acc + size_t(ty) * W;
                    for (int i = i0; i < i1; ++i) {
                        const float fx = i + stepX;
                        if (!(fx > -1.0f)) continue;
                        const int tx = int(std::trunc(fx));
                        if (tx >= W) continue;
                        const BYTE* from = copy.FromTop(i + ox, j + oy);
                        const int a = from[3];
                        // A clear stamp changes nothing and an opaque one
                        // replaces: both come out exactly as the mix would.
                        if (a == 0) continue;
                        BYTE* to = targetRow + size_t(tx) * 4;
                        accRow[tx] = BYTE(std::min(255, accRow[tx] + a));
                        if (a == 255) {
                            maskRow[tx] = BYTE(std::max(float(maskRow[tx]), level));
                            std::memcpy(to, from, 3);
                            continue;
                        }
                        const float alpha = a / 255.0f;
                        const float stamped = std::trunc(maskRow[tx] * (1 - alpha) + level * alpha);
                        maskRow[tx] = BYTE(std::max(float(maskRow[tx]), stamped));
                        for (int ch = 0; ch < 3; ++ch) to[ch] = BYTE(std::trunc(from[ch] * alpha + to[ch] * (1 - alpha)));
                    }
                }
            });
        }
    }

    const double softening = BevelWidth / 30.0;
    GaussianBlur blur;
    blur.SetProfile(0);
    if (mode == EXTRUDE_BAR)
        blur.Apply(mask, W, H, softening * 5.0 + 0.5, 0);
    else
        blur.Soften(mask, W, H, softening);

    ReapplyTransparency(image, mode == MOTIONS ? mask : acc, true);
    ShadeFromHeight(image, mask, W, H, 135.0, 30.0, 255, BevelIntensity, 0);
}
