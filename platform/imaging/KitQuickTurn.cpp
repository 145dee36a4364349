// Quarter turns and mirrors of whole pictures, in place.

#include "platform/framework/PixelMemory.h"
#include "platform/imaging/KitCommon.h"

#include <algorithm>
#include <cstring>

using namespace kit;

namespace {

void SwapPixels(BYTE* a, BYTE* b, UINT bytesPerPixel)
{
    for (UINT i = 0; i < bytesPerPixel; ++i)
        std::swap(a[i], b[i]);
}

} // namespace

BOOL _is6_QuickRotateImageInPlace(BYTE* pixels, UINT width, UINT height, UINT bytesPerPixel, UINT degrees)
{
    if (bytesPerPixel < 1 || bytesPerPixel > 4 || (degrees != 90 && degrees != 180 && degrees != 270) ||
        !ValidBuffer(pixels, width, height, width * bytesPerPixel, 8 * bytesPerPixel))
        return Fail(IS_ERR_BADPARAM);
    const size_t count = size_t(width) * height;
    if (degrees == 180) {
        // Pixel i trades places with pixel count - 1 - i: each pair apart from
        // the others, in bands of pairs.
        const size_t pairs = count / 2;
        CWorkerPool::Shared().ForBands(pairs, CWorkerPool::RowsPerBand(bytesPerPixel), [&](size_t first, size_t last) {
            for (size_t i = first; i < last; ++i)
                SwapPixels(pixels + i * bytesPerPixel, pixels + (count - 1 - i) * bytesPerPixel, bytesPerPixel);
        });
        return Succeed();
    }
    VsPixelBuffer turned(count * bytesPerPixel);
    if (!turned) return Fail(IS_ERR_MEM);
    // The turned picture is height pixels wide: (x, y) goes to (height - 1 - y, x)
    // clockwise, to (y, width - 1 - x) for the three-quarter turn.
    // Every source pixel has its own place in the turned copy.
    ForRowBands(height, size_t(width) * bytesPerPixel, [&](size_t first, size_t last) {
        for (size_t y = first; y < last; ++y) {
            const BYTE* s = pixels + y * width * bytesPerPixel;
            for (UINT x = 0; x < width; ++x, s += bytesPerPixel) {
                const size_t tx = degrees == 90 ? height - 1 - y : y;
                const size_t ty = degrees == 90 ? x : width - 1 - x;
                std::memcpy(turned.Data() + (ty * height + tx) * bytesPerPixel, s, bytesPerPixel);
            }
        }
    });
    std::memcpy(pixels, turned.Data(), count * bytesPerPixel);
    return Succeed();
}

BOOL _is6_FlipHorizontalImage(BYTE* pixels, UINT width, UINT height, UINT bytesPerPixel, UINT rowBytes)
{
    if (bytesPerPixel < 1 || bytesPerPixel > 4 || !ValidBuffer(pixels, width, height, rowBytes, 8 * bytesPerPixel))
        return Fail(IS_ERR_BADPARAM);
    ForRowBands(height, size_t(width) * bytesPerPixel, [&](size_t first, size_t last) {
        for (size_t y = first; y < last; ++y) {
            BYTE* row = pixels + y * rowBytes;
            for (UINT x = 0, mirror = width - 1; x < mirror; ++x, --mirror)
                SwapPixels(row + size_t(x) * bytesPerPixel, row + size_t(mirror) * bytesPerPixel, bytesPerPixel);
        }
    });
    return Succeed();
}

BOOL _is6_FlipHorizontalImage1Bit(BYTE* pixels, UINT width, UINT height, UINT rowBytes)
{
    if (!ValidBuffer(pixels, width, height, rowBytes, 1)) return Fail(IS_ERR_BADPARAM);
    ForRowBands(height, width, [&](size_t first, size_t last) {
        for (size_t y = first; y < last; ++y) {
            BYTE* row = pixels + y * rowBytes;
            for (UINT x = 0, mirror = width - 1; x < mirror; ++x, --mirror) {
                const int left = BitAt(row, x);
                SetBit(row, x, BitAt(row, mirror));
                SetBit(row, mirror, left);
            }
        }
    });
    return Succeed();
}

BOOL _is6_FlipVerticalImage(BYTE* pixels, UINT height, UINT rowBytes)
{
    if (!pixels || height == 0 || rowBytes == 0 || uint64_t(rowBytes) * height > kMaxBlockBytes)
        return Fail(IS_ERR_BADPARAM);
    // Pairs of rows, top with bottom, each pair apart from the others.
    ForRowBands(height / 2, size_t(rowBytes) * 2, [&](size_t first, size_t last) {
        for (size_t top = first; top < last; ++top)
            std::swap_ranges(pixels + top * rowBytes, pixels + (top + 1) * rowBytes,
                             pixels + (height - 1 - top) * rowBytes);
    });
    return Succeed();
}
