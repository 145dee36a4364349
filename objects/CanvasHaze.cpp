// The haze: the object's colour over the canvas under it, lit by a blend of
// overlay and screen and then darkened by the canvas.

#include "objects/CanvasLens.h"

#include "objects/CanvasSampling.h"
#include "platform/framework/WorkerPool.h"

#include <algorithm>
#include <cmath>

// Composites each object pixel with the canvas pixel beneath it, in bands of rows on the shared
// worker pool. Intensity sets the first mix, width the balance of overlay and screen, and offset
// the darkening. A pixel's own bytes are read before they are overwritten, so image may be the
// same memory as own.
void CompositeHaze(const CLensTarget& target, const CLensCanvas& canvas, const CLensSettings& settings)
{
    const int W = target.width, H = target.height;
    if (!target.own || !target.image || !target.alphaPlane || W < 1 || H < 1) return;
    const double a = settings.offset / 25.0;
    // Width 0 gives pure overlay, 3 an even mix, 6 or more pure screen.
    const double m = std::min(1.0, settings.width / 6);
    const long long I = settings.intensity;
    const bool empty = CanvasEmpty(canvas);
    const CCanvasSample fill = FillSample(canvas);
    CWorkerPool::Shared().ForBands(size_t(H), CWorkerPool::RowsPerBand(size_t(W) * 4), [&](size_t first, size_t last) {
        for (int y = int(first); y < int(last); ++y) {
            const BYTE* own = target.own + size_t(y) * size_t(W) * 4;
            BYTE* pixel = target.image + size_t(y) * size_t(W) * 4;
            for (int x = 0; x < W; ++x, pixel += 4, own += 4) {
                // The fill serves an empty canvas only; positions off a real canvas repeat its
                // nearest edge pixel.
                CCanvasSample C = fill;
                if (!empty) {
                    const BYTE* p = ClampedPixel(canvas, (long long)x + canvas.offsetX, (long long)y + canvas.offsetY);
                    C = {{p[0], p[1], p[2], p[3]}};
                }
                for (int ch = 0; ch < 3; ++ch) {
                    const long long c = C.c[ch];
                    const long long T = (own[ch] * I + (255 - I) * c) >> 8;
                    const long long overlay = c < 128 ? T * c * 2 / 255 : (T - 255) * (255 - c) * 2 / 255 + 255;
                    const long long screen = 255 - (255 - T) * (255 - c) / 255;
                    const double v = m == 1 ? double(screen)
                                   : m == 0 ? double(overlay)
                                            : std::trunc(screen * m + overlay * (1 - m));
                    // With c = 100, v = 153 and a = 0.4 this is 15300 * 0.4 / 256 + 153 * 0.6 =
                    // 115.7, stored as 115. Past offset 25, 1 - a is negative, so the clamp must
                    // catch results below 0.
                    const double out = std::trunc(std::trunc(v * c) * a / 256 + v * (1 - a));
                    pixel[ch] = BYTE(std::clamp(out, 0.0, 255.0));
                }
                pixel[3] = LensAlpha(own[3], C.c[3], canvas.useAlpha);
                target.alphaPlane[size_t(H - 1 - y) * W + x] = pixel[3];
            }
        }
    });
}
