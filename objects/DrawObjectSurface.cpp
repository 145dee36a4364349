// The surface stage of the render: a tiled surface picture mixed into the
// rendered colours, optionally refracted along the edges of the mask.

#include "objects/DrawObject.h"

#include "objects/PixelRows.h"
#include "objects/RenderPass.h"
#include "objects/StageKernels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {
constexpr double kMinSurfaceScale = 0.2;

// i mod n brought into 0 .. n − 1.
inline int Wrap(int64_t i, int n)
{
    // The remainder takes the sign of i: for n = 4, i = -1 leaves -1, which becomes 3.
    const int64_t r = i % n;
    return int(r < 0 ? r + n : r);
}

// Sampled bilinearly with wrap-around: R, G, B.
void SampleWrapped(const CStagePicture& picture, double px, double py, int rgb[3])
{
    // Floor, unlike a cast, keeps the fractions in 0 .. 1 for negative coordinates: -0.25 gives
    // texel -1 and fraction 0.75.
    const double fx0 = std::floor(px), fy0 = std::floor(py);
    const double fx = px - fx0, fy = py - fy0;
    const int64_t ix = int64_t(fx0), iy = int64_t(fy0);
    // The right and lower neighbours wrap as well, so the last column blends into the first and
    // tiles join without a seam.
    const int x0 = Wrap(ix, picture.width), x1 = Wrap(ix + 1, picture.width);
    const int y0 = Wrap(iy, picture.height), y1 = Wrap(iy + 1, picture.height);
    const size_t stride = size_t(picture.width) * 3;
    const BYTE* r0 = picture.pixels + size_t(y0) * stride;
    const BYTE* r1 = picture.pixels + size_t(y1) * stride;
    for (int k = 0; k < 3; ++k) {
        const double top = (1 - fx) * r0[size_t(x0) * 3 + k] + fx * r0[size_t(x1) * 3 + k];
        const double bottom = (1 - fx) * r1[size_t(x0) * 3 + k] + fx * r1[size_t(x1) * 3 + k];
        rgb[k] = int(top * (1 - fy) + bottom * fy);
    }
}
} // namespace

// Changes only the colour bytes of RenderedImage; alpha and mask stay as they are. The mask, if
// given, holds one byte per pixel in rows of the image's width.
void CDrawObject::ApplySurface(const BYTE* picture, int pictureWidth, int pictureHeight, BYTE* mask)
{
    CDIBSection& image = RenderedImage;
    // The mix runs on bytes: a strength from a damaged record is held to them.
    const int s = std::clamp(SurfaceStrength, 0, 255);
    if (s == 0 || image.IsEmpty() || !picture || pictureWidth < 1 || pictureHeight < 1) return;
    const int W = image.GetWidth(), H = image.GetHeight();
    CStagePicture surface;
    surface.pixels = picture;
    surface.width = pictureWidth;
    surface.height = pictureHeight;
    if (RenderScale >= 2 && RenderFlags[RENDER_FLAG_PICTURE_SCALE])
        surface.Resize((long long)pictureWidth * RenderScale, (long long)pictureHeight * RenderScale);
    // The negated test also catches NaN. Negative scales become the minimum too, and the corrected
    // value stays in the member.
    if (!(SurfaceScale >= kMinSurfaceScale)) SurfaceScale = kMinSurfaceScale;
    const double scale = std::fabs(SurfaceScale);
    const bool refract = SurfaceMode != 0 && mask;

    BYTE* bits = image.GetBits();
    // Each band writes only its own image rows and merely reads the mask and surface, so bands do
    // not depend on each other.
    ForRowBands(H, size_t(W) * 32, [&](int first, int last) {
        for (int r = first; r < last; ++r) {
            const int y = FlipRow(r, H);
            BYTE* p = bits + size_t(r) * W * 4;
            // Image rows go by r, mask rows by the flipped y. At the borders the edge row stands
            // in for the missing neighbour.
            const BYTE* up = refract ? mask + size_t(std::max(y - 1, 0)) * W : nullptr;
            const BYTE* mid = refract ? mask + size_t(y) * W : nullptr;
            const BYTE* down = refract ? mask + size_t(std::min(y + 1, H - 1)) * W : nullptr;
            for (int x = 0; x < W; ++x, p += 4) {
                double px = x, py = y;
                if (refract) {
                    const int xl = std::max(x - 1, 0), xr = std::min(x + 1, W - 1);
                    // Differences of three-pixel sums across the mask: zero where it is flat, up
                    // to 765 either way at a hard edge.
                    const int gx = (up[xl] + mid[xl] + down[xl]) - (up[xr] + mid[xr] + down[xr]);
                    const int gy = (down[xl] + down[x] + down[xr]) - (up[xl] + up[x] + up[xr]);
                    if (gx != 0 || gy != 0) {
                        // The column difference moves the sampled row and the row difference the
                        // sampled column. With the sign dropped, the shift is always towards
                        // smaller coordinates: gx = 765 samples 382.5 rows further up, before
                        // scaling.
                        py = y - std::abs(gx) * 0.5;
                        px = x - std::abs(gy) * 0.5;
                    }
                }
                int rgb[3];
                SampleWrapped(surface, px / scale, py / scale, rgb);
                for (int k = 0; k < 3; ++k) {
                    BYTE& c = p[2 - k];  // B, G, R against the picture's R, G, B
                    // A texel value of 128 is neutral; brighter ones lighten and darker ones
                    // darken. With c = 100, texel 200 and s = 128, t is 172 and the result (12700
                    // + 22016) >> 8 = 135.
                    const int t = std::clamp(c + rgb[k] - 128, 0, 255);
                    c = BYTE((c * (255 - s) + t * s) >> 8);
                }
            }
        }
    });
}
