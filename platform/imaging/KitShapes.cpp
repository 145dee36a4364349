// Shapes mixed into pixel buffers: the transparent rectangle and the
// anti-aliased ellipse.

#include "platform/imaging/KitCommon.h"
#include "platform/imaging/KitGenerators.h"

#include <algorithm>
#include <cmath>

using namespace kit;

namespace {

// Mixes a filled rectangle or a filled ellipse into a caller's pixel buffer in place. Both
// functions check the buffer, clip the shape to it, and hand the remaining rows to the shared
// worker pool in bands, where each row is written independently of the others. A shape that is
// wholly clipped away counts as success. The ellipse weighs the colour by how many of the 4 x 4
// sample points in a pixel lie inside, while the rectangle uses one opacity throughout.
constexpr int kFine = 4; // samples per pixel side of the ellipse's coverage

// COLORREF keeps red in its low byte, so out is in red, green, blue order: 0x00FF8040 gives 0x40,
// 0x80, 0xFF. The buffers are mixed in that same order.
void ColourBytes(COLORREF colour, BYTE out[3])
{
    out[0] = static_cast<BYTE>(colour & 0xFF);
    out[1] = static_cast<BYTE>((colour >> 8) & 0xFF);
    out[2] = static_cast<BYTE>((colour >> 16) & 0xFF);
}

bool ValidDepth(UINT bytesPerPixel) { return bytesPerPixel >= 1 && bytesPerPixel <= 4; }

// With one or two bytes per pixel only the first byte is mixed, using the colour's red value. A
// fourth byte is left out of the count because it is not a colour.
UINT ColourCount(UINT bytesPerPixel) { return bytesPerPixel >= 3 ? 3 : 1; }

} // namespace

BOOL _is6_FillTransparentRect(BYTE* pixels, UINT width, UINT height, UINT bytesPerPixel, UINT rowBytes,
                              const RECT* rect, COLORREF colour, double opacity, BYTE alpha)
{
    if (!rect || !ValidDepth(bytesPerPixel) || !ValidBuffer(pixels, width, height, rowBytes, bytesPerPixel * 8))
        return Fail(IS_ERR_BADPARAM);
    // Written so that NaN fails the comparison and becomes 0 along with negative values.
    const double o = opacity >= 0 ? std::min(opacity, 1.0) : 0.0;
    const long left = std::max<long>(rect->left, 0), right = std::min<long>(rect->right, width);
    const long top = std::max<long>(rect->top, 0), bottom = std::min<long>(rect->bottom, height);
    if (left >= right || top >= bottom)
        return Succeed();
    BYTE c[3];
    ColourBytes(colour, c);
    const UINT colours = ColourCount(bytesPerPixel);
    CWorkerPool::Shared().ForBands(bottom - top, CWorkerPool::RowsPerBand((right - left) * bytesPerPixel),
                                   [&](size_t first, size_t last) {
        for (size_t r = first; r < last; ++r) {
            // Bands count from 0, so the clipped top is added back to reach the buffer row.
            BYTE* p = pixels + (top + r) * rowBytes + left * bytesPerPixel;
            for (long x = left; x < right; ++x, p += bytesPerPixel) {
                for (UINT k = 0; k < colours; ++k)
                    p[k] = static_cast<BYTE>(c[k] * o + p[k] * (1 - o));
                // The fourth byte moves towards alpha by the same opacity: from 0 towards 255 at
                // 0.5 it becomes 127.
                if (bytesPerPixel == 4)
                    p[3] = static_cast<BYTE>(alpha * o + p[3] * (1 - o));
            }
        }
    });
    return Succeed();
}

BOOL _is6_DrawAntiAliasedEllipse(BYTE* pixels, UINT width, UINT height, UINT bytesPerPixel, UINT rowBytes, int cx,
                                 int cy, int rx, int ry, COLORREF colour, double opacity)
{
    if (!ValidDepth(bytesPerPixel) || !ValidBuffer(pixels, width, height, rowBytes, bytesPerPixel * 8))
        return Fail(IS_ERR_BADPARAM);
    // Also keeps the division by ry below away from zero.
    if (rx <= 0 || ry <= 0)
        return Succeed();
    const int strength = static_cast<int>((opacity >= 0 ? std::min(opacity, 1.0) : 0.0) * 255);
    const long top = std::max<long>(long(cy) - ry, 0), bottom = std::min<long>(long(cy) + ry + 1, height);
    const long left = std::max<long>(long(cx) - rx, 0), right = std::min<long>(long(cx) + rx + 1, width);
    if (top >= bottom || left >= right)
        return Succeed();
    BYTE c[3];
    ColourBytes(colour, c);
    const UINT colours = ColourCount(bytesPerPixel);
    CWorkerPool::Shared().ForBands(bottom - top, CWorkerPool::RowsPerBand((right - left) * kFine * kFine),
                                   [&](size_t first, size_t last) {
        for (size_t r = first; r < last; ++r) {
            const long y = top + static_cast<long>(r);
            // Half-widths of the ellipse at the row's four sample lines.
            double half[kFine];
            for (int j = 0; j < kFine; ++j) {
                const double dy = (y + (j + 0.5) / kFine - cy) / ry;
                // -1 marks a sample line that misses the ellipse; dx is never negative, so no
                // sample on it counts as inside.
                half[j] = dy * dy <= 1 ? rx * std::sqrt(1 - dy * dy) : -1;
            }
            BYTE* p = pixels + y * rowBytes + left * bytesPerPixel;
            for (long x = left; x < right; ++x, p += bytesPerPixel) {
                int inside = 0;
                for (int i = 0; i < kFine; ++i) {
                    const double dx = std::fabs(x + (i + 0.5) / kFine - cx);
                    for (int j = 0; j < kFine; ++j)
                        inside += dx <= half[j];
                }
                // Half coverage at full strength gives 8 * 255 / 16 = 127. Faint cover can round
                // down to 0, and such pixels stay untouched.
                const int k = inside * strength / (kFine * kFine);
                if (k == 0)
                    continue;
                // The weights k and 255 - k add up to 255, so the result always fits a byte. A
                // fourth byte keeps its value.
                for (UINT n = 0; n < colours; ++n)
                    p[n] = static_cast<BYTE>((p[n] * (255 - k) + c[n] * k) / 255);
            }
        }
    });
    return Succeed();
}
