// The ripple: rings around the object's centre push the canvas samples in
// and out along the radius, in single precision.

#include "objects/CanvasLens.h"

#include "objects/CanvasSampling.h"
#include "platform/framework/Constants.h"
#include "platform/framework/WorkerPool.h"

#include <algorithm>
#include <cmath>

namespace {
}

// Computes for each object pixel a displaced position on the ray from the centre, samples the
// canvas there and hands the sample to PutLensPixel, which mixes and stores it. Displacement fades
// to nothing at the farthest corner. Rows are independent, so bands of them go to the worker pool.
void CompositeRipple(const CLensTarget& target, const CLensCanvas& canvas, const CLensSettings& settings)
{
    const int W = target.width, H = target.height;
    if (!target.own || !target.image || !target.alphaPlane || W < 1 || H < 1) return;
    // The scale enters twice because the phase divides a squared distance by a, which keeps the
    // ring count the same at any scale. The floor of 0.1 prevents division by zero.
    const float a = std::max(float(settings.renderScale * settings.width * settings.renderScale), 0.1f);
    const float A = float(settings.offset) * float(settings.renderScale);
    const int cx = W / 2, cy = H / 2;
    float F = 0;
    // The centre is off the middle for even sizes: with W = 4, cx is 2 and the corners lie at -2
    // and +1, so all four are measured.
    for (int corner = 0; corner < 4; ++corner) {
        const float dx = float((corner & 1 ? W - 1 : 0) - cx), dy = float((corner & 2 ? H - 1 : 0) - cy);
        F = std::max(F, std::sqrt(dx * dx + dy * dy));
    }
    const bool empty = CanvasEmpty(canvas);
    CWorkerPool::Shared().ForBands(size_t(H), CWorkerPool::RowsPerBand(size_t(W) * 16), [&](size_t first, size_t last) {
        for (int y = int(first); y < int(last); ++y) {
            for (int x = 0; x < W; ++x) {
                const float dx = float(x - cx), dy = float(y - cy);
                const float d = std::sqrt(dx * dx + dy * dy);
                float px = float(x), py = float(y);
                // The centre pixel has d = 0 and stays put, avoiding division by d; any other
                // pixel has F >= d >= 1.
                if (d >= 1) {
                    const float g = F - d;
                    const float moved =
                        std::sin((g * g * static_cast<float>(kBevelProfilePi) / 180) / a) * A * g / F + d;
                    px = cx + dx * moved / d;
                    py = cy + dy * moved / d;
                }
                const float sx = px + canvas.offsetX, sy = py + canvas.offsetY;
                // A position that is not finite fails every comparison: outside.
                const bool inside = !empty && sx > 0 && sx < canvas.width - 1 && sy > 0 && sy < canvas.height - 1 &&
                                    !OutsideBounds(canvas, px, py, H);
                CCanvasSample s = FillSample(canvas);
                if (inside) {
                    // The strict bounds leave room for the second neighbour: at width 100, sx =
                    // 98.5 reads columns 98 and 99.
                    const int i = int(sx), j = int(sy);
                    s = Bilinear(canvas, i, i + 1, j, j + 1, sx - i, sy - j);
                }
                PutLensPixel(target, canvas, x, y, s, settings.intensity);
            }
        }
    });
}
