// The 3D-ball bevel: the image lit as a hemisphere under LightDirection, and
// the ball's own height mask in place of the outline's.

#include "objects/DrawObject.h"

#include "objects/BevelShading.h"
#include "objects/PixelRows.h"
#include "platform/framework/WorkerPool.h"

#include <algorithm>
#include <cmath>

// Shades every pixel of an image from the normal of a hemisphere fitted to it, then has the ball's
// mask written at the same size. The two short members add the object's own settings to free
// functions of the same name, and Bevel3DBall calls both.
DWORD CDrawObject::BallShade(double nx, double ny, double nz) const
{
    return ::BallShade(nx, ny, nz, LightDirection, BevelWidth, BevelIntensity);
}

void CDrawObject::BallMask(BYTE* mask, int width, int height) const { ::BallMask(mask, width, height, RenderScale); }

void CDrawObject::Bevel3DBall(BYTE* mask, CDIBSection& image)
{
    const int W = image.GetWidth(), H = image.GetHeight();
    const int m = 10 * RenderScale;
    // Held to at least 1, so an image no larger than twice the margin still gives a divisor.
    const int ry = std::max(H / 2 - m, 1), rx = std::max(W / 2 - m, 1);
    CWorkerPool::Shared().ForBands(size_t(H), CWorkerPool::RowsPerBand(size_t(W) * 64), [&](size_t first, size_t last) {
        for (int row = int(first); row < int(last); ++row) {
            const double ny = double(row - H / 2) / ry;
            BYTE* pixel = BgraRowFromTop(image.GetBits(), W, H, row);
            for (int column = 0; column < W; ++column, pixel += 4) {
                const double nx = double(column - W / 2) / rx;
                const double nz = std::sqrt(std::max(0.0, 1 - nx * nx - ny * ny));
                const DWORD g = BallShade(nx, ny, nz);
                // Each byte of g is an offset around 128: 200 adds 72, 100 takes 28 away. The
                // fourth byte, alpha, stays.
                for (int c = 0; c < 3; ++c) pixel[c] = BYTE(std::clamp(pixel[c] + int((g >> (8 * c)) & 0xFF) - 128, 0, 255));
            }
        }
    });
    BallMask(mask, W, H);
}
