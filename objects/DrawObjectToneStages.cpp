// Stages of the render that rework the finished colours: the 3D texture
// (the picture embossed by its own brightness), a border lens's environment
// and the colour correction.

#include "objects/DrawObject.h"

#include "objects/CurveMath.h"
#include "objects/PixelRows.h"
#include "objects/StageKernels.h"
#include "raster/LUTfunc.h"

#include <algorithm>
#include <cstdlib>

namespace {
// Light of the 3D texture: from the upper left, fairly low.
constexpr double kReliefAzimuth = 135.0;
constexpr double kReliefElevation = 35.0;
constexpr double kReliefScale = 255;
// BumpInt 100 is strength 0; below it the relief is inverted.
constexpr int kBumpNeutral = 100;
// Colour correction values above this are hue, saturation and lightness
// stored with an offset of 1200 (2400 with colorizing).
constexpr double kOffsetLimit = 1000;
constexpr double kOffset = 1200;
} // namespace

void CDrawObject::Apply3DTexture()
{
    CDIBSection& image = RenderedImage;
    // Strength 0 changes nothing, not even the border rows the shading repeats.
    const int strength = int(std::min(std::llabs((long long)BumpInt - kBumpNeutral), 1000000LL));
    if (image.IsEmpty() || strength == 0) return;
    const int W = image.GetWidth(), H = image.GetHeight();
    VsPixelBuffer heights = ZeroPlane(size_t(W) * size_t(H));
    const bool inverted = BumpInt < kBumpNeutral + 1;
    const BYTE* bits = image.GetBits();
    ForRowBands(H, size_t(W) * 4, [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            const BYTE* p = BgraRowFromTop(bits, W, H, y);
            BYTE* out = heights.Data() + size_t(y) * W;
            for (int x = 0; x < W; ++x, p += 4) {
                const int v = ReliefLuminance(p[0], p[1], p[2]);
                out[x] = BYTE(inverted ? 255 - v : v);
            }
        }
    });
    ShadeFromHeight(image, heights.Data(), W, H, kReliefAzimuth, kReliefElevation, kReliefScale, strength, 0);
}

void CDrawObject::CalculateEnvironment(BYTE*, CDIBSection& image)
{
    if (image.IsEmpty()) return;
    const int W = image.GetWidth(), H = image.GetHeight();
    CDIBSection view;
    view.Assign(image);
    const CRect outer = GetOuterRect();
    // The image is its own canvas, unbounded, outside it white; the picture
    // layer and the bevel come later in this render anyway.
    CompositeOnto(view, image.GetBits(), W, H, 0, 0, outer.left, outer.top, W, H, RGB(255, 255, 255), 1, 1, 0);
    image.Swap(view);
}

void CDrawObject::ApplyColorCorrection()
{
    CDIBSection& image = RenderedImage;
    if (image.IsEmpty()) return;
    double c[3] = {ColorCorrection[0], ColorCorrection[1], ColorCorrection[2]};
    if (c[0] == 1.0 && c[1] == 1.0 && c[2] == 1.0) return;
    const int W = image.GetWidth(), H = image.GetHeight();
    if (!(c[0] > kOffsetLimit) && !(c[1] > kOffsetLimit) && !(c[2] > kOffsetLimit)) {
        CLUTfunc tables;
        tables.SetGamma(c[0], c[1], c[2]);
        tables.ApplyChannelsToBGRA(image.GetBits(), W, H);
        return;
    }
    for (double& v : c) v -= kOffset;
    BOOL colorize = FALSE;
    if (c[0] > kOffsetLimit || c[1] > kOffsetLimit || c[2] > kOffsetLimit) {
        for (double& v : c) v -= kOffset;
        colorize = TRUE;
    }
    if (!colorize && c[0] == 0 && c[1] == 0 && c[2] == 0) return;
    CLUTfunc().ApplyHueSaturation(image.GetBits(), W, H, TruncToInt(c[0]), TruncToInt(c[2]), TruncToInt(c[1]),
                                  colorize);
}
