#include "engine/nodes/NodeResize.h"

#include "platform/framework/PixelMemory.h"
#include "platform/imaging/KitOperations.h"

#include <cmath>

namespace torvane {

namespace {

constexpr int kFilterTable[17] = {
    IS6_RESIZE_BICUBIC,   IS6_RESIZE_BILINEAR, IS6_RESIZE_NEAREST, IS6_RESIZE_TRIANGLE, IS6_RESIZE_HAMMING,
    IS6_RESIZE_GAUSSIAN,  IS6_RESIZE_BELL,     IS6_RESIZE_BSPLINE, IS6_RESIZE_CUBIC,    IS6_RESIZE_BSPLINE2,
    IS6_RESIZE_LANCZOS3,  IS6_RESIZE_MITCHELL, IS6_RESIZE_SINC,    IS6_RESIZE_HERMITE,  IS6_RESIZE_HANNING,
    IS6_RESIZE_CATROM,    IS6_RESIZE_AREA,
};

// The support of the kit's windowed filters (numbers 0 to 13), rounded up:
// the least target side they are made for.
constexpr int kFilterReach[14] = {1, 1, 1, 2, 2, 2, 1, 2, 3, 2, 4, 1, 1, 2};

// Resizes the four channels of source into a new buffer of width × height;
// null when the buffer cannot be had or the kit refuses the size (blocks of
// 2 GiB and more), which the caller's Attach turns into the out-of-memory
// exception: a refused size is a failure, never a blank picture.
BYTE* KitResized(const CQuickBitmap& source, int width, int height, int filter)
{
    if (filter >= 0 && filter < 14 && (width < kFilterReach[filter] || height < kFilterReach[filter]))
        filter = IS6_RESIZE_BILINEAR;
    // Owned until handed over: a stop of the run throws out of the kit's loops.
    VsPixelBuffer pixels(static_cast<size_t>(width) * height * 4);
    if (!pixels)
        return nullptr;
    const UINT w = static_cast<UINT>(source.GetWidth());
    if (!_is6_ResizeImage(source.GetBits(), w, static_cast<UINT>(source.GetHeight()), w * 4, pixels.Data(),
                          static_cast<UINT>(width), static_cast<UINT>(height), static_cast<UINT>(width) * 4, 4,
                          static_cast<UINT>(filter), 0))
        return nullptr;
    return static_cast<BYTE*>(pixels.Release());
}

} // namespace

const char16_t* const kResizeFilterItems =
    u"Bicubic|Bilinear|Nearest Neighbor|Box|Triangle|Hamming|Gaussian|Bell|B-Spline|Cubic A|Cubic B|Lanczos 3|"
    u"Mitchell|Sinc|Hermite|Hanning|Catrom (Size down only)|Area Average";

int KitFilterForItem(int item)
{
    const int index = item % 17;
    return kFilterTable[index < 0 ? index + 17 : index];
}

void ResizeBitmapWithFilter(CGraphNode*, CQuickBitmap* bitmap, int width, int height, int filter)
{
    if (!bitmap || !bitmap->IsValid() || (width == bitmap->GetWidth() && height == bitmap->GetHeight()) ||
        width <= 0 || height <= 0)
        return;
    // Attach throws the out-of-memory exception for a failed allocation.
    bitmap->Attach(KitResized(*bitmap, width, height, filter), width, height);
}

void MakeResizedCopy(CGraphNode*, CQuickBitmap* destination, const CQuickBitmap* source, int width, int height)
{
    if (!destination || !source || !source->IsValid())
        return;
    if (width == source->GetWidth() && height == source->GetHeight()) {
        destination->CopyFrom(*source);
        return;
    }
    if (width <= 0 || height <= 0)
        return;
    destination->Attach(KitResized(*source, width, height, IS6_RESIZE_BICUBIC), width, height);
}

} // namespace torvane
