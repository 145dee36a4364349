// Rotation of a raw pixel buffer: the three-shear rotator for 4-byte pixels,
// the imaging kit for the others.

#include "raster/ISImageEx.h"

#include "platform/framework/Constants.h"
#include "raster/RotateByShear.h"

#include <cmath>
#include <cstring>

// The caller owns the returned block, which comes back unlocked; nullptr stands for refused input
// or a failed step. The angle is in radians. The extra arguments, background and fast matter only
// on the kit path, so 4-byte pixels ignore them.
HGLOBAL CISImageEx::Rotate(const BYTE* source, UINT w, UINT h, UINT bytesPerPixel, UINT extra1, UINT extra2,
                           double angle, COLORREF background, UINT& outWidth, UINT& outHeight, int fast)
{
    if (!source || w == 0 || h == 0 || bytesPerPixel < 1 || bytesPerPixel > 4 || !std::isfinite(angle)) return nullptr;
    // The limit is 2^31 bytes: at 4 bytes a pixel, 23170 x 23170 (2,147,395,600) passes and 23171
    // x 23171 (2,147,580,964) is refused.
    if (uint64_t(w) * h * bytesPerPixel > (uint64_t(1) << 31)) return nullptr;

    if (angle == 0) {
        const size_t bytes = size_t(w) * h * bytesPerPixel;
        HGLOBAL block = GlobalAlloc(GHND, bytes);
        if (!block) return nullptr;
        std::memcpy(GlobalLock(block), source, bytes);
        GlobalUnlock(block);
        outWidth = w;
        outHeight = h;
        return block;
    }

    if (bytesPerPixel == 4) {
        // The background is the first pixel's colour, fully transparent.
        const DWORD fill = DWORD(source[0]) | DWORD(source[1]) << 8 | DWORD(source[2]) << 16;
        CRotateByShearRGB rotator;
        CRotateSize outSize;
        // The shear rotator takes degrees of the opposite sign, so a quarter turn of +pi/2 goes in
        // as -90.
        DWORD* turned =
            rotator.Rotate(reinterpret_cast<const DWORD*>(source), {w, h}, -angle * 180 / kPi, outSize, fill);
        if (!turned) return nullptr;
        const size_t bytes = size_t(outSize.width) * outSize.height * 4;
        HGLOBAL block = GlobalAlloc(GHND, bytes);
        if (block) {
            std::memcpy(GlobalLock(block), turned, bytes);
            GlobalUnlock(block);
            outWidth = outSize.width;
            outHeight = outSize.height;
        }
        // The rotator's buffer goes back to it whether or not the block was allocated, as the
        // pixels are copied by then.
        rotator.FreeImage(turned);
        return block;
    }

    if (!_is6_GetRotatedPixelSize(angle, w, h, &outWidth, &outHeight)) return nullptr;
    const uint64_t bytes = uint64_t(outWidth) * outHeight * bytesPerPixel;
    // Checked again because a turned picture can need a larger box: a 100 x 100 square at 45
    // degrees takes about 142 x 142.
    if (bytes > (uint64_t(1) << 31)) return nullptr;
    HGLOBAL block = GlobalAlloc(GHND, static_cast<size_t>(bytes));
    if (!block) return nullptr;
    BYTE* out = static_cast<BYTE*>(GlobalLock(block));
    const RECT all = {0, 0, LONG(outWidth), LONG(outHeight)};
    // The fill must come before the rotation; after it, the fill would paint over the turned
    // picture.
    _is6_FillSolidRect(out, outWidth, outHeight, bytesPerPixel, bytesPerPixel * outWidth, &all, background, 0);
    _is6_RotateImage(source, w, h, bytesPerPixel, bytesPerPixel * w, out, bytesPerPixel * outWidth, extra1, extra2,
                     angle, fast ? 1 : 0);
    GlobalUnlock(block);
    return block;
}
