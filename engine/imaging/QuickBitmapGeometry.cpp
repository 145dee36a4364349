// Size changes of the engine's 32-bit bitmap: padding, resampling, thumbnails.
// Each builds the new pixels in a fresh block and adopts it only when done, so
// a refused size or a failed allocation leaves the bitmap as it was.

#include "engine/imaging/BgraPixels.h"
#include "engine/imaging/QuickBitmap.h"
#include "platform/framework/PixelMemory.h"
#include "raster/TwoPassScale.h"

#include <climits>
#include <cmath>
#include <cstring>

namespace torvane {

namespace {

// width × height pixels resampled from a BGRA buffer with the given filter.
template <class Filter>
VsPixelBuffer Resampled(const BYTE* source, int sourceWidth, int sourceHeight, int width, int height)
{
    VsPixelBuffer target;
    target.Reset(CPackedPixels::AllocatePixels(width, height, kBgraBytes));
    C2PassScale<Filter, CDataRGBA_UBYTE>().Scale(source, sourceWidth, sourceHeight, target.Data(), width, height);
    return target;
}

// A truncated size, or 0 when the value is not a size an int can hold.
int TruncatedSide(double value)
{
    return std::isfinite(value) && value >= 1.0 && value <= INT_MAX ? static_cast<int>(value) : 0;
}

} // namespace

void CQuickBitmap::PadToAspect(double ratio)
{
    if (!IsValid())
        return;
    const int width = GetWidth();
    const int height = GetHeight();
    int newWidth = width;
    int newHeight = TruncatedSide(width * ratio);
    if (newHeight < height) {
        newHeight = height;
        newWidth = TruncatedSide(height / ratio);
    }
    // A height short of the ratio was raised to the picture's, which makes
    // the width grow; only a ratio that is no size (0, negative, not finite or
    // past an int) leaves a side short.
    if (newWidth < width || newHeight < height)
        return;
    VsPixelBuffer padded;
    padded.Reset(CPackedPixels::AllocatePixels(newWidth, newHeight, kBgraBytes));
    const size_t rowBytes = static_cast<size_t>(newWidth) * kBgraBytes;
    std::memset(padded.Data(), 0, rowBytes * newHeight);
    const size_t left = static_cast<size_t>((newWidth - width) / 2) * kBgraBytes;
    const int bottom = (newHeight - height) / 2;
    const size_t pictureRowBytes = static_cast<size_t>(width) * kBgraBytes;
    for (int y = 0; y < height; ++y)
        std::memcpy(padded.Data() + static_cast<size_t>(y + bottom) * rowBytes + left,
                    GetBits() + y * pictureRowBytes, pictureRowBytes);
    Attach(static_cast<BYTE*>(padded.Release()), newWidth, newHeight);
}

void CQuickBitmap::Resize(int width, int height)
{
    if (!IsValid() || (width == GetWidth() && height == GetHeight()) || width < 1 || height < 1)
        return;
    VsPixelBuffer resized = Resampled<CBilinearFilter>(GetBits(), GetWidth(), GetHeight(), width, height);
    Attach(static_cast<BYTE*>(resized.Release()), width, height);
}

void CQuickBitmap::ResizeFrom(const CQuickBitmap& source, int width, int height)
{
    if (!source.IsValid())
        return;
    if (width == source.GetWidth() && height == source.GetHeight()) {
        CopyFrom(source);
        return;
    }
    if (width < 1 || height < 1)
        return;
    VsPixelBuffer resized =
        Resampled<CBilinearFilter>(source.GetBits(), source.GetWidth(), source.GetHeight(), width, height);
    Attach(static_cast<BYTE*>(resized.Release()), width, height);
}

void CQuickBitmap::MakeThumbnail(const BYTE* buffer, int sourceWidth, int sourceHeight, int side)
{
    if (!buffer || sourceWidth < 1 || sourceHeight < 1 || side < 1)
        return;
    const double ratio = static_cast<double>(sourceWidth) / sourceHeight;
    // The fitted height is truncated before it is compared with the side: a
    // source a little taller than wide still fills the whole side across.
    const double fittedHeight = std::trunc(side / ratio);
    int width = side;
    int height;
    if (fittedHeight > side) {
        height = side;
        width = static_cast<int>(side * ratio);
    } else {
        height = static_cast<int>(fittedHeight);
    }
    // A very long, thin source still gives a picture one pixel across.
    width = std::max(width, 1);
    height = std::max(height, 1);
    VsPixelBuffer thumbnail = Resampled<CBoxFilter>(buffer, sourceWidth, sourceHeight, width, height);
    Attach(static_cast<BYTE*>(thumbnail.Release()), width, height);
}

} // namespace torvane
