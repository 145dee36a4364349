// The displacement transform: pixels moved against the slope of a grey map.

#include "platform/imaging/KitCommon.h"
#include "platform/imaging/KitEffects.h"

#include <cmath>

using namespace kit;

namespace {

// The map tiles: any coordinate is brought into 0 .. size - 1.
inline int Wrap(int v, int size)
{
    // In C++ the remainder takes the sign of v, so -1 % 8 is -1 and needs 8 added to become 7.
    // size must be above zero.
    v %= size;
    return v < 0 ? v + size : v;
}

} // namespace

BOOL _is6_DisplaceImage(const BYTE* src, UINT width, UINT height, UINT bytesPerPixel, UINT srcRowBytes, BYTE* dst,
                        UINT dstRowBytes, const BYTE* map, UINT mapWidth, UINT mapHeight, UINT mapRowBytes,
                        double strength)
{
    // Four bytes per pixel is the most that sums can hold. src and dst must lie apart because a
    // pixel reads neighbours from other rows, which would already be changed if both shared
    // memory.
    if (bytesPerPixel < 1 || bytesPerPixel > 4 || !ValidBuffer(src, width, height, srcRowBytes, 8 * bytesPerPixel) ||
        !ValidBuffer(dst, width, height, dstRowBytes, 8 * bytesPerPixel) ||
        !ValidBuffer(map, mapWidth, mapHeight, mapRowBytes, 8) || !std::isfinite(strength) ||
        !BlocksApart(src, size_t(srcRowBytes) * height, dst, size_t(dstRowBytes) * height))
        return Fail(IS_ERR_BADPARAM);
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    const int mw = static_cast<int>(mapWidth), mh = static_cast<int>(mapHeight);
    const int bpp = static_cast<int>(bytesPerPixel);
    const auto m = [&](int x, int y) { return map[size_t(Wrap(y, mh)) * mapRowBytes + Wrap(x, mw)] / 255.0; };
    // Each band writes only its own rows of dst and just reads src and map, so bands need no
    // locking between them.
    ForRowBands(height, size_t(width) * bytesPerPixel * 16, [&](size_t first, size_t last) {
        for (int y = static_cast<int>(first); y < static_cast<int>(last); ++y) {
            BYTE* d = dst + size_t(y) * dstRowBytes;
            for (int x = 0; x < w; ++x, d += bpp) {
                // Left column minus right column of the map around the pixel. With the left at
                // 255, the right at 0 and a strength of 2, sx is x + 2 * 3 = x + 6; on a flat map
                // the terms cancel and the pixel samples its own place.
                const double sx = x + strength * (m(x - 1, y - 1) + m(x - 1, y) + m(x - 1, y + 1) - m(x + 1, y - 1) -
                                                  m(x + 1, y) - m(x + 1, y + 1));
                const double sy = y + strength * (m(x - 1, y + 1) + m(x, y + 1) + m(x + 1, y + 1) - m(x - 1, y - 1) -
                                                  m(x, y - 1) - m(x + 1, y - 1));
                // These stay doubles until the range test below has passed, because converting a
                // double that does not fit into an int is undefined. The test is written as a
                // negated "inside", so a NaN is skipped as well.
                const double fx = std::floor(sx), fy = std::floor(sy);
                // Far outside every neighbour is outside: the pixel stays.
                if (!(fx > -3 && fx < w + 2 && fy > -3 && fy < h + 2))
                    continue;
                const int x0 = static_cast<int>(fx) - 1, y0 = static_cast<int>(fy) - 1;
                double wx[4], wy[4];
                // At a fraction of 0 the weights are 0, 1, 0, 0, so a pixel that has not moved
                // takes its source byte unchanged.
                is6_CubicWeights(sx - fx, wx);
                is6_CubicWeights(sy - fy, wy);
                double sums[4] = {};
                bool anyInside = false;
                for (int j = 0; j < 4; ++j) {
                    const int row = y0 + j;
                    const bool rowInside = row >= 0 && row < h;
                    for (int i = 0; i < 4; ++i) {
                        const int column = x0 + i;
                        const bool inside = rowInside && column >= 0 && column < w;
                        anyInside = anyInside || inside;
                        // Outside neighbours read d itself, so d must keep its entry value until
                        // all sixteen samples are summed; the result is stored only after the
                        // loops.
                        const BYTE* p = inside ? src + size_t(row) * srcRowBytes + size_t(column) * bpp : d;
                        const double weight = wx[i] * wy[j];
                        for (int k = 0; k < bpp; ++k)
                            sums[k] += p[k] * weight;
                    }
                }
                // The weights' sum may round below 1: a pixel of outside
                // neighbours only keeps its bytes exactly.
                if (!anyInside)
                    continue;
                for (int k = 0; k < bpp; ++k) {
                    // The small addend keeps a sum such as 199.9999999999 from being truncated to
                    // 199. Some cubic weights are negative, so near sharp edges the sum can leave
                    // 0 .. 255 and has to be clamped before the cast.
                    const double v = sums[k] + 0.000000001;
                    d[k] = static_cast<BYTE>(v <= 0 ? 0 : v >= 255 ? 255 : static_cast<int>(v));
                }
            }
        }
    });
    return Succeed();
}
